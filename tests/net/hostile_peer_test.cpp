// Peers on real sockets that break the protocol. None may hang us, pass for good or cost a socket.

#include <atomic>
#include <chrono>
#include <thread>

#include "net/dul/upper_layer.h"
#include "net/transport/plain_socket_connection.h"
#include "tests/fixtures/bounded_wait.h"
#include "tests/fixtures/loopback_peers.h"
#include "tests/net/common.h"

namespace zolpren::test {
namespace {

using namespace std::chrono_literals;

// What a peer does wrong: it sends bytes, then either ends its sending side or stays connected and
// silent. The name is printed when the outcome is not the expected one.
struct Misbehaviour {
  std::string_view name;
  std::string bytes;
  bool closes;
  StatusCondition expected;
};

// Compares the number of open descriptors before and after each test. The first count is taken
// when the fixture is built, and the second in TearDown, after the sockets, associations and
// threads that are local to the test body are gone. Whatever is still open then was leaked.
class HostilePeer : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(openDescriptorCount(), descriptorsBefore_); }

  static void play(const Socket& socket, const Misbehaviour& peer) {
    sendRaw(socket, peer.bytes);
    // Closes one direction only. The other side reads an end of the stream, while the test can
    // still read its answer on the same socket.
    if (peer.closes) ::shutdown(socket.descriptor(), SHUT_WR);
  }

  /// Plays the peer on a fresh connection and checks what the wait for its request gives.
  static Socket offer(const LoopbackAcceptor& acceptor, const Misbehaviour& peer,
                      std::unique_ptr<AscAssociation>& association) {
    Socket socket = connectRaw(acceptor.port());
    play(socket, peer);
    EXPECT_EQ(acceptor.await(association), peer.expected) << peer.name;
    // Handing the socket back keeps it open during the wait above, so that a silent peer is not
    // taken for one that closed.
    return socket;
  }

  /// Connects a raw peer and accepts its context.
  static Socket establish(const LoopbackAcceptor& acceptor,
                          std::unique_ptr<AscAssociation>& association) {
    Socket socket = connectRaw(acceptor.port());
    // Once this helper returns, the acceptance is still unread in the socket. Tests that look at
    // later answers have to skip it first.
    sendRaw(socket, wire::request());
    EXPECT_GOOD(acceptor.await(association));
    EXPECT_GOOD(ASC_acceptPresentationContext(*association->parameters, 1, wire::kImplicit));
    EXPECT_GOOD(ASC_confirmAssociation(association.get()));
    return socket;
  }

 private:
  std::ptrdiff_t descriptorsBefore_ = openDescriptorCount();
};

TEST_F(HostilePeer, NeverPassesForARequest) {
  // The acceptor waits one second, so the silent cases end with a read time-out. A close before
  // the first byte counts as an abort by the peer, while a close inside a PDU is a closed network.
  const Misbehaviour cases[] = {
      {"port scan", "", true, DulCondPeerAborted},
      {"silence", "", false, DulCondReadTimeout},
      {"header, then silence", wire::request().substr(0, 6), false, DulCondReadTimeout},
      {"half a request", wire::request().substr(0, 50), true, DulCondNetworkClosed},
      {"abort", wire::abortPdu(), false, DulCondPeerAborted},
      {"wrong PDU", wire::releaseRequest(), false, DulCondUnexpectedPdu},
      {"other protocol", "GET / HTTP/1.1\r\n\r\n", false, DulCondUnrecognizedPdu},
      {"4 GB request", hex("01 00 ffffffff"), false, DulCondIllegalPduLength},
      {"short maximum length", wire::associate(1, wire::item(0x50, wire::item(0x51, ""))), false,
       DulCondIllegalPdu},
      {"repeated ID", wire::associate(1, wire::proposal(1, "1.2.666") + wire::proposal(1)), false,
       DulCondContextTranslationFailure},
      {"no transfer syntax", wire::associate(1, wire::item(0x20, hex("01000000"))), false,
       DulCondContextTranslationFailure},
  };
  const LoopbackAcceptor acceptor(1);
  // The 4 GB case sends just the six bytes of a header. Its length must be refused from those
  // alone, because waiting for the body would end in a time-out and not in the expected error.
  for (const Misbehaviour& peer : cases) {
    std::unique_ptr<AscAssociation> association;
    offer(acceptor, peer, association);
  }
}

