// Layers and connections, against each other and against the `openssl` command.

#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

#include "net/transport/tcp.h"
#include "security/tls/secure_socket_connection.h"
#include "support/base/buffer.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/run_program.h"
#include "tests/security/tls/tls_testing.h"

namespace zolpren::test {
namespace {

using namespace std::chrono_literals;
using enum CryptoFileFormat;
using enum TransportStatus;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;

/// Generous, as it only keeps a broken test from hanging.
constexpr int32_t kPatience = 60;

// Used as the deleter of Connection, so dropping one or calling reset() closes the connection
// before destroying it. The inner unique_ptr takes ownership first, so the object is freed even if
// closing throws.
struct Closer {
  void operator()(DcmSocketConnection* connection) const {
    const std::unique_ptr<DcmSocketConnection> owned(connection);
    owned->closeConnection();
  }
};
using Connection = std::unique_ptr<DcmSocketConnection, Closer>;

// Moves ownership from the layer's own pointer type to one that closes on destruction, and limits
// reads to kPatience seconds. Tests that need another limit replace the deadline afterwards.
Connection openSecure(DcmTransportLayer& layer, int32_t socket) {
  Connection connection(layer.openConnection(socket, true).release());
  connection->setReadDeadline(Deadline(kPatience));
  return connection;
}

// Makes a single read, so the text may be shorter than `size`. End of data (0) and failure (-1)
// both give an empty string; a test that must tell them apart calls readBytes itself.
std::string readText(DcmSocketConnection& connection, size_t size) {
  std::vector<std::byte> buffer(size);
  const int32_t count = connection.readBytes(buffer);
  return std::string(textOf(buffer).substr(0, static_cast<size_t>(std::max(count, 0))));
}

std::string parametersOf(const DcmSocketConnection& connection) {
  std::ostringstream out;
  connection.printParameters(out);
  return out.str();
}

// The `timeout` command ends an openssl that hangs. The future comes from std::async, so
// destroying it also waits for the program to finish.
std::future<ProgramResult> startOpenssl(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"timeout", std::to_string(kPatience), "openssl"});
  return std::async(std::launch::async, runProgram, arguments, "");
}

std::array<int, 2> makeSocketPair() {
  // SOCK_CLOEXEC keeps the ends out of programs the tests start; an inherited copy would hold a
  // connection open after its owner had closed it.
  std::array<int, 2> sockets{};
  EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets.data()), 0);
  return sockets;
}

/// The result of `work`, which runs on a thread whose system calls keep being interrupted.
template <typename Result>
Result underSignals(const std::function<Result()>& work) {
  struct sigaction interrupting = {};
  struct sigaction previous = {};
  // An empty handler, not SIG_IGN, because an ignored signal interrupts nothing. SA_RESTART is
  // left unset, so a blocked system call such as a read returns with EINTR instead of resuming
  // unnoticed.
  interrupting.sa_handler = [](int) {};
  ::sigaction(SIGUSR1, &interrupting, &previous);
  std::packaged_task<Result()> task(work);
  std::future<Result> outcome = task.get_future();
  std::thread worker(std::move(task));
  // Sends a signal about every 5 ms until the task has delivered its result, so work that blocks
  // for 100 ms meets some twenty of them.
  while (outcome.wait_for(5ms) == std::future_status::timeout) {
    ::pthread_kill(worker.native_handle(), SIGUSR1);
  }
  // Join before the old signal action returns: a SIGUSR1 still on its way to the worker would,
  // under the default action, end the whole test process.
  worker.join();
  ::sigaction(SIGUSR1, &previous, nullptr);
  return outcome.get();
}

