/*
 * Tests how associations are negotiated, used, released and aborted, with both ends in one process
 * over loopback connections. Usually an acceptor runs its handler on another thread while the test
 * body plays the requestor: it proposes contexts, requests the association, checks what came back
 * and releases. Where a peer must send something that the library would refuse or correct, the
 * bytes are written by hand to a raw socket. Results filled in by an acceptor's handler may be
 * read after its thread has been joined.
 */
#include <sstream>
#include <thread>

#include "data/file/file_format.h"
#include "net/assoc/parameter_dump.h"
#include "net/dul/upper_layer.h"
#include "net/options.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/loopback_peers.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/net/common.h"

namespace zolpren::test {
namespace {

constexpr auto kEcho = uid::VerificationSOPClass;
constexpr auto kStore = uid::SecondaryCaptureImageStorage;
constexpr auto kImplicit = uid::LittleEndianImplicit;
constexpr auto kExplicit = uid::LittleEndianExplicit;

std::unique_ptr<AscParameters> newParameters(int32_t maxPDU = kDefaultMaxPdu) {
  std::unique_ptr<AscParameters> parameters;
  EXPECT_GOOD(ASC_createAssociationParameters(parameters, maxPDU));
  return parameters;
}

// Serves the peer until the association ends. The outcome is dropped because even an orderly
// release is reported as a condition, DulCondPeerRequestedRelease, and not as success.
void awaitEnd(AscAssociation& association) { StorageProvider().serve(association).ignore(); }

TEST(Parameters, CorrectTheReceiveSizeWithAWarning) {
  const CapturedConsole console;
  // An odd size is rounded down and one that is too small is raised, here both to 4096. The size
  // is held in two fields, and each of these calls looks at a different one.
  EXPECT_EQ(newParameters(4097)->service.maxPDU, 4096U);
  EXPECT_EQ(newParameters(1000)->ourMaxPDUReceiveSize, 4096);
  EXPECT_EQ(
      console.errors(),
      "ASSOC: Warning: PDV receive length 4097 is odd (using 4096)\n"
      "ASC_createAssociationParameters: Warning: maxReceivePDUSize 1000 too small (using 4096)\n");
}

TEST(Contexts, AreCheckedWhenProposedAndRead) {
  auto parameters = newParameters();
  // Offers the same transfer syntax syntaxCount times; repeats are not refused, so the count alone
  // decides the outcome.
  const auto propose = [&](uint8_t id, size_t syntaxCount) {
    return textIn(
        ASC_proposePresentationContext(*parameters, id, kEcho, Uids(syntaxCount, kImplicit)));
  };
  const AscNetwork network;
  std::unique_ptr<AscAssociation> association;
  // Context IDs must be odd, so 2 is refused before its syntaxes matter.
  EXPECT_EQ(propose(2, 1), "ASC Bad presentation context ID: 2");
  EXPECT_EQ(propose(1, 0), "ASC Missing transfer syntax");
  // Both proposals were refused, so there is no context to request. The call fails on a network
  // that was not opened, and the parameters stay with the caller, who goes on using them below.
  EXPECT_EQ(ASC_requestAssociation(&network, parameters, association), AscCondCodingError);
  EXPECT_EQ(propose(1, 50), "Normal");
  EXPECT_EQ(propose(1, 1), "ASC Duplicate presentation context ID: 1");
  // Proposing sets no limit of 50 syntaxes; the limit applies when the context is read back, as
  // the check at position 1 shows.
  EXPECT_EQ(propose(3, 51), "Normal");

  AscPresentationContext context;
  ASSERT_GOOD(ASC_getPresentationContext(*parameters, 0, context));
  EXPECT_EQ(context.proposedTransferSyntaxes.size(), 50U);
  EXPECT_EQ(textIn(ASC_getPresentationContext(*parameters, 1, context)),
            "ASC Coding error in ASC_getPresentationContext: too many transfer syntaxes");
  // Positions count from 0, so with the contexts 1 and 3 the last valid position is 1.
  EXPECT_EQ(textIn(ASC_getPresentationContext(*parameters, 2, context)),
            "ASC Bad presentation context position: 2");
  // Context 1 exists but was merely proposed, and the search considers accepted contexts.
  EXPECT_EQ(ASC_findAcceptedPresentationContext(*parameters, 1, context),
            AscCondBadPresentationContextId);
}

TEST(Negotiation, AcceptsOnlyATransferSyntaxThatWasProposed) {
  auto proposals = newParameters();
  ASSERT_GOOD(ASC_proposePresentationContext(*proposals, 1, kEcho, Uids{kImplicit}));
  // The acceptor's side is held to the same rule: a syntax outside the proposal is refused and the
  // context stays unaccepted.
  EXPECT_EQ(ASC_acceptPresentationContext(*proposals, 1, kExplicit), DcmCondIllegalCall);
  EXPECT_EQ(ASC_acceptedContextCount(*proposals), 0);

  // An acceptor that answers context 1 in a syntax that it was not offered.
  int32_t port = 0;
  // Port 0 lets the system choose a free port, and listenOnPort writes the chosen number back for
  // the requestor to use.
  Socket listener;
  ASSERT_GOOD(listenOnPort(port, listener));
  // The thread uses the listener by reference and is joined by its destructor, so it must be
  // declared after the listener. The requestor is declared later still and is therefore destroyed
  // before the join.
  const std::jthread acceptor([&] {
    Socket socket;
    Ipv4Address address;
    ASSERT_GOOD(acceptConnection(listener.descriptor(), socket, address));
    // Context 1 is marked as accepted, result 0, but names the explicit syntax although the
    // implicit one was offered. Context 3 gets a proper answer for comparison.
    sendRaw(socket, wire::associate(
                        2, wire::answer(1, 0, kExplicit) + wire::answer(3, 0) + wire::userInfo()));
    receiveRaw(socket);
  });
  LoopbackRequestor requestor(static_cast<uint16_t>(port));
  ASSERT_GOOD(requestor.request({kEcho, kEcho}, {kImplicit}));
  const AscParameters& parameters = *requestor.association->parameters;
  EXPECT_EQ(ASC_acceptedContextCount(parameters), 1);
  AscPresentationContext context;
  EXPECT_EQ(ASC_findAcceptedPresentationContext(parameters, 1, context),
            AscCondBadPresentationContextId);
  EXPECT_GOOD(ASC_findAcceptedPresentationContext(parameters, 3, context));
  ASSERT_GOOD(ASC_getPresentationContext(parameters, 0, context));
  // The peer said accepted; the requestor turns that into a rejection of this one context and
  // keeps the association, with context 3 usable.
  EXPECT_EQ(context.result, ContextResult::transferSyntaxesNotSupported);
}

TEST(Negotiation, CarriesEachAnswerBackToTheRequestor) {
  LoopbackAcceptor acceptor;
  acceptor.maxPDU = 8192;
  acceptor.answer([](AscAssociation& association) {
    AscParameters& parameters = *association.parameters;
    PlainString calling;
    EXPECT_GOOD(ASC_readApplicationTitles(parameters, &calling, nullptr));
    EXPECT_EQ(calling, "SIXTEEN_LETTERS_");
    EXPECT_EQ(DulQueue_head(parameters.service.requestedContexts)->proposedRole,
              DulRole::scuAndScp);
    // The order of the syntaxes is the acceptor's preference: context 5 offers implicit first but
    // gets explicit, while 3 offers implicit alone and gets that.
    EXPECT_GOOD(ASC_acceptContextsWithPreferredSyntaxes(parameters, Uids{kEcho, kStore},
                                                        Uids{kExplicit, kImplicit}));
    // Context 1 is already accepted by the call above; accepting it again sets its role to SCP.
    // The other contexts keep the standard role.
    EXPECT_GOOD(ASC_acceptPresentationContext(parameters, 1, kImplicit, AscRole::scp));
    ASC_setAcceptedExtNegList(parameters, ASC_getRequestedExtNegList(parameters));
    // Sends the answer, so contexts, roles and extended negotiation must be settled before this
    // call.
    EXPECT_GOOD(ASC_confirmAssociation(&association));
    uint32_t peerMaximum = 0;
    // The value is written as raw bytes into the caller's variable, so its size must match the
    // kind that is asked for.
    EXPECT_GOOD(DUL_getAssociationParameter(association.upperLayer.get(), {}, DulValueKind::integer,
                                            std::as_writable_bytes(std::span(&peerMaximum, 1))));
    EXPECT_EQ(peerMaximum, 16384U);
    awaitEnd(association);
  });

  LoopbackRequestor requestor(acceptor.port());
  AscParameters& parameters = *requestor.parameters;
  // A title holds 16 characters; the rest is cut off, and the acceptor above sees
  // "SIXTEEN_LETTERS_".
  ASSERT_GOOD(ASC_setApplicationTitles(parameters, "SIXTEEN_LETTERS_AND_MORE", {}));
  ASSERT_GOOD(
      ASC_proposePresentationContext(parameters, 1, kEcho, Uids{kImplicit}, AscRole::scuAndScp));
  ASSERT_GOOD(ASC_proposePresentationContext(parameters, 3, kStore, Uids{kImplicit}));
  ASSERT_GOOD(ASC_proposePresentationContext(parameters, 5, kStore, Uids{kImplicit, kExplicit}));
  ASSERT_GOOD(ASC_proposePresentationContext(parameters, 7, kStore, Uids{uid::RLELossless}));
  ASSERT_GOOD(ASC_proposePresentationContext(parameters, 9, "1.2.666", Uids{kImplicit}));
  ASC_setRequestedExtNegList(
      parameters, std::make_shared<DulExtNegList>(DulExtNegList{{kStore, {std::byte{2}}}}));
  Buffer answer;
  ASSERT_GOOD(ASC_requestAssociation(requestor.network.get(), requestor.parameters,
                                     requestor.association, &answer));

  const AscAssociation* association = requestor.association.get();
  std::vector<std::pair<int, std::string>> results;
  // The number of results so far is also the next position, so the loop ends when the position
  // passes the last context.
  for (AscPresentationContext context;
       ASC_getPresentationContext(parameters, static_cast<int32_t>(results.size()), context)
           .good();) {
    results.emplace_back(static_cast<int>(context.result), context.acceptedTransferSyntax);
    EXPECT_EQ(context.acceptedRole, context.contextID == 1 ? AscRole::scp : AscRole::standard);
  }
  using testing::Pair;
  // Context 7 offers just RLE, which the acceptor does not take: result 4. Context 9 names an
  // unknown abstract syntax: result 3. Neither has an accepted syntax.
  EXPECT_THAT(results, testing::ElementsAre(Pair(0, kImplicit), Pair(0, kImplicit),
                                            Pair(0, kExplicit), Pair(4, ""), Pair(3, "")));
  EXPECT_EQ(ASC_acceptedContextCount(parameters), 3);
  // 0 stands for no match; it cannot be mistaken for a context, since valid IDs are odd.
  EXPECT_EQ(ASC_findAcceptedContextIdForSyntax(association, "1.2.666"), 0);
  EXPECT_EQ(ASC_findAcceptedContextId(association, kStore, kImplicit), 3);
  // No context was accepted with RLE, so the search falls back to another one for the same class:
  // 5, which is explicit, and not 3, which comes first but is implicit.
  EXPECT_EQ(ASC_findAcceptedContextId(association, kStore, uid::RLELossless), 5);
  EXPECT_EQ(ASC_getAcceptedExtNegList(parameters)->front().sopClassUID, kStore);
  EXPECT_EQ(parameters.theirImplementationVersionName, "ZARVO_PLARO_354");
  // The acceptor announced 8192, and 12 bytes of each PDU go to headers: 8192 - 12 = 8180.
  EXPECT_EQ(association->sendPDVLength, 8180);
  // The PDU starts with type 2 and a reserved byte, then a four-byte length that leaves out these
  // first six bytes, hence size - 6.
  EXPECT_TRUE(
      textOf(answer.bytes()).starts_with(hex("02 00") + wire::bigEndian(answer.size() - 6, 4)));
  EXPECT_GOOD(ASC_requestRelease(requestor.association.get()));
}

TEST(Negotiation, TellsWhyItWasRejected) {
  LoopbackAcceptor acceptor;
  acceptor.answer([](AscAssociation& association) {
    Buffer sent;
    EXPECT_GOOD(
        ASC_refuseAssociation(&association,
                              {AscRejectResult::transient, AscRejectSource::providerPresentation,
                               AscRejectReason::temporaryCongestion},
                              &sent));
    // After type 3 and the length 4 come a reserved byte, result 2 (transient), source 3
    // (provider, presentation) and reason 1 (temporary congestion).
    EXPECT_EQ(textOf(sent.bytes()), hex("03 00 00000004 00020301"));
  });
  LoopbackRequestor requestor(acceptor.port());
  ASSERT_EQ(requestor.request({kEcho}), DulCondAssociationRejected);
  AscRejectParameters reject;
  ASSERT_GOOD(ASC_readRejectParameters(*requestor.association->parameters, reject));
  std::ostringstream text;
  ASC_formatRejectReason(text, reject);
  // Default parameters match no known result, source or reason, and each is printed as UNKNOWN.
  ASC_formatRejectReason(text, {});
  EXPECT_EQ(text.str(),
            "Result: Rejected Transient, Source: Service Provider (Presentation Related), Reason: "
            "Temporary Congestion\nResult: UNKNOWN, Source: UNKNOWN, Reason: UNKNOWN\n");
  // After a rejection the association object still exists and holds the reason, but there is no
  // connection left to release.
  EXPECT_EQ(ASC_requestRelease(requestor.association.get()), AscCondNullKey);
  EXPECT_GOOD(ASC_freeAssociation(requestor.association));
  EXPECT_GOOD(ASC_closeAssociation(requestor.association.get()));
}

TEST(Negotiation, DerivesTheSendLengthFromThePeersMaximum) {
  // The send length is the announced maximum less 12, so 16384 gives 16372. Both 0 and 0xFFFFFFFF
  // lead to the upper limit, 131072 - 12 = 131060. An odd maximum is first made even. A maximum of
  // 20 would leave 8 bytes and 12 would leave none, so both fall back to 4096 - 12 = 4084, with
  // different warnings.
  const std::tuple<uint32_t, int32_t, std::string> cases[] = {
      {16384, 16372, ""},
      {0, 131060, ""},
      {0xFFFFFFFF, 131060, ""},
      {16385, 16372, "ASSOC: Warning: PDV send length 16385 is odd (using 16384)\n"},
      {20, 4084, "ASSOC: Warning: PDV send length too small, using DUL to split larger PDVs.\n"},
      {12, 4084, "ASSOC: Warning: PDV send length 0 (using default)\n"},
  };
  const LoopbackAcceptor acceptor;
  for (const auto& [announced, length, warning] : cases) {
    const CapturedConsole console;
    // The request is written by hand because our own parameters would correct sizes such as 16385
    // or 20 before sending them.
    const Socket socket = connectRaw(acceptor.port());
    sendRaw(socket, wire::associate(1, wire::proposal(1) + wire::userInfo({}, announced)));
    std::unique_ptr<AscAssociation> association;
    ASSERT_GOOD(acceptor.await(association));
    ASSERT_GOOD(ASC_acceptPresentationContext(*association->parameters, 1, kImplicit));
    ASSERT_GOOD(ASC_confirmAssociation(association.get()));
    EXPECT_EQ(association->sendPDVLength, length);
    EXPECT_EQ(console.errors(), warning);
  }
}

TEST(Negotiation, ExchangesThePeerMarker) {
  struct Listener : AscModeCallback, DulPeerMarkerCallback {
    // One override serves both base classes, so the same type can listen at either end.
    void notify(uint32_t value) override { heard = value; }
    uint32_t heard = 0;
  } inRequestor, inAcceptor;
  // The flag is global and both ends run in this process, so both announce the marker.
  const ScopedSetting announce(dulCompatibilityFlags, kAnnouncePeerMarker);
  LoopbackAcceptor acceptor;
  acceptor.serve({kEcho}, [&](AscAssociation& association) {
    association.upperLayer->peerMarkerCallback = &inAcceptor;
    awaitEnd(association);
  });
  {
    LoopbackRequestor requestor(acceptor.port());
    // Must be set before the request, since the marker arrives during the negotiation.
    ASC_setModeCallback(requestor.parameters.get(), &inRequestor);
    ASSERT_GOOD(requestor.request({kEcho}));
    EXPECT_GOOD(ASC_requestRelease(requestor.association.get()));
  }
  // The acceptor's thread writes inAcceptor.heard; reading it before the join would be a data
  // race.
  acceptor.join();
  EXPECT_EQ(inRequestor.heard, 0xA504805A);
  EXPECT_EQ(inAcceptor.heard, 0xA504805A);
}

TEST(Association, FinishesAReleaseCollisionBetweenNetworksOfBothRoles) {
  LoopbackAcceptor acceptor;
  // Set before serving starts. A network of both roles does not tell who asked for the
  // association, so in a collision each end must know that from the association itself.
  acceptor.network()->upperLayer->role = DulNetworkRole::both;
  acceptor.serve({kEcho}, [](AscAssociation& association) {
    // Both ends ask for release at once, so each receives the other's request where it expected a
    // reply.
    EXPECT_EQ(ASC_requestRelease(&association), DulCondPeerRequestedRelease);
    EXPECT_EQ(association.upperLayer->state, DulState::sta10);
    // In sta10 the acceptor must first wait for the requestor's reply. This second call does the
    // waiting, and after it the acceptor may send its own reply with ASC_confirmRelease.
    EXPECT_EQ(ASC_requestRelease(&association), DulCondPeerRequestedRelease);
    EXPECT_GOOD(ASC_confirmRelease(&association));
  });
  LoopbackRequestor requestor(acceptor.port());
  // Replaces the requestor's network by one that can also accept, before the request is made.
  ASSERT_GOOD(ASC_openNetwork(AscNetworkRole::both, 0, 20, requestor.network));
  ASSERT_GOOD(requestor.request({kEcho}));
  AscAssociation* association = requestor.association.get();
  EXPECT_EQ(ASC_requestRelease(association), DulCondPeerRequestedRelease);
  // The requestor replies first, which frees the acceptor to go on. The call after this one then
  // waits for the acceptor's reply and completes the release.
  EXPECT_GOOD(ASC_confirmRelease(association));
  EXPECT_GOOD(ASC_requestRelease(association));
}

TEST(Association, PicksTheOneWithDataAndReportsAnAbort) {
  LoopbackAcceptor quiet;
  LoopbackAcceptor aborting;
  quiet.serve({kEcho}, awaitEnd);
  // Aborts as soon as the association stands, so data arrives on this connection while the quiet
  // one stays silent.
  aborting.serve({kEcho},
                 [](AscAssociation& association) { EXPECT_GOOD(ASC_sendAbort(&association)); });
  LoopbackRequestor first(quiet.port());
  LoopbackRequestor second(aborting.port());
  ASSERT_GOOD(first.request({kEcho}));
  ASSERT_GOOD(second.request({kEcho}));

  std::array associations{first.association.get(), second.association.get()};
  // The array is changed in place: entries without data become null, and the others keep their
  // position.
  ASSERT_TRUE(ASC_pickReadableAssociation(associations, 20));
  ASSERT_THAT(associations, testing::ElementsAre(nullptr, second.association.get()));
  EXPECT_EQ(receiveNext(associations[1]).outcome, DulCondPeerAborted);
  // The abort has ended the association, so a further receive fails at once with another condition
  // instead of reporting the abort again.
  EXPECT_EQ(receiveNext(associations[1]).outcome, DimseCondIllegalAssociation);
}

TEST(Association, StoresInEveryUncompressedSyntaxIntoMemoryAndFile) {
  const auto image = makeImage(700);
  const TemporaryFolder folder;
  for (const auto syntax :
       {kImplicit, kExplicit, uid::BigEndianExplicit, uid::DeflatedLittleEndianExplicit}) {
    // An empty name keeps the received dataset in memory; otherwise it is written to the file and
    // read back below.
    for (const std::string& fileName : {std::string(), folder.path("stored.dcm")}) {
      SCOPED_TRACE(std::string(syntax) + " " + fileName);
      StorageProvider provider;
      provider.fileName = fileName;
      LoopbackAcceptor acceptor;
      acceptor.maxPDU = 4096;
      acceptor.transferSyntaxes = {syntax};
      acceptor.serve({kStore}, [&](AscAssociation& association) {
        EXPECT_EQ(provider.serve(association), DulCondPeerRequestedRelease);
      });
      LoopbackRequestor requestor(acceptor.port());
      ASSERT_GOOD(requestor.request({kStore}, {syntax}));
      ASSERT_GOOD(exchange(requestor.association.get(), 1, storeRequest(), image.get()).outcome);
      ASSERT_GOOD(ASC_requestRelease(requestor.association.get()));
      // The acceptor's thread fills the provider, and the file is complete once it has ended, so
      // neither may be touched before this.
      acceptor.join();

      if (!fileName.empty()) {
        DcmFileFormat file;
        ASSERT_GOOD(
            file.loadFromFile(fileName, XS_Unknown, groupLengthUnchanged, 4096, FRM_fileOnly));
        // Taken out of the file object, which ends with this block, so that both ways of storing
        // end in the same comparison.
        provider.stored = file.getAndRemoveDataset();
      }
      EXPECT_TRUE(holdsImage(*provider.stored, *image));
    }
  }
}

TEST(Dumps, ShowTheNegotiation) {
  auto parameters = newParameters();
  ASSERT_GOOD(
      ASC_proposePresentationContext(*parameters, 1, kEcho, Uids{kImplicit}, AscRole::scuAndScp));
  ASSERT_GOOD(ASC_proposePresentationContext(*parameters, 3, "1.9", Uids{kImplicit, "1.8"}));
  // Context 3 is left unanswered on purpose, so the dump shows one accepted context with its final
  // syntax and one with its list of proposals.
  ASSERT_GOOD(ASC_acceptPresentationContext(*parameters, 1, kImplicit, AscRole::scu));
  ASC_setRequestedExtNegList(
      *parameters,
      std::make_shared<DulExtNegList>(DulExtNegList{{"1.9", {std::byte{1}, std::byte{0xAB}}}}));
  CapturedConsole console;
  ASC_printParameters(*parameters, ConsoleStreams::shared().outputStream());
  EXPECT_EQ(console.output(),
            "Our Implementation Class UID:    1.2.999.0.4611823.3.0.3.5.4\n"
            "Our Implementation Version Name: ZARVO_PLARO_354\n"
            "Their Implementation Class UID:    \n"
            "Their Implementation Version Name: \n"
            "Application Context Name:    1.2.840.10008.3.1.1.1\n"
            "Calling Application Name:    calling AP Title\n"
            "Called Application Name:     called AP Title\n"
            "Responding Application Name: resp AP Title\n"
            "Our Max PDU Receive Size: 16384\n"
            "Their Max PDU Receive Size: 0\n"
            "Presentation Contexts:\n"
            "  Context ID:        1 (Accepted)\n"
            "    Abstract Syntax: =VerificationSOPClass\n"
            "    Proposed SCP/SCU Role: SCP/SCU\n"
            "    Accepted SCP/SCU Role: SCU\n"
            "    Accepted Transfer Syntax: =LittleEndianImplicit\n"
            "  Context ID:        3 (Proposed)\n"
            "    Abstract Syntax: 1.9\n"
            "    Proposed SCP/SCU Role: Default\n"
            "    Accepted SCP/SCU Role: Default\n"
            "    Proposed Transfer Syntax(es):\n"
            "      =LittleEndianImplicit\n"
            "      1.8\n"
            "Requested Extended Negotiation:\n"
            "  =Unknown-UID (1.9)\n"
            "    [0x01, 0xab]\n"
            "Accepted Extended Negotiation: none\n");

  // Without this the second dump would be searched together with the first.
  console.clear();
  DUL_printParameters(parameters->service);
  EXPECT_THAT(console.output(), HasSubstr("ACC IMP UID:  \n"
                                          "             No UID\n"
                                          "ACC VERSION:  \n"
                                          "Requested Presentation Ctx\n"
                                          "  Context ID:           1\n"
                                          "  Abstract Syntax:      1.2.840.10008.1.1\n"
                                          "                        VerificationSOPClass\n"
                                          "  Result field:         0\n"
                                          "  Proposed SCU/SCP Role:  SCUSCP\n"
                                          "  Accepted SCU/SCP Role:  SCU\n"
                                          "  Proposed Xfer Syntax(es)\n"
                                          "                  1.2.840.10008.1.2\n"
                                          "                  LittleEndianImplicit\n"));
}

}  // namespace
}  // namespace zolpren::test