TEST_F(HostilePeer, WithAnInvalidRequestIsAbortedAndDisconnected) {
  // Already proposes context 1, so putting another proposal(1) in front of it repeats the ID.
  const std::string contexts = wire::proposal(1) + wire::userInfo();
  // The long name is 22 characters plus 43 ones, 65 in all and one more than a UID may have. The
  // last case repeats the first with a peer that does not close, so the answer must not depend on
  // the peer leaving.
  const Misbehaviour cases[] = {
      {"repeated ID", wire::associate(1, wire::proposal(1) + contexts), true,
       DulCondContextTranslationFailure},
      {"long application context name",
       wire::associate(1, contexts, 1, "1.2.840.10008.3.1.1.1." + std::string(43, '1')), true,
       DulCondIllegalPdu},
      {"4 GB request", hex("01 00 ffffffff"), true, DulCondIllegalPduLength},
      {"peer that stays", wire::associate(1, wire::proposal(1) + contexts), false,
       DulCondContextTranslationFailure},
  };
  const LoopbackAcceptor acceptor(1);
  for (const Misbehaviour& peer : cases) {
    std::unique_ptr<AscAssociation> association;
    const Socket socket = offer(acceptor, peer, association);
    // The connection is already gone when the wait returns, so the abort was sent before the
    // application could act. ASC_sendAbort must then succeed without a connection.
    EXPECT_FALSE(association->upperLayer->connection) << peer.name;
    EXPECT_GOOD(ASC_sendAbort(association.get())) << peer.name;
    association.reset();
    // AA-1 sends the A-ABORT of a service user (PS3.8 9.3.8).
    EXPECT_EQ(receiveRaw(socket), hex("07 00 00000004 00000000")) << peer.name;
  }
}

TEST_F(HostilePeer, OfAnotherProtocolVersionIsRejected) {
  const LoopbackAcceptor acceptor;
  const Socket socket = connectRaw(acceptor.port());
  sendRaw(socket, wire::associate(1, wire::proposal(1), 2));
  std::unique_ptr<AscAssociation> association;
  EXPECT_EQ(acceptor.await(association), DulCondUnsupportedPeerProtocol);
  association.reset();
  // An A-ASSOCIATE-RJ whose last three bytes are result 1, permanent, source 2, the service
  // provider, and reason 2, protocol version not supported. The application did nothing to send
  // it.
  EXPECT_EQ(receiveRaw(socket), hex("03 00 00000004 00010202"));
}

TEST_F(HostilePeer, CannotHoldOpenARejectedAssociation) {
  // Rejected for its protocol version, or by the application; either way AE-8 starts ARTIM.
  const std::pair<std::string_view, int> cases[] = {{"version", 2}, {"application", 1}};
  const LoopbackAcceptor acceptor(1);
  for (const auto& [name, version] : cases) {
    Socket socket = connectRaw(acceptor.port());
    sendRaw(socket, wire::associate(1, wire::proposal(1) + wire::userInfo(), version));
    std::unique_ptr<AscAssociation> association;
    // Only the case with version 1 gets here, and the application refuses it. With version 2 the
    // wait itself has failed and the rejection is already out.
    if (acceptor.await(association).good()) {
      const AscRejectParameters refusal{AscRejectResult::permanent, AscRejectSource::serviceUser,
                                        AscRejectReason::userNoReason};
      EXPECT_GOOD(ASC_refuseAssociation(association.get(), refusal));
    }
    // A peer that sends a PDU every 200 ms would hold open a wait that started afresh with each.
    std::atomic<bool> stop = false;
    std::jthread trickle([&] {
      // 150 rounds of 200 ms last about 30 seconds, well beyond the 10 that are allowed below, so
      // a wait that starts afresh with each PDU cannot pass by outlasting the peer. MSG_NOSIGNAL
      // keeps the send from raising a signal once our side has closed.
      for (int i = 0; i < 150 && !stop; ++i) {
        ::send(socket.descriptor(), wire::releaseRequest().data(), wire::releaseRequest().size(),
               MSG_NOSIGNAL);
        std::this_thread::sleep_for(200ms);
      }
    });
    // The last argument is the way out when the call does not return in time: it stops the peer,
    // so that the test can fail and need not hang.
    EXPECT_GOOD(returnsWithin(
        10s, [&] { return ASC_sendAbort(association.get()); }, [&] { stop = true; }))
        << name;
    // Without this the thread would go on to the end of its rounds, and each case would wait for
    // it.
    stop = true;
  }
}