/// The two ends of a socket pair, after their handshakes.
struct Link {
  // Each side of a handshake waits for messages from the other, so the server's half runs on a
  // second thread while this one plays the client. Both results are in place when the constructor
  // returns.
  Link(DcmTransportLayer& serverLayer, DcmTransportLayer& clientLayer) {
    const std::array<int, 2> sockets = makeSocketPair();
    server = openSecure(serverLayer, sockets[0]);
    client = openSecure(clientLayer, sockets[1]);
    auto accepting = std::async(std::launch::async, [this] { return server->acceptHandshake(); });
    connected = client->connectHandshake();
    // After a failed client handshake the server could still be waiting for data. Ending the
    // client's sending direction lets it see the end of the stream at once rather than at its read
    // deadline.
    if (connected != success) ::shutdown(sockets[1], SHUT_WR);
    accepted = accepting.get();
  }

  // Members are destroyed in reverse order, so unless a test resets one earlier, the client closes
  // before the server.
  Connection server;
  Connection client;
  // The handshake results of the server and the client. They can differ, so tests check the side
  // they are about.
  TransportStatus accepted;
  TransportStatus connected;
};

class Tls : public TlsTest {
 protected:
  // Here `&server` and `&client` are the fixture's credentials, not the connections of the same
  // names inside Link.
  Link link() const {
    return {*makeLayer(TlsRole::acceptor, &server), *makeLayer(TlsRole::requestor, &client)};
  }

  /// Connects `layer` to an `openssl s_server` that presents `own` and answers each line reversed;
  /// `more` are further options of the server.
  Connection connectToOpenssl(DcmTransportLayer& layer, const Credentials& own,
                              const std::vector<std::string>& more = {}) {
    // Every server listens on the same path, so the previous one must have ended first. This waits
    // for it, which means a caller has to close the earlier connection before calling again.
    if (peer.valid()) peer.get();
    const std::string path = authority.folder().path("s");
    // With `-naccept 1` the server exits after one connection, which is what lets peer.get()
    // return.
    std::vector<std::string> arguments{"s_server", "-unix", path, "-naccept", "1", "-rev"};
    // `-Verify` makes the server demand a client certificate, and `-verify_return_error` makes it
    // abort the handshake when that certificate does not verify.
    arguments.insert(arguments.end(),
                     {"-cert", own.certificate, "-key", own.key, "-CAfile", authority.certificate(),
                      "-Verify", "1", "-verify_return_error"});
    arguments.insert(arguments.end(), more.begin(), more.end());
    peer = startOpenssl(arguments);
    sockaddr_un address{AF_UNIX, {}};
    // copy() writes no terminator. The address starts out zeroed and the last byte is left alone,
    // so the path always ends in a null.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The server needs a moment before it listens, so connecting is retried. The 10 ms wait is
    // both the pause between attempts and the way out if the program has already ended.
    while (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
           peer.wait_for(10ms) == std::future_status::timeout) {
    }
    return openSecure(layer, socket);
  }

  /// Takes the call of an `openssl s_client`, which stays until we close.
  Connection acceptOpenssl(DcmTransportLayer& layer, std::vector<std::string> arguments) {
    if (peer.valid()) peer.get();
    // Port 0 asks the system for a free port; the number is read back below for the client's
    // `-connect`. Listening starts before the client does, so its call cannot come too early.
    int32_t port = 0;
    Socket listener;
    EXPECT_GOOD(listenOnPort(port, listener));
    // The program gets empty input, and `-ign_eof` stops s_client from quitting when that input
    // ends.
    arguments.insert(arguments.begin(),
                     {"s_client", "-connect", "127.0.0.1:" + std::to_string(port), "-CAfile",
                      authority.certificate(), "-verify_return_error", "-ign_eof"});
    peer = startOpenssl(arguments);
    Socket socket;
    Ipv4Address address;
    // If nobody calls within kPatience seconds, `socket` stays empty and the handshake that
    // follows fails instead of the test blocking in accept.
    if (waitUntilReadable(listener.descriptor(), kPatience)) {
      EXPECT_GOOD(acceptConnection(listener.descriptor(), socket, address));
    }
    return openSecure(layer, socket.release());
  }

  // The openssl program started last. It stays valid until a test collects the result with get();
  // after that the next start has nothing to wait for.
  std::future<ProgramResult> peer;
};

