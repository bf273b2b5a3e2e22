/*
 * Gives an association its connection, by calling out or by accepting, and takes it away again.
 * Both ways obtain a socket, hand it to the network's transport layer to be wrapped, and finish
 * with a handshake bounded by the association's time-out. Accepting has two shortcuts: a socket
 * inherited from another process replaces the wait, and a process that delegates its connections
 * passes the socket on before doing any work on it. The network must have been initialised or
 * given a transport layer first, or no socket can be wrapped.
 */
#include "net/dul/transport_connection.h"

#include <cerrno>
#include <utility>

#include "net/conditions.h"
#include "net/dul/hand_over.h"
#include "net/options.h"
#include "net/transport/tcp.h"
#include "support/text/characters.h"
#include "support/text/format.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

/// How often an endless wait for a connection looks after the children.
constexpr int32_t kAcceptPollSeconds = 5;

StatusCondition attachConnection(const DulNetwork& network, Socket socket, bool secure,
                                 DulAssociation& association) {
  // This also empties `association.connection`, so the null test below catches a network without a
  // transport layer as well as a layer that yields no connection.
  dropTransportConnection(association);
  if (network.transportLayer) {
    association.connection = network.transportLayer->openConnection(socket.descriptor(), secure);
  }
  if (!association.connection) {
    socket.shutDown();
    // No system call need have failed here, so errno gets a value of its own, after shutDown(),
    // which might overwrite it.
    errno = EPROTONOSUPPORT;
    return tcpInitError();
  }
  // The connection uses the descriptor from here on, so `socket` must give it up rather than close
  // it on return.
  socket.release();
  return StatusNormal;
}

/// A silent peer, or one that stops reading, holds the handshake up no longer than it would hold up
/// a read or a write, and fails it as it would fail them.
StatusCondition shakeHands(DulAssociation& association,
                           TransportStatus (DcmSocketConnection::*handshake)()) {
  DcmSocketConnection& connection = *association.connection;
  connection.setReadDeadline(Deadline(association.readTimeout));
  connection.setWriteTimeout(association.readTimeout);
  const TransportStatus status = (connection.*handshake)();
  // Both flags are read before the limits are lifted, so that lifting them cannot affect the
  // answer.
  const bool readLate = connection.missedReadDeadline();
  const bool writeLate = connection.missedWriteTimeout();
  // Lifted after failure too, or later reads would still be held to the handshake's deadline.
  connection.setReadDeadline(std::nullopt);
  connection.setWriteTimeout(std::nullopt);
  if (status == TransportStatus::success) return StatusNormal;
  if (readLate || writeLate) {
    return withDetail(
        writeLate ? DulCondWriteTimeout : DulCondReadTimeout,
        concat("the TLS handshake did not end within ", association.readTimeout, " seconds"));
  }
  return withDetail(DulCondTlsError, connection.statusText(status));
}

StatusCondition takeNextSocket(const DulNetwork& network, DulBlockMode mode, int32_t timeout,
                               Socket& socket, Ipv4Address& peer) {
  if (const int32_t external = dulExternalSocket.get(); external > 0) {
    // An inherited socket serves one call, whatever the mode. Clearing it first, even if the
    // address lookup then fails, keeps the next call from using the same descriptor again.
    dulExternalSocket.set(kNoSocket);
    socket = Socket(external);
    return findPeerAddress(external, peer);
  }
  if (mode == DulBlockMode::timed) {
    if (!waitForConnection(network, timeout)) return DulCondNoAssociationRequest;
  } else {
    // Waiting in slices lets each round collect finished children. Without an open listener the
    // loop is skipped.
    while (network.listener.isOpen() && !waitForConnection(network, kAcceptPollSeconds)) {
    }
  }
  return acceptConnection(network.listener.descriptor(), socket, peer);
}

// Falls back to the dotted address when lookups are off or find no name. Without
// `kFullDomainName`, "scanner.example.org" becomes "scanner".
PlainString nameOfPeer(const DulNetwork& network, Ipv4Address peer) {
  const auto hostName = dulSkipHostLookup.get() ? std::nullopt : peer.hostName();
  if (!hostName) return peer.dottedText();
  const bool withDomain = (network.options & kFullDomainName) != 0;
  const PlainString name = withDomain ? *hostName : hostName->substr(0, hostName->find('.'));
  return name.substr(0, kLongestAddress);
}

}  // namespace

StatusCondition initializeNetworkTCP(DulNetwork& network, int32_t port) {
  if (network.accepts() && dulExternalSocket.get() < 0 && !DUL_isForkedChild()) {
    RETURN_IF_BAD(listenOnPort(port, network.listener));
    // Set only once listening has succeeded, so after a failure it keeps its former value,
    // initially -1.
    network.port = port;
  }
  network.ownedTransportLayer = std::make_unique<DcmTransportLayer>();
  network.transportLayer = network.ownedTransportLayer.get();
  return StatusNormal;
}

StatusCondition openTCPConnection(const DulNetwork& network, const DulServiceParameters& parameters,
                                  DulAssociation& association) {
  const PlainString& address = parameters.calledPresentationAddress;
  std::string_view rest = address;
  const PlainString host = takeField(rest, ':');
  // "archive:11112" splits into "archive" and 11112. A port of 70000 does not fit 16 bits and is
  // refused. The length limit covers the whole text, port included.
  const auto port = parseLeadingInteger<uint16_t>(rest);
  if (host.empty() || !port || address.length() > kLongestAddress) {
    return withDetail(DulCondIllegalServiceParameter, address);
  }

  Socket socket;
  RETURN_IF_BAD(connectToHost(host, *port, dulConnectTimeout.get(), socket));
  RETURN_IF_BAD(
      attachConnection(network, std::move(socket), parameters.useSecureLayer, association));
  RETURN_IF_BAD(configureConnectedSocket(association.connection->socket()));
  // Set before the handshake, so that the connection already knows the host while it runs.
  association.connection->setPeerHost(host);
  return shakeHands(association, &DcmSocketConnection::connectHandshake);
}

StatusCondition receiveTransportConnection(const DulNetwork& network, DulBlockMode mode,
                                           int32_t timeout, DulServiceParameters& parameters,
                                           DulAssociation& association) {
  Socket socket;
  Ipv4Address peer;
  RETURN_IF_BAD(takeNextSocket(network, mode, timeout, socket, peer));
  // Handing over comes before the name lookup and the handshake, so a slow peer does not keep this
  // process from accepting the next one.
  if (handsOverConnections()) return handOverToChild(std::move(socket));

  RETURN_IF_BAD(configureAcceptedSocket(socket.descriptor()));
  association.remoteNode = nameOfPeer(network, peer);
  parameters.callingPresentationAddress = association.remoteNode;
  RETURN_IF_BAD(
      attachConnection(network, std::move(socket), parameters.useSecureLayer, association));
  return shakeHands(association, &DcmSocketConnection::acceptHandshake);
}

bool waitForConnection(const DulNetwork& network, int32_t seconds) {
  // Done before the wait, so even a call with 0 seconds collects children.
  collectServedChildren();
  return waitUntilReadable(network.listener.descriptor(), seconds);
}

// May be called without a connection. The counters restart so that a new connection's first header
// is not appended to a partly read one. PDVs already received and the protocol state are left
// alone.
void dropTransportConnection(DulAssociation& association) {
  if (association.connection) association.connection->closeConnection();
  association.connection.reset();
  association.input.headerBytesRead = 0;
  association.input.bodyBytesRead = 0;
}

}  // namespace zolpren
