#pragma once

#include <cstdint>
#include <memory>

#include "net/transport/socket_connection.h"

namespace zolpren {

/// Makes the connection object for each socket of a network. This class makes plain connections;
/// a derived one may make secure ones too.
class DcmTransportLayer {
 public:
  DcmTransportLayer() = default;
  DcmTransportLayer(const DcmTransportLayer&) = delete;
  DcmTransportLayer& operator=(const DcmTransportLayer&) = delete;
  virtual ~DcmTransportLayer() = default;

  /// Wraps a socket that has just been connected or accepted. Null when this layer cannot provide
  /// the kind of connection asked for; the socket is then still the caller's to close.
  virtual std::unique_ptr<DcmSocketConnection> openConnection(int32_t socket, bool useSecureLayer);
};

}  // namespace zolpren