TEST_F(Tls, ConnectsToOpensslWithMutualAuthentication) {
  const auto layer = makeLayer(TlsRole::requestor, &client);
  Connection connection = connectToOpenssl(*layer, server);
  ASSERT_EQ(connection->connectHandshake(), success);
  // The serial number is 2 to the power of 80, too large for a 64-bit integer, so it has to be
  // printed as a big number.
  EXPECT_THAT(parametersOf(*connection),
              ::testing::MatchesRegex("Transport connection: TLS/SSL over TCP/IP\n"
                                      "  Protocol: TLSv1.2\n"
                                      "  Ciphersuite: AES128-SHA, version: SSLv3, "
                                      "encryption: 128 bits\n"
                                      "X.509v3 Certificate\n"
                                      "  Subject      : /O=ZARVO/CN=server\n"
                                      "  Issued by    : /O=ZARVO/CN=Test CA\n"
                                      "  Serial no.   : 1208925819614629174706176\n"
                                      "  Validity     : not before .* GMT, not after .* GMT\n"
                                      "  Public key   : RSA, 2048 bits\n"));
  // Two pieces go out as one line: 2 + 3 = 5 bytes, "abcd\n". The server reverses the text before
  // the line end, hence "dcba\n".
  EXPECT_EQ(connection->writeGathered(bytesOf("ab"), bytesOf("cd\n")), 5);
  EXPECT_EQ(readText(*connection, 99), "dcba\n");
  // Close first: the server writes its last output and exits only once the connection has ended,
  // and peer.get() waits for that.
  connection.reset();
  EXPECT_THAT(peer.get().errors, ContainsRegex("Peer certificate: .*client"));

  // The layer trusts only the fixture's authority, so a server certificate issued by another one
  // must make the client refuse.
  const TestAuthority other("Other CA");
  connection = connectToOpenssl(*layer, other.issue("impostor"));
  EXPECT_EQ(connection->connectHandshake(), tlsError);
  EXPECT_EQ(connection->statusText(tlsError), "certificate verify failed");
  // Without this reset the old connection would be closed only by the assignment, after
  // connectToOpenssl has already waited for the old server.
  connection.reset();

  // This client has no certificate to show, so here it is the server that breaks off.
  connection = connectToOpenssl(*makeLayer(TlsRole::requestor, nullptr), server);
  EXPECT_EQ(connection->connectHandshake(), tlsError);
}

TEST_F(Tls, AnAbsoluteHostNameIsMatchedAndAnnouncedWithoutItsFinalDot) {
  const Credentials named = authority.issue("named", {.subjectAltName = "DNS:localhost"});
  // This server breaks off a handshake that announces any other name than "localhost".
  const std::vector<std::string> onlyLocalhost = {
      "-servername", "localhost", "-servername_fatal", "-cert2", named.certificate,
      "-key2",       named.key};
  const auto layer = makeLayer(TlsRole::requestor, &client);
  // The second spelling differs in case and has a final dot. Success means that it matched the
  // certificate's "localhost" and that the dot was not sent.
  for (const char* host : {"localhost", "LOCALHOST."}) {
    const Connection connection = connectToOpenssl(*layer, named, onlyLocalhost);
    // Has to come before the handshake, since the name travels in the client's first message.
    connection->setPeerHost(host);
    EXPECT_EQ(connection->connectHandshake(), success)
        << host << ' ' << connection->statusText(tlsError);
  }
}

