/*
 * Exercises what lies under an association, mostly on real sockets: condition chains, waiting on
 * many connections, socket options, connecting, accepting and handing a connection to a child
 * process. Peers are loopback fixtures or raw sockets, so the network errors come from the
 * operating system. Environment variables, global settings and the fork request belong to the
 * whole process; scoped objects or TearDown reset them before the next test. Two tests also
 * compare the count of open descriptors before and after.
 */
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/wait.h>

#include <thread>

#include "net/dul/hand_over.h"
#include "net/options.h"
#include "net/transport/plain_socket_connection.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/loopback_peers.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/net/common.h"

namespace zolpren::test {
namespace {

TEST(Conditions, ChainTheirCausesLineByLine) {
  // The second argument is the cause. Equality looks at the outermost condition and
  // DIMSE_isCausedBy at the innermost, so the middle one matches neither; a condition without a
  // cause counts as its own.
  const StatusCondition chained = DIMSE_wrapCondition(
      DimseCondReceiveFailed, DIMSE_wrapCondition(DimseCondReadPdvFailed, DulCondReadTimeout));
  EXPECT_EQ(chained, DimseCondReceiveFailed);
  EXPECT_TRUE(DIMSE_isCausedBy(chained, DulCondReadTimeout));
  EXPECT_TRUE(DIMSE_isCausedBy(DulCondReadTimeout, DulCondReadTimeout));
  EXPECT_FALSE(DIMSE_isCausedBy(chained, DimseCondReadPdvFailed));
  EXPECT_FALSE(DIMSE_isCausedBy(chained, DulCondWriteTimeout));
  const CapturedConsole console;
  DIMSE_printCondition(chained, ConsoleStreams::shared());
  EXPECT_EQ(console.errors(),
            "0006:020d DIMSE Failed to receive message\n0006:020c DIMSE Read PDV failed\n"
            "0006:031a DUL network read timeout\n");
}

/// A connection whose other end the test holds.
struct Pair : DcmPlainSocketConnection {
  // Each default-constructed Pair opens its own socketpair; the base gets one end and peer owns
  // the other.
  explicit Pair(std::array<int, 2> ends = open())
      : DcmPlainSocketConnection(ends[0]), peer(ends[1]) {}
  ~Pair() override { closeSocket(); }
  bool isPlainConnection() const override { return plain; }

  static std::array<int, 2> open() {
    std::array<int, 2> ends{};
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()), 0);
    return ends;
  }

  Socket peer;
  bool plain = true;
};

TEST(Connection, SelectsTheReadableOnesAmongMany) {
  for (const bool allPlain : {true, false}) {
    std::vector<Pair> pairs(70);
    // One connection that is not plain makes the set a mixed one; the outcome must be the same.
    pairs[0].plain = allPlain;
    std::vector<DcmSocketConnection*> connections{nullptr};
    for (Pair& pair : pairs) {
      connections.push_back(&pair);
    }
    // selectReadable replaces entries that are not readable with null, so the quiet check works on
    // a copy. A null entry on input is accepted.
    auto quiet = connections;
    EXPECT_FALSE(DcmSocketConnection::selectReadable(quiet, 0));

    sendRaw(pairs[69].peer, "x");
    // A closed peer counts as readable, since a read would return end of stream at once.
    pairs[5].peer = Socket();
    // A negative wait yields false even though a byte is there.
    EXPECT_FALSE(pairs[69].isDataAvailable(-1));
    ASSERT_TRUE(DcmSocketConnection::selectReadable(connections, 5));
    std::erase(connections, nullptr);
    EXPECT_THAT(connections, testing::ElementsAre(&pairs[5], &pairs[69]));
  }
}

int socketOption(const Socket& socket, int level, int option) {
  int value = -1;
  socklen_t size = sizeof value;
  ::getsockopt(socket.descriptor(), level, option, &value, &size);
  return value;
}