TEST_F(HostilePeer, NeverPassesForAnAcceptance) {
  // The damaged answer holds an item that claims 0xffff bytes although nothing follows it. As with
  // the requests, 4 GB must be refused from the header alone.
  const Misbehaviour cases[] = {
      {"close", "", true, DulCondPeerAborted},
      {"abort", wire::abortPdu(), false, DulCondPeerAborted},
      {"data", wire::dataPdu(Fragment::data, ""), false, DulCondUnexpectedPdu},
      {"release", wire::releaseRequest(), false, DulCondUnexpectedPdu},
      {"request", wire::request(), false, DulCondUnexpectedPdu},
      {"damaged", wire::associate(2, hex("21 00 ffff")), false, DulCondIllegalPdu},
      {"4 GB acceptance", hex("02 00 ffffffff"), false, DulCondIllegalPduLength},
  };
  int32_t port = 0;
  Socket listener;
  // Listening starts before any requestor connects, so the server thread may be slow to accept
  // without the connection being refused. Port 0 lets the system choose a free one.
  ASSERT_GOOD(listenOnPort(port, listener));
  for (const Misbehaviour& peer : cases) {
    const std::jthread server([&] {
      Socket socket;
      Ipv4Address address;
      ASSERT_GOOD(acceptConnection(listener.descriptor(), socket, address));
      play(socket, peer);
      // Keeps the connection open until the requestor closes it, so that the cases without a close
      // are judged by their bytes.
      receiveRaw(socket);
    });
    // Declared after the server thread and therefore destroyed first. What it still holds is
    // closed before the thread is joined.
    LoopbackRequestor requestor(static_cast<uint16_t>(port));
    EXPECT_EQ(requestor.request({wire::kVerification}), peer.expected) << peer.name;
    // A failed request must leave no upper layer behind that could be taken for an established
    // association.
    EXPECT_EQ(requestor.association->upperLayer, nullptr);
  }
}

TEST_F(HostilePeer, ThatNeverAnswersARequestIsAbortedAtTheTimeOut) {
  int32_t port = 0;
  Socket listener;
  ASSERT_GOOD(listenOnPort(port, listener));
  // Both are written by the server thread, so they are declared before it, and received is read
  // only after the join.
  Socket peer;
  std::string received;
  std::jthread server([&] {
    Ipv4Address address;
    ASSERT_GOOD(acceptConnection(listener.descriptor(), peer, address));
    received = receiveRaw(peer);
  });
  LoopbackRequestor requestor(static_cast<uint16_t>(port), kDefaultMaxPdu, 1);
  // The time-out is 1 second and the bound 20. If the request hangs, shutting the peer's socket
  // down ends it.
  const StatusCondition outcome = returnsWithin(
      20s, [&] { return requestor.request({wire::kVerification}); },
      [&] { ::shutdown(peer.descriptor(), SHUT_RDWR); });
  // The thread ends when its read reaches the end of the stream, so the join also depends on the
  // requestor having closed its side.
  server.join();
  EXPECT_EQ(outcome, DulCondReadTimeout);
  EXPECT_EQ(requestor.association->upperLayer, nullptr);
  // Type 1 is the A-ASSOCIATE-RQ. The request must come first and an abort last, which shows that
  // the peer was told before the connection was dropped.
  EXPECT_TRUE(received.starts_with('\x01')) << received.size();
  EXPECT_TRUE(received.ends_with(wire::abortPdu())) << received.size();
}

