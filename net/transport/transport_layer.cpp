/*
 * Gives each socket a plain connection object, and answers a request for a secure one with null
 * before touching the socket.
 */
#include "net/transport/transport_layer.h"

#include "net/transport/plain_socket_connection.h"

namespace zolpren {

std::unique_ptr<DcmSocketConnection> DcmTransportLayer::openConnection(int32_t socket,
                                                                       bool useSecureLayer) {
  if (useSecureLayer) return nullptr;
  return std::make_unique<DcmPlainSocketConnection>(socket);
}

}  // namespace zolpren
