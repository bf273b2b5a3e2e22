#pragma once

#include <cstdint>

#include "net/dul/records.h"
#include "support/base/status.h"

/// How an association gets and loses its connection. A failed system call gives
/// `DulCondTcpInitError`; a failed handshake gives `DulCondTlsError`, or `DulCondReadTimeout` or
/// `DulCondWriteTimeout` when the peer let the network's time-out pass, and leaves the connection
/// with the association.
namespace zolpren {

/// Installs the plain transport layer and, for an accepting network, listens on `port`; a process
/// that was handed its connection does not listen.
StatusCondition initializeNetworkTCP(DulNetwork& network, int32_t port);

/// Connects to the called presentation address. One that is not "host:port" with a port up to 65535
/// in at most 63 characters gives `DulCondIllegalServiceParameter`.
StatusCondition openTCPConnection(const DulNetwork& network, const DulServiceParameters& parameters,
                                  DulAssociation& association);

/// Accepts a connection and names the peer in both records. Gives `DulCondNoAssociationRequest`
/// when a timed wait ends, and `DulCondChildProcessStarted` when the connection was handed over.
StatusCondition receiveTransportConnection(const DulNetwork& network, DulBlockMode mode,
                                           int32_t timeout, DulServiceParameters& parameters,
                                           DulAssociation& association);

/// True when a connection waits to be accepted within `seconds`.
bool waitForConnection(const DulNetwork& network, int32_t seconds);

void dropTransportConnection(DulAssociation& association);

}  // namespace zolpren