TEST_F(Tls, AcceptsOpensslWithMutualAuthenticationAndResumesItsSession) {
  const auto layer = makeLayer(TlsRole::acceptor, &server);
  const std::string session = authority.folder().path("session");
  // The order matters: the first round saves the session to the file and the second offers it
  // again. Both use the same layer, which has to recognise the session.
  for (const auto& [option, outcome] : {std::pair("-sess_out", "New,"), {"-sess_in", "Reused,"}}) {
    Connection connection =
        acceptOpenssl(*layer, {"-cert", client.certificate, "-key", client.key, option, session});
    ASSERT_EQ(connection->acceptHandshake(), success);
    EXPECT_THAT(parametersOf(*connection), HasSubstr("/CN=client"));
    EXPECT_EQ(connection->writeBytes(bytesOf("greetings")), 9);
    // s_client stays until this side closes, so peer.get() would otherwise wait for the `timeout`
    // command.
    connection.reset();
    EXPECT_THAT(peer.get().output, ::testing::AllOf(HasSubstr("TLSv1.2"), HasSubstr(outcome),
                                                    HasSubstr("greetings"), HasSubstr("closed")));
  }
}

TEST_F(Tls, TheVerificationModeDecidesWhichClientsGetIn) {
  const TestAuthority other("Other CA");
  const Credentials stranger = other.issue("stranger");
  const std::vector<std::string> untrusted = {"-cert", stranger.certificate, "-key", stranger.key};
  const auto layer = makeLayer(TlsRole::both, &server);
  // Runs one s_client against the layer's current mode and returns the handshake's status as text,
  // "no error" on success.
  const auto outcomeFor = [&](const std::vector<std::string>& arguments) {
    // This leaves a reason in the library's error queue that is not the handshake's.
    EXPECT_EQ(layer->addTrustedCertFile("/nowhere", pem), tlsError);
    const Connection connection = acceptOpenssl(*layer, arguments);
    return connection->statusText(connection->acceptHandshake());
  };

  // The layer starts in a mode that demands a certificate. `verify` lets a client in without one
  // but still refuses one that does not verify.
  EXPECT_EQ(outcomeFor({}), "peer did not return a certificate");
  EXPECT_EQ(outcomeFor(untrusted), "certificate verify failed");
  layer->setPeerVerification(TlsPeerVerification::verify);
  EXPECT_EQ(outcomeFor({}), "no error");
  EXPECT_EQ(outcomeFor(untrusted), "certificate verify failed");
  // With this number cast to the enumeration, the certificate refused a moment ago is let in.
  layer->setPeerVerification(TlsPeerVerification{5});
  EXPECT_EQ(outcomeFor(untrusted), "no error");
}

TEST_F(Tls, ARefusedCipherListHasNoFallback) {
  const auto serverLayer = makeLayer(TlsRole::acceptor, &server);
  const auto layer = makeLayer(TlsRole::requestor, &client);
  EXPECT_EQ(layer->setCipherList(std::nullopt), illegalCall);
  for (const char* refused : {"EXP-RC4-MD5", "", "AES256-SHA:@NONSENSE"}) {
    // Sets a list that works before each refused one. If the layer kept it after the refusal, the
    // handshake below would succeed.
    ASSERT_EQ(layer->setCipherList("AES128-SHA"), success);
    EXPECT_EQ(layer->setCipherList(refused), tlsError);
    EXPECT_EQ(Link(*serverLayer, *layer).connected, tlsError) << refused;
  }
  // Only the client is limited to AES256-SHA at first. The server finds nothing in common until
  // its own list is set to the same suite.
  ASSERT_EQ(layer->setCipherList("AES256-SHA"), success);
  EXPECT_EQ(Link(*serverLayer, *layer).server->statusText(tlsError), "no shared cipher");
  ASSERT_EQ(serverLayer->setCipherList("AES256-SHA"), success);
  EXPECT_EQ(Link(*serverLayer, *layer).connected, success);
}