TEST_F(HostilePeer, ThatStopsReadingEndsTheSendAtTheTimeOut) {
  const LoopbackAcceptor acceptor(1);
  std::unique_ptr<AscAssociation> association;
  Socket socket = establish(acceptor, association);
  // With little room at the receiver and an image much larger than the socket buffers, the send
  // soon finds that it can write nothing more. A small data set would vanish into the buffers and
  // the send would succeed.
  constexpr int kSmallBuffer = 4096;
  ::setsockopt(socket.descriptor(), SOL_SOCKET, SO_RCVBUF, &kSmallBuffer, sizeof kSmallBuffer);

  DimseMessage request = storeRequest();
  const auto image = makeImage(4096);
  const StatusCondition outcome = returnsWithin(
      20s,
      [&] {
        return DIMSE_sendMessageWithDataset(association.get(), 1, request, nullptr, image.get());
      },
      [&] { socket = Socket(); });
  EXPECT_EQ(outcome, DimseCondSendFailed);
  EXPECT_THAT(outcome.text(), HasSubstr("DUL network write timeout: the peer took nothing for 1 "
                                        "seconds in routine: writeDataPDU; connection closed"));
  // After a partly written PDU the stream cannot be continued, so the connection is dropped
  // together with the failure.
  EXPECT_EQ(association->upperLayer->connection, nullptr);
}

TEST_F(HostilePeer, NeverPassesForAMessage) {
  const std::string echo = wire::dataPdu(Fragment::lastCommand, wire::echoCommand());
  // In the wrapping PDV the length 0xfffffffc plus its own 4-byte field makes exactly 2^32, which
  // is 0 in 32 bits. A check that adds before it compares would take it to fit.
  const Misbehaviour cases[] = {
      {"silence", "", false, DimseCondNoDataAvailable},
      {"header, then silence", echo.substr(0, 6), false, DimseCondReceiveFailed},
      {"half an abort, then silence", wire::abortPdu().substr(0, 8), false, DimseCondReceiveFailed},
      {"half a PDU", echo.substr(0, 20), true, DimseCondReceiveFailed},
      {"wrapping PDV", wire::pdu(4, hex("fffffffc 0103")), false, DimseCondReceiveFailed},
      {"second request", wire::request(), false, DimseCondReceiveFailed},
      {"close", "", true, DulCondPeerAborted},
  };
  const LoopbackAcceptor acceptor(1);
  for (const Misbehaviour& peer : cases) {
    std::unique_ptr<AscAssociation> association;
    const Socket socket = establish(acceptor, association);
    play(socket, peer);
    // The receive does not block, so it could run before the bytes or the close arrive and report
    // that no data is available. That is the right answer for silence alone, which is why the
    // silent case does not wait here.
    if (!peer.bytes.empty() || peer.closes) {
      ASSERT_TRUE(ASC_hasPendingData(association.get(), 10));
    }
    uint8_t contextID = 0;
    DimseMessage message;
    EXPECT_EQ(receiveCommand(association.get(), DimseNonBlocking, 0, contextID, message),
              peer.expected)
        << peer.name;
  }
}

TEST_F(HostilePeer, CannotKeepAnAbortSpinning) {
  const LoopbackAcceptor acceptor(1);
  std::unique_ptr<AscAssociation> association;
  Socket socket = establish(acceptor, association);
  char unread[512];
  // Takes the acceptance out of the socket. Closing with unread data would reset the connection,
  // and this test needs an orderly end of the stream.
  ASSERT_GT(::recv(socket.descriptor(), unread, sizeof unread, 0), 0);
  // Announces a body of 0x7fffffff bytes, and then the peer closes without sending any of it.
  // Dropping the rest of this PDU has to stop at the end of the stream, as each further read would
  // give 0 bytes and never reach the announced length.
  sendRaw(socket, hex("04 00 7fffffff"));
  socket = Socket();
  EXPECT_EQ(receiveNext(association.get()).outcome, DimseCondReceiveFailed);
  EXPECT_GOOD(ASC_sendAbort(association.get()));
}