TEST(SocketOptions, ComeFromTheEnvironment) {
  const LoopbackAcceptor acceptor;
  const CapturedConsole console;
  {
    const ScopedEnvironment noDelay("TCP_NODELAY", "0");
    const ScopedEnvironment length("TCP_BUFFER_LENGTH", "65536");
    const Socket socket = connectRaw(acceptor.port());
    ASSERT_GOOD(configureAcceptedSocket(socket.descriptor()));
    EXPECT_EQ(socketOption(socket, IPPROTO_TCP, TCP_NODELAY), 0);
    // Linux reports twice what was set.
    EXPECT_EQ(socketOption(socket, SOL_SOCKET, SO_SNDBUF), 2 * 65536);
  }
  // Values that do not parse are reported and replaced by defaults: no-delay on, buffers of 32768.
  // The console has been capturing since the start of the test, so the valid values above must
  // have printed nothing.
  const ScopedEnvironment noDelay("TCP_NODELAY", "abc");
  const ScopedEnvironment length("TCP_BUFFER_LENGTH", "x");
  const Socket socket = connectRaw(acceptor.port());
  ASSERT_GOOD(configureConnectedSocket(socket.descriptor()));
  EXPECT_NE(socketOption(socket, IPPROTO_TCP, TCP_NODELAY), 0);
  EXPECT_EQ(socketOption(socket, SOL_SOCKET, SO_RCVBUF), 2 * 32768);
  EXPECT_EQ(console.errors(),
            "DULFSM: cannot parse environment variable TCP_BUFFER_LENGTH=x\n"
            "DULFSM: cannot parse environment variable TCP_NODELAY=abc\n");
}

std::string failureToReach(const std::string& address, bool secure = false) {
  LoopbackRequestor requestor(0);
  EXPECT_GOOD(ASC_setPeerAddresses(*requestor.parameters, {}, address));
  EXPECT_GOOD(ASC_setUseSecureTransport(requestor.parameters.get(), secure));
  const StatusCondition outcome = requestor.request({wire::kVerification});
  EXPECT_EQ(outcome, DulCondAssociationFailed);
  const std::string text = outcome.text();
  // Drops the first line, which is the association failure itself, and leaves the cause. Without a
  // newline, npos + 1 is 0 and the whole text comes back.
  return text.substr(text.find('\n') + 1);
}

TEST(Connecting, SaysWhyItFailed) {
  const std::ptrdiff_t descriptors = openDescriptorCount();
  // Cut to 63 characters, the last would name port 10.
  for (const std::string& address :
       {std::string("host"), std::string("host:"), std::string(":104"),
        std::string("127.0.0.1:65640"), std::string(60, 'h') + ":104"}) {
    EXPECT_EQ(failureToReach(address), "0006:030c Illegal service parameter: " + address);
  }
  EXPECT_EQ(failureToReach("no such host:104"),
            "0006:0320 Attempt to connect to unknown host: no such host");

  std::string address;
  {
    const LoopbackAcceptor acceptor;
    address = "localhost:" + std::to_string(acceptor.port());
    // The acceptor is still listening, so a refused connection cannot explain this failure.
    EXPECT_THAT(failureToReach(address, true), HasSubstr("TCP Initialization Error"));
    std::unique_ptr<AscNetwork> second;
    EXPECT_EQ(textIn(ASC_openNetwork(AscNetworkRole::acceptor, acceptor.port(), 1, second)),
              "TCP Initialization Error: Address already in use");
  }
  // The acceptor is gone but its port number is kept, so nothing listens there now.
  for (const int32_t seconds : {-1, 5}) {
    const ScopedSetting timeout(dulConnectTimeout, seconds);
    EXPECT_EQ(failureToReach(address), "0006:031c TCP Initialization Error: Connection refused");
  }
  EXPECT_EQ(openDescriptorCount(), descriptors);
}

TEST(Connecting, GivesUpAfterTheConnectTimeOut) {
  // A listener whose queue is full leaves further attempts unanswered.
  int32_t port = 0;
  Socket listener;
  ASSERT_GOOD(listenOnPort(port, listener));
  // Calling listen again shrinks the queue. The sockets stay in waiting, so earlier connections go
  // on filling it, and the loop stops trying after the first failure, which outcome then holds.
  ASSERT_EQ(::listen(listener.descriptor(), 0), 0);
  std::vector<Socket> waiting(8);
  StatusCondition outcome;
  for (Socket& socket : waiting) {
    if (outcome.good()) {
      outcome = connectToHost("127.0.0.1", static_cast<uint16_t>(port), 1, socket);
    }
  }
  EXPECT_EQ(textIn(outcome), "TCP Initialization Error: Connection timed out (Timeout)");
}