TEST_F(Tls, AnEstablishedConnection) {
  Link ends = link();
  ASSERT_EQ(ends.accepted, success);
  // The handshake succeeded, so no reason is on record and the general text is returned.
  EXPECT_EQ(ends.server->statusText(tlsError), "unspecified TLS error");

  const std::string certificate = readFile(client.derCertificate);
  std::vector<std::byte> copy(ends.server->peerCertificateLength());
  // A buffer one byte too short gets nothing: the result is 0, not a truncated certificate.
  EXPECT_EQ(ends.server->copyPeerCertificate(std::span(copy).subspan(1)), 0);
  EXPECT_EQ(ends.server->copyPeerCertificate(copy), certificate.size());
  EXPECT_EQ(textOf(copy), certificate);

  EXPECT_FALSE(ends.server->isDataAvailable(0));
  ASSERT_EQ(ends.client->writeBytes(bytesOf("abcd")), 4);
  // Reading one byte takes the whole record off the socket, and "bcd" stays decrypted in the
  // library. isDataAvailable must therefore look there too, as the socket alone would seem empty.
  EXPECT_EQ(readText(*ends.server, 1), "a");
  EXPECT_TRUE(ends.server->isDataAvailable(0));
  EXPECT_EQ(readText(*ends.server, 9), "bcd");
  EXPECT_FALSE(ends.server->isDataAvailable(0));

  EXPECT_EQ(ends.client->renegotiateCiphers(std::nullopt), illegalCall);
  EXPECT_EQ(ends.client->renegotiateCiphers("NONSENSE"), tlsError);
  EXPECT_EQ(ends.client->statusText(tlsError), "no cipher match");
  EXPECT_EQ(ends.client->renegotiateCiphers("AES256-SHA"), success);
  ends.client.reset();
  // An orderly close by the peer reads as 0, not as the -1 of a failure.
  EXPECT_EQ(ends.server->readBytes(copy), 0);
}

TEST_F(Tls, AKilledPeerIsAnErrorAndNoSignal) {
  const std::array<int, 2> sockets = makeSocketPair();
  const auto clientLayer = makeLayer(TlsRole::requestor, &client);
  // After the fork both processes hold both sockets. The parent closes its copy of the child's
  // end, so that end disappears when the child dies.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child kills itself right after its handshake, so no TLS closing message is sent. The
    // parent waits for its death before writing.
    clientLayer->openConnection(sockets[1], true).release()->connectHandshake();
    ::raise(SIGKILL);
  }
  ::close(sockets[1]);
  const Connection connection = openSecure(*makeLayer(TlsRole::acceptor, &server), sockets[0]);
  EXPECT_EQ(connection->acceptHandshake(), success);
  ::waitpid(child, nullptr, 0);

  // A leftover EINTR would suggest trying again. Setting it beforehand shows that the failed write
  // stores EIO itself. Writing to a vanished peer could also raise SIGPIPE, which would end the
  // test.
  errno = EINTR;
  EXPECT_EQ(connection->writeBytes(bytesOf("anybody?")), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(readText(*connection, 9), "");
}

TEST_F(Tls, ClosesAlthoughThePeerHasStoppedReading) {
  const Link ends = link();
  // Fills the socket beneath TLS until send would block, leaving no room for the closing message.
  // closeConnection must return all the same.
  while (::send(ends.server->socket(), "ballast", 7, MSG_DONTWAIT) > 0) {
  }
  // Called directly here, so the deleter closes the same connection a second time when `ends` is
  // destroyed.
  ends.server->closeConnection();
  EXPECT_EQ(ends.server->socket(), kNoSocket);
}