/// What we sent after the A-ASSOCIATE-AC, up to our close.
std::string afterAcceptance(const Socket& socket) {
  const std::string bytes = receiveRaw(socket);
  // Too short to hold a PDU header. The bytes are returned as they are, so that the comparison in
  // the test shows them.
  if (bytes.size() < 6) return bytes;
  size_t length = 0;
  for (const char byte : std::string_view(bytes).substr(2, 4)) {
    // The length is big endian. The cast matters where char is signed: a byte such as 0xb8 would
    // otherwise be extended with ones and spoil the bytes above it.
    length = length << 8 | static_cast<uint8_t>(byte);
  }
  // Skips the 6-byte header and the body, so a length of 184 drops 190 bytes. The minimum guards
  // against an acceptance that was cut short, for which substr would throw.
  return bytes.substr(std::min(bytes.size(), 6 + length));
}

TEST_F(HostilePeer, DrawsOneAbortForOneBadPdu) {
  // A request on an established association gets the provider's A-ABORT at once (AA-8); a P-DATA-TF
  // beyond our limit, a PDU of a type that PS3.8 9.3 does not have, or a release request too long
  // to be one, fails the read, and the application's abort answers it. Each body is then dropped
  // unread, even one that never ends, and the time-out bounds the wait for the close.
  struct Case {
    std::string_view name;
    std::string bytes;
    // Whether the peer goes on sending the body while it is being aborted.
    bool streams;
    std::string abort;
  };
  // Only the request is answered by the provider itself, with source 2 and reason 2, unexpected
  // PDU. The others get the abort of a service user, whose last bytes are all zero. A real release
  // request has a body of 4 bytes, not 200.
  const Case cases[] = {
      {"request", wire::request(), false, hex("07 00 00000004 00000202")},
      {"4 GB data", hex("04 00 ffffffff") + std::string(1000, 'x'), true,
       hex("07 00 00000004 00000000")},
      {"unknown type", hex("09 00 0000000c") + std::string(12, 'A'), false,
       hex("07 00 00000004 00000000")},
      {"long release request", wire::pdu(5, std::string(200, 'A')), false,
       hex("07 00 00000004 00000000")},
  };
  const LoopbackAcceptor acceptor(1);
  for (const Case& peer : cases) {
    std::unique_ptr<AscAssociation> association;
    Socket socket = establish(acceptor, association);
    sendRaw(socket, peer.bytes);
    ASSERT_TRUE(ASC_hasPendingData(association.get(), 10));
    EXPECT_EQ(receiveNext(association.get()).outcome, DimseCondReceiveFailed) << peer.name;

    std::atomic<bool> stop = false;
    std::jthread body([&] {
      const std::string piece(65536, 'x');
      // 1500 rounds of 10 ms last at least 15 seconds, longer than the bound of 10 below, so the
      // stream does not run dry in time to rescue a slow abort. MSG_DONTWAIT keeps the thread out
      // of a blocked send, where it could not see stop.
      for (int i = 0; peer.streams && i < 1500 && !stop; ++i) {
        ::send(socket.descriptor(), piece.data(), piece.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        std::this_thread::sleep_for(10ms);
      }
    });
    // In the request case an abort has already gone out during the receive, so this call must
    // succeed without sending another.
    EXPECT_GOOD(returnsWithin(
        10s, [&] { return ASC_sendAbort(association.get()); },
        [&] { ::shutdown(socket.descriptor(), SHUT_RDWR); }))
        << peer.name;
    stop = true;
    // Ends our side before the socket is read, because afterAcceptance reads until the close.
    association.reset();
    EXPECT_EQ(afterAcceptance(socket), peer.abort) << peer.name;
  }
}

TEST_F(HostilePeer, ThatHoldsTheConnectionIsClosedWhenArtimExpires) {
  // Sta13 after our abort or after our answer to its release; the timed read that ends with ARTIM
  // is event 17, which closes (PS3.8 table 9-10, AA-2), also while it drops a PDU that the peer
  // leaves unfinished.
  const std::pair<std::string, std::string> cases[] = {
      {wire::request(), hex("07 00 00000004 00000202")},
      {wire::releaseRequest(), wire::releaseResponse()},
      {wire::releaseRequest() + hex("04 00 00000064") + "xx", wire::releaseResponse()},
  };
  const LoopbackAcceptor acceptor(1);
  for (const auto& [bytes, answer] : cases) {
    std::unique_ptr<AscAssociation> association;
    Socket socket = establish(acceptor, association);
    sendRaw(socket, bytes);
    ASSERT_TRUE(ASC_hasPendingData(association.get(), 10));
    // The release cases are confirmed here, while the second request has already been answered
    // with an abort. Both ways lead to Sta13, in which only the close of the connection is
    // awaited.
    if (receiveNext(association.get()).outcome == DulCondPeerRequestedRelease) {
      EXPECT_GOOD(ASC_confirmRelease(association.get()));
    }
    DulAssociation* upperLayer = association->upperLayer.get();
    ASSERT_EQ(upperLayer->state, DulState::sta13);
    // The peer keeps its socket open, so the call can return only because the timer ends. It
    // reports an abort by the peer, goes back to Sta1 and gives up the connection.
    EXPECT_EQ(
        returnsWithin(
            10s,
            [&] { return DUL_ReceivePDVs(upperLayer, DulBlockMode::timed, kAssociationTimeout); },
            [&] { ::shutdown(socket.descriptor(), SHUT_RDWR); }),
        DulCondPeerAborted);
    EXPECT_EQ(upperLayer->state, DulState::sta1);
    ASSERT_EQ(upperLayer->connection, nullptr);
    // The peer sees the close while we still hold the association.
    EXPECT_EQ(afterAcceptance(socket), answer);
  }
}

TEST_F(HostilePeer, ThatVanishesFailsTheSendWithoutASignal) {
  const LoopbackAcceptor acceptor;
  std::unique_ptr<AscAssociation> association;
  // The returned socket is not kept, so the peer is gone as soon as this line ends.
  establish(acceptor, association);
  DimseMessage request = storeRequest();
  // The first write after a peer has closed can still succeed locally, so the image must be large
  // enough to need more of them. One of those would raise SIGPIPE, and with its default action
  // that would end the whole test program.
  const StatusCondition outcome =
      DIMSE_sendMessageWithDataset(association.get(), 1, request, nullptr, makeImage(1024).get());
  EXPECT_EQ(outcome, DimseCondSendFailed);
  EXPECT_THAT(outcome.text(), HasSubstr("occurred in routine: writeDataPDU"));
}

/// Stands for a secure connection, whose handshake waits for the peer.
struct GreetingLayer : DcmTransportLayer {
  struct Connection : DcmPlainSocketConnection {
    using DcmPlainSocketConnection::DcmPlainSocketConnection;
    // Waits for one byte from the peer, as a handshake waits for its first message.
    TransportStatus acceptHandshake() override {
      std::byte greeting{};
      return readBytes({&greeting, 1}) == 1 ? TransportStatus::success : TransportStatus::tlsError;
    }
  };
  // Ignores the secure flag, so the acceptor gets this connection without having to be set up for
  // TLS.
  std::unique_ptr<DcmSocketConnection> openConnection(int32_t socket, bool /*secure*/) override {
    return std::make_unique<Connection>(socket);
  }
};

TEST_F(HostilePeer, CannotStallTheHandshake) {
  const LoopbackAcceptor acceptor(1);
  ASSERT_GOOD(ASC_installTransportLayer(acceptor.network(), std::make_unique<GreetingLayer>()));
  // Connects and sends nothing, so the handshake has no byte to read. The second in the expected
  // text is the acceptor's own time-out, which must hold for the handshake too and not only for
  // the PDUs after it.
  const Socket socket = connectRaw(acceptor.port());
  std::unique_ptr<AscAssociation> association;
  EXPECT_EQ(textIn(acceptor.await(association)),
            "DUL network read timeout: the TLS handshake did not end within 1 seconds");
}

}  // namespace
}  // namespace zolpren::test