TEST(Accepting, WaitsOnlyAsLongAsAskedAndNamesThePeer) {
  const LoopbackAcceptor acceptor;
  std::unique_ptr<AscAssociation> association;
  EXPECT_EQ(ASC_awaitAssociation(acceptor.network(), association, kDefaultMaxPdu, nullptr, false,
                                 DulBlockMode::timed, 0),
            DulCondNoAssociationRequest);

  for (const bool skipLookup : {true, false}) {
    const ScopedSetting skip(dulSkipHostLookup, skipLookup);
    const Socket socket = connectRaw(acceptor.port());
    sendRaw(socket, wire::request());
    // Reports the waiting peer without taking it; the next call still gets it.
    EXPECT_TRUE(ASC_hasPendingAssociation(acceptor.network(), 10));
    ASSERT_GOOD(ASC_awaitAssociation(acceptor.network(), association, kDefaultMaxPdu));
    EXPECT_EQ(association->parameters->service.callingPresentationAddress,
              skipLookup ? "127.0.0.1" : "localhost");
  }
}

class HandOver : public testing::Test {
 protected:
  // The fork request is global and would make a later acceptance in this process start a child.
  void TearDown() override { DUL_requestForkOnAccept(0, nullptr); }

  LoopbackAcceptor acceptor_;
  std::unique_ptr<AscAssociation> accepted_;
};

TEST_F(HandOver, ChildServesTheAssociationAndLeavesNoZombie) {
  const TemporaryFolder folder;
  const std::string program = builtProgram("net_echo_child");
  // A shell would split or expand the space, semicolon and dollar sign; the child must get this
  // path as one unchanged argument.
  const std::string report = folder.path("two words; $HOME");
  // The child's main wants kForkedChildOption between these two; it is not listed here, so the
  // hand-over has to insert it.
  const char* const arguments[] = {program.c_str(), report.c_str()};
  DUL_requestForkOnAccept(2, arguments);
  const std::ptrdiff_t descriptors = openDescriptorCount();

  // The peer's address is not the local one, so the child cannot mistake the two.
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK + 1)}, {}};
  ASSERT_EQ(::bind(socket.descriptor(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  address = {AF_INET, htons(acceptor_.port()), {htonl(INADDR_LOOPBACK)}, {}};
  ASSERT_EQ(::connect(socket.descriptor(), reinterpret_cast<sockaddr*>(&address), sizeof address),
            0);
  // The whole conversation is sent up front, so the child must find all of it in the connection it
  // takes over.
  sendRaw(socket, wire::request() + wire::dataPdu(Fragment::lastCommand, wire::echoCommand()) +
                      wire::releaseRequest());

  const StatusCondition started = acceptor_.await(accepted_);
  ASSERT_EQ(started, DulCondChildProcessStarted);
  EXPECT_EQ(accepted_->upperLayer, nullptr);
  int child = 0;
  ASSERT_EQ(
      std::sscanf(started.text(), "new child process started with pid %i, socketHandle 3", &child),
      1);

  ::shutdown(socket.descriptor(), SHUT_WR);
  const std::string answers = receiveRaw(socket);
  // Command field 8030 is the C-ECHO response.
  EXPECT_THAT(answers, HasSubstr(wire::commandNumber(0x0100, 0x8030)));
  EXPECT_TRUE(answers.ends_with(wire::releaseResponse()));
  socket = Socket();

  siginfo_t ending{};
  // WNOWAIT waits for the exit but leaves the child unreaped. ASC_hasPendingAssociation below has
  // to reap it, and waitpid then answers -1 because no such child remains. A plain waitpid here
  // would reap it itself and prove nothing. Status 0 also means that the checks in the child's
  // serve held.
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &ending, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(ending.si_status, 0);
  EXPECT_EQ(readFile(report), "127.0.0.2");
  EXPECT_FALSE(ASC_hasPendingAssociation(acceptor_.network(), 0));
  EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), -1);
  EXPECT_EQ(openDescriptorCount(), descriptors);
}

TEST_F(HandOver, ClosesTheConnectionWhenNoChildStarts) {
  const char* const arguments[] = {"/no/such/program"};
  DUL_requestForkOnAccept(1, arguments);
  const Socket socket = connectRaw(acceptor_.port());
  // 2 is ENOENT. The empty answer on the next line shows that the peer is disconnected and not
  // left hanging.
  EXPECT_EQ(textIn(acceptor_.await(accepted_)), "CreateProcess failed: (2)");
  EXPECT_EQ(receiveRaw(socket), "");
}

}  // namespace
}  // namespace zolpren::test