TEST_F(Tls, AWriteWaitsForProgressNotForTheWhole) {
  // About 60 KB a second: each record of 16 KB goes in a quarter of the time-out, the whole in
  // twice the time-out.
  constexpr std::chrono::milliseconds kPause = 50ms;
  // A small send buffer makes writeBytes wait for the slow reader instead of handing everything to
  // the kernel at once.
  constexpr int kSmallBuffer = 4096;
  constexpr int32_t kTimeout = 1;
  Link ends = link();
  ASSERT_EQ(ends.accepted, success);
  ::setsockopt(ends.client->socket(), SOL_SOCKET, SO_SNDBUF, &kSmallBuffer, sizeof kSmallBuffer);
  std::atomic<bool> reading = true;
  // Reads 3072 bytes, then pauses 50 ms: about 61 KB a second. The 120,000 bytes take nearly 2
  // seconds against a time-out of 1, so the write succeeds only if progress restarts the clock.
  auto reader = std::async(std::launch::async, [&] {
    std::array<std::byte, 3072> piece{};
    while (reading && ends.server->readBytes(piece) > 0)
      std::this_thread::sleep_for(kPause);
  });

  const std::vector<std::byte> whole(120'000, std::byte{'w'});
  ends.client->setWriteTimeout(kTimeout);
  EXPECT_EQ(ends.client->writeBytes(whole), whole.size());
  EXPECT_FALSE(ends.client->missedWriteTimeout());

  // A peer that takes nothing is still cut off.
  reading = false;
  // The first writes may still fit into buffers. Once those are full nothing moves, and the write
  // fails after the time-out.
  while (ends.client->writeBytes(whole) > 0) {
  }
  EXPECT_TRUE(ends.client->missedWriteTimeout());
  ends.client->setWriteTimeout(std::nullopt);
  // The reader may still be blocked in readBytes; closing the client ends that read, so the wait
  // below returns.
  ends.client.reset();
  reader.wait();
}

TEST_F(Tls, AHandshakeOutlastsSignals) {
  const std::array<int, 2> sockets = makeSocketPair();
  const Connection accepting = openSecure(*makeLayer(TlsRole::acceptor, &server), sockets[0]);
  const Connection calling = openSecure(*makeLayer(TlsRole::requestor, &client), sockets[1]);
  accepting->setReadDeadline(std::nullopt);  // Only then does a signal get through to the library.
  // The late start keeps the accepting side blocked in its first read while signals arrive, so the
  // handshake has to carry on after interruptions.
  auto connected = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(100ms);
    return calling->connectHandshake();
  });
  EXPECT_EQ(underSignals<TransportStatus>([&] { return accepting->acceptHandshake(); }), success);
  EXPECT_EQ(connected.get(), success);
}

TEST_F(Tls, AReadThatMetItsDeadlineOrASignalCanBeRepeated) {
  Link ends = link();
  std::array<std::byte, 9> buffer{};
  // A deadline of 0 seconds has passed by the time the read waits, so it fails at once with
  // nothing to read.
  ends.server->setReadDeadline(Deadline(0));
  EXPECT_EQ(ends.server->readBytes(buffer), -1);
  EXPECT_TRUE(ends.server->missedReadDeadline());
  ends.server->setReadDeadline(std::nullopt);

  // errno belongs to the thread, so it has to be fetched on the worker that made the read and
  // returned as the result.
  const auto errorOfRead = [&] { return ends.server->readBytes(buffer) < 0 ? errno : 0; };
  // Unlike the handshake, a read does not carry on after a signal: it returns -1 with EINTR and
  // leaves the decision to the caller.
  EXPECT_EQ(underSignals<int>(errorOfRead), EINTR);

  // Neither failure may have damaged the session, so data sent afterwards must arrive complete.
  ASSERT_EQ(ends.client->writeBytes(bytesOf("late")), 4);
  EXPECT_EQ(readText(*ends.server, 9), "late");
}

TEST(TlsConnection, WithoutASessionNothingWorks) {
  // Built directly, without a layer, a socket or a TLS session. Each call must report failure or
  // emptiness instead of using the null session.
  DcmSecureSocketConnection connection(kNoSocket, nullptr);
  EXPECT_EQ(connection.statusText(connection.connectHandshake()), "no secure connection in place");
  EXPECT_EQ(connection.renegotiateCiphers("AES128-SHA"), noSecureConnection);
  EXPECT_EQ(connection.writeBytes(bytesOf("a")), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(connection.isDataAvailable(0));
  EXPECT_EQ(connection.peerCertificateLength(), 0);
  EXPECT_THAT(parametersOf(connection), ::testing::EndsWith("No X.509 Certificate.\n"));
  // Closing must also cope with having neither a session nor a socket.
  connection.closeConnection();
}

}  // namespace
}  // namespace zolpren::test
