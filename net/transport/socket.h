#pragma once

#include <poll.h>

#include <cstdint>
#include <span>

#include "net/transport/deadline.h"
#include "support/platform/file.h"

namespace zolpren {

inline constexpr int32_t kNoSocket = -1;

/// An owned socket.
class Socket : public File {
 public:
  using File::File;

  /// Tells the peer that nothing more will be sent, and closes the socket.
  void shutDown();
};

/// Waits until one of the sockets is ready; false at the deadline or on failure. A signal does not
/// end the wait, and entries of `kNoSocket` are passed over.
bool waitForSockets(std::span<pollfd> sockets, const Deadline& deadline);

/// A closed or broken connection counts as ready, because the next call on it will not block.
constexpr bool isReady(const pollfd& socket) {
  return (socket.revents & (socket.events | POLLHUP | POLLERR)) != 0;
}

/// False at once for `kNoSocket` or a negative time.
bool waitUntilReadable(int32_t socket, int32_t seconds);

}  // namespace zolpren
