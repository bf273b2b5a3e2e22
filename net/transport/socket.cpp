/*
 * Waits for sockets with poll and shuts them down, measuring each wait against a fixed end so that
 * interruptions do not stretch it.
 */
#include "net/transport/socket.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>

namespace zolpren {

void Socket::shutDown() {
  if (!isOpen()) return;
  ::shutdown(descriptor(), SHUT_WR);
  *this = Socket();
}

bool waitForSockets(std::span<pollfd> sockets, const Deadline& deadline) {
  while (true) {
    // A negative time would make poll wait for ever.
    const int wait = std::max(deadline.millisecondsLeft(), 0);
    const int ready = ::poll(sockets.data(), sockets.size(), wait);
    if (ready > 0) return std::ranges::any_of(sockets, isReady);
    // After a signal the loop goes round again with only the time that is left.
    if (ready < 0 && errno != EINTR) return false;
    if (ready == 0 && deadline.millisecondsLeft() <= 0) return false;
  }
}

bool waitUntilReadable(int32_t socket, int32_t seconds) {
  // Poll skips negative descriptors, so such a call would otherwise sit out the whole time.
  if (socket < 0 || seconds < 0) return false;
  pollfd watched{socket, POLLIN, 0};
  return waitForSockets({&watched, 1}, Deadline(seconds));
}

}  // namespace zolpren
