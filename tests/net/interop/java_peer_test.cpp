// Associations with an independent implementation, in both directions.

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "data/file/file_format.h"
#include "net/dul/pdu_input.h"
#include "net/dul/pdu_output.h"
#include "support/platform/process.h"
#include "tests/fixtures/loopback_peers.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/net/common.h"

namespace zolpren::test {
namespace {

constexpr auto kEcho = uid::VerificationSOPClass;
constexpr auto kStore = uid::SecondaryCaptureImageStorage;
/// 4.5 MB of pixels.
constexpr uint16_t kImageSide = 1500;

/// Limited in time, so that it cannot outlive a test that crashes by much.
std::vector<std::string> javaCommand(const std::string& program,
                                     const std::vector<std::string>& arguments) {
  // Signals go to the timeout program, which passes a termination on to the Java process it
  // started.
  std::vector<std::string> command{"timeout",
                                   "300",
                                   "java",
                                   "-cp",
                                   "/usr/share/java/pixelmed.jar",
                                   "com.pixelmed.network." + program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

// A file that cannot be loaded gives the reason for that as the result, so it does not look like a
// wrong image.
testing::AssertionResult fileHoldsImage(const std::string& fileName, const DcmDataset& image) {
  DcmFileFormat file;
  if (const auto loaded = isGood(file.loadFromFile(fileName)); !loaded) return loaded;
  return testing::AssertionResult(holdsImage(file.dataset(), image));
}

/// A release response that nobody asked for makes the peer abort, and not merely close.
void provokeAbort(AscAssociation& association) {
  // Sent below the ASC functions, straight through the upper layer, since no release was
  // requested.
  ASSERT_GOOD(sendReleaseRPTCP(*association.upperLayer));
  DulPduType type = DulPduType::none;
  // Looks at the type of the next PDU and leaves it to be read by the receive below. That receive
  // would report a plain close as an abort too, so only the type proves that the peer sent one.
  ASSERT_GOOD(nextPDUEvent(*association.upperLayer, DulBlockMode::timed, 20, type));
  EXPECT_EQ(type, DulPduType::abort);
  EXPECT_EQ(receiveNext(&association).outcome, DulCondPeerAborted);
}

class JavaAcceptor : public testing::Test {
 protected:
  // A failed assertion here skips the test body but not TearDown, so a peer that was started and
  // never listens is still stopped.
  void SetUp() override {
    int32_t port = 0;
    Socket reservation;
    ASSERT_GOOD(listenOnPort(port, reservation));
    // The port number was found by listening on port 0. The listener has to be closed again before
    // the Java program starts, because that program binds the number itself.
    reservation = Socket();
    port_ = static_cast<uint16_t>(port);

    const auto command = javaCommand("StorageSOPClassSCPDispatcher",
                                     {std::to_string(port), "TEST_SCP", folder_.path()});
    process_ =
        spawnProcess(std::vector<PlainString>(command.begin(), command.end()), {.detached = true});
    ASSERT_TRUE(process_);
    Socket probe;
    // Tries to connect every 100 ms for up to 60 seconds, because a started process does not yet
    // listen. The successful probe is closed without sending a byte.
    for (const Deadline deadline(60); connectToHost("127.0.0.1", port_, 5, probe).bad();) {
      ASSERT_GT(deadline.secondsLeft(), 0) << "the Java peer does not listen";
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  void TearDown() override {
    // Empty if SetUp failed before the process was started. Waiting for the process also means
    // that it has ended before its folder is removed.
    if (!process_) return;
    ::kill(*process_, SIGTERM);
    ::waitpid(*process_, nullptr, 0);
  }

  TemporaryFolder folder_;
  uint16_t port_ = 0;
  std::optional<int> process_;
};

TEST_F(JavaAcceptor, AnswersAnEchoStoresAndReleases) {
  const auto image = makeImage(kImageSide);
  // One data set is sent in four encodings, each on a new association, so our writer has to agree
  // with a reader that shares no code with it.
  for (const auto syntax : {uid::LittleEndianImplicit, uid::LittleEndianExplicit,
                            uid::BigEndianExplicit, uid::DeflatedLittleEndianExplicit}) {
    SCOPED_TRACE(syntax);
    // Sets the limit for what we send, while the 4096 passed to the requestor is the one for what
    // it accepts. An image of 4.5 MB then takes more than a thousand PDUs.
    const ScopedSetting limit(dimseMaxOutgoingPduSize, 4096);
    LoopbackRequestor requestor(port_, 4096);
    // The store context is proposed by hand as 1, with a single syntax, so that the peer cannot
    // choose another. The two classes of the request follow, and the echo is sent on context 3.
    ASSERT_GOOD(ASC_proposePresentationContext(*requestor.parameters, 1, kStore, Uids{syntax}));
    ASSERT_GOOD(requestor.request({kEcho, uid::BasicGrayscalePrintManagementMetaSOPClass}));
    AscAssociation* association = requestor.association.get();
    // Store and echo are accepted. The print class is proposed to be refused by a storage peer,
    // and the lookup then gives 0, which is no valid context ID.
    EXPECT_EQ(ASC_acceptedContextCount(*association->parameters), 2);
    EXPECT_EQ(ASC_findAcceptedContextIdForSyntax(association,
                                                 uid::BasicGrayscalePrintManagementMetaSOPClass),
              0);

    const Received echoed = exchange(association, 3, echoRequest(11));
    ASSERT_GOOD(echoed.outcome);
    EXPECT_EQ(echoed.message.as<CEchoRSP>()->MessageIDBeingRespondedTo, 11);
    const Received stored = exchange(association, 1, storeRequest(12), image.get());
    ASSERT_GOOD(stored.outcome);
    EXPECT_EQ(stored.message.as<CStoreRSP>()->Status, 0);
    EXPECT_GOOD(ASC_requestRelease(association));

    EXPECT_TRUE(fileHoldsImage(folder_.path(kImageInstance), *image));
    // Each round stores the same instance under the same name. If the file stayed, the next round
    // could pass on the image of the one before.
    std::filesystem::remove(folder_.path(kImageInstance));
  }
}

TEST_F(JavaAcceptor, RejectsAStrangeTitleAndTakesAnAbort) {
  LoopbackRequestor stranger(port_);
  // The peer was started as TEST_SCP and must refuse a call for any other title.
  ASSERT_GOOD(ASC_setApplicationTitles(*stranger.parameters, {}, "NOBODY"));
  ASSERT_EQ(stranger.request({kEcho}), DulCondAssociationRejected);
  AscRejectParameters reject;
  ASSERT_GOOD(ASC_readRejectParameters(*stranger.association->parameters, reject));
  EXPECT_EQ(reject.reason, AscRejectReason::calledTitleNotRecognized);

  // Only a peer that understood the abort closes before our time-out.
  LoopbackRequestor requestor(port_);
  ASSERT_GOOD(requestor.request({kEcho}));
  EXPECT_GOOD(ASC_sendAbort(requestor.association.get()));
  // The time-out is 0, so the close must have arrived already. It counts as pending data because a
  // read would return at once.
  EXPECT_TRUE(ASC_hasPendingData(requestor.association.get(), 0));
}

TEST_F(JavaAcceptor, AbortsInAWayThatWeUnderstand) {
  LoopbackRequestor requestor(port_);
  ASSERT_GOOD(requestor.request({kEcho}));
  provokeAbort(*requestor.association);
}

class JavaRequestor : public testing::Test {
 protected:
  std::string run(const std::string& program, std::vector<std::string> arguments) {
    // These four come first for every program: host, port, the called title and our peer's own
    // title, JAVA, which a test later finds in the request.
    arguments.insert(arguments.begin(),
                     {"127.0.0.1", std::to_string(acceptor_.port()), "TEST_SCP", "JAVA"});
    const ProgramResult result = runProgram(javaCommand(program, arguments));
    // Serving runs beside the Java program. Joining it here lets the tests read counts and stored
    // data without a lock, and it requires that serve or answer was called before run.
    acceptor_.join();
    return result.allOutput();
  }
  std::string echo() { return run("VerificationSOPClassSCU", {"NONSECURE"}); }

  LoopbackAcceptor acceptor_;
};

TEST_F(JavaRequestor, GetsItsEcho) {
  // The handler keeps a reference to it, which holds because echo joins the acceptor before it
  // returns.
  StorageProvider provider;
  acceptor_.serve({kEcho}, [&](AscAssociation& association) {
    EXPECT_EQ(association.parameters->service.callingAPTitle, "JAVA");
    EXPECT_EQ(provider.serve(association), DulCondPeerRequestedRelease);
  });
  EXPECT_THAT(echo(), HasSubstr("was successful"));
  EXPECT_EQ(provider.echoCount, 1);
}

TEST_F(JavaRequestor, StoresIntoMemoryAndIntoAFile) {
  const TemporaryFolder folder;
  const auto image = makeImage(kImageSide);
  // Saved in the one syntax that the acceptor takes, so the peer can send the file without
  // converting it.
  ASSERT_GOOD(DcmFileFormat(*image).saveToFile(folder.path("sent"), XS_LittleEndianExplicit));
  acceptor_.maxPDU = 4096;
  acceptor_.transferSyntaxes = {uid::LittleEndianExplicit};
  // An empty name makes the provider keep the data set in memory, and the second round writes it
  // to a file. The provider is new in each round, so nothing stored earlier can satisfy the check.
  for (const std::string& fileName : {std::string(), folder.path("received")}) {
    StorageProvider provider;
    provider.fileName = fileName;
    acceptor_.serve({kStore}, [&](AscAssociation& association) {
      const AscParameters& parameters = *association.parameters;
      // The peer proposes more contexts than we accept. It has to pick one that was accepted and
      // not simply its first.
      EXPECT_LT(ASC_acceptedContextCount(parameters), ASC_presentationContextCount(parameters));
      EXPECT_EQ(provider.serve(association), DulCondPeerRequestedRelease);
    });
    EXPECT_THAT(run("StorageSOPClassSCU", {folder.path("sent"), "0"}),
                testing::Not(HasSubstr("Exception")));
    if (fileName.empty()) {
      EXPECT_TRUE(provider.stored && holdsImage(*provider.stored, *image));
    } else {
      EXPECT_TRUE(fileHoldsImage(fileName, *image));
    }
  }
}

TEST_F(JavaRequestor, UnderstandsOurRejectionAndOurAbort) {
  // The handler gets the association before it is accepted, as it has to be for a refusal. With
  // serve, used further down, the contexts are accepted first.
  acceptor_.answer([](AscAssociation& association) {
    EXPECT_GOOD(ASC_refuseAssociation(&association,
                                      {AscRejectResult::permanent, AscRejectSource::serviceUser,
                                       AscRejectReason::callingTitleNotRecognized}));
    // Leaves the peer up to 20 seconds to read the rejection and close.
    EXPECT_GOOD(ASC_closeAcceptedAssociation(&association, 20));
  });
  EXPECT_THAT(
      echo(),
      HasSubstr("rejected-permanent by DICOM UL Service User, calling AE Title not recognized"));

  acceptor_.serve({kEcho}, [](AscAssociation& association) {
    // Receives the echo request first, so that the abort meets a peer that is waiting for its
    // response.
    EXPECT_GOOD(receiveNext(&association).outcome);
    EXPECT_GOOD(ASC_sendAbort(&association));
  });
  EXPECT_THAT(echo(), HasSubstr("A-ABORT indication"));
}

TEST_F(JavaRequestor, AbortsInAWayThatWeUnderstand) {
  acceptor_.serve({kEcho}, [](AscAssociation& association) {
    EXPECT_GOOD(receiveNext(&association).outcome);
    provokeAbort(association);
  });
  // The text that a completed echo prints must be absent, since the peer got a release response in
  // place of its answer.
  EXPECT_THAT(echo(), testing::Not(HasSubstr("was successful")));
}

}  // namespace
}  // namespace zolpren::test
