#pragma once

#include <cstdint>
#include <optional>

#include "net/transport/socket.h"
#include "support/base/status.h"

/// Making and tuning TCP sockets over IPv4. None is inherited by a program that we start. Unless
/// said otherwise a failure is `DulCondTcpInitError` with the system's reason.
namespace zolpren {

/// In network byte order.
struct Ipv4Address {
  uint32_t value = 0;

  PlainString dottedText() const;
  /// Asks the name service.
  std::optional<PlainString> hostName() const;
};

PlainString localHostName();

/// The failure for the current `errno`, with `suffix` behind the system's reason.
StatusCondition tcpInitError(std::string_view suffix = {});

/// Listens on every local address. Port 0 lets the system choose; `port` is then set to its choice.
StatusCondition listenOnPort(int32_t& port, Socket& listener);

StatusCondition acceptConnection(int32_t listener, Socket& connection, Ipv4Address& peer);
StatusCondition findPeerAddress(int32_t socket, Ipv4Address& peer);

/// Connects within `seconds`, or without limit when that is negative. A host that cannot be found
/// gives `DulCondUnknownHost`.
StatusCondition connectToHost(const PlainString& host, uint16_t port, int32_t seconds,
                              Socket& connection);

/// Both switch lingering off and apply TCP_BUFFER_LENGTH and TCP_NODELAY from the environment.
StatusCondition configureAcceptedSocket(int32_t socket);
StatusCondition configureConnectedSocket(int32_t socket);

/// Set both buffer sizes to TCP_BUFFER_LENGTH, by default 32768. The first is for an accepted
/// socket, the second for a connected one; they differ only in the prefix of their warning.
void DUL_applyBufferLength(int32_t socket);
void readBufferLengthFromEnvironment(int32_t socket);

}  // namespace zolpren
