#include "net/transport/socket_connection.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <limits>
#include <utility>
#include <vector>

#include "net/transport/socket.h"

namespace zolpren {
namespace {

using Connections = std::span<DcmSocketConnection*>;

/// Keeps the sum of two pieces within the 32-bit results.
constexpr size_t kLargestTransfer = std::numeric_limits<int32_t>::max() / 2;

iovec pieceOf(std::span<const std::byte> bytes) {
  return {const_cast<std::byte*>(bytes.data()), std::min(bytes.size(), kLargestTransfer)};
}

bool selectBySocket(Connections connections, int32_t seconds) {
  std::vector<pollfd> watched;
  for (const DcmSocketConnection* connection : connections) {
    watched.push_back({connection ? connection->socket() : kNoSocket, POLLIN, 0});
  }
  if (seconds < 0 || !waitForSockets(watched, Deadline(seconds))) return false;
  for (size_t i = 0; i < connections.size(); ++i) {
    if (!isReady(watched[i])) connections[i] = nullptr;
  }
  return true;
}

/// Only the first connection is waited for; the others are looked at.
bool anyHasData(Connections connections, int32_t seconds) {
  return std::ranges::any_of(connections, [&seconds](DcmSocketConnection* connection) {
    return connection && connection->isDataAvailable(std::exchange(seconds, 0));
  });
}

/// A secure connection may hold decrypted data while its socket is quiet, so each connection is
/// asked in turn, about once a second.
bool selectByAsking(Connections connections, int32_t seconds) {
  constexpr int64_t kPassesWithoutLimit = 65535;
  int64_t passes = int64_t{seconds} + 1;
  if (passes < 0) passes = kPassesWithoutLimit;
  for (int64_t pass = 0; pass < passes; ++pass) {
    if (anyHasData(connections, pass == 0 ? 0 : 1)) break;
  }

  bool found = false;
  for (DcmSocketConnection*& connection : connections) {
    if (connection && connection->isDataAvailable(0)) {
      found = true;
    } else {
      connection = nullptr;
    }
  }
  return found;
}

/// Waits until `socket` is ready for `events`. When `deadline` passes first, notes so in `missed`,
/// leaves errno at EAGAIN and returns false.
bool awaitSocket(int32_t socket, short events, const Deadline& deadline, bool& missed) {
  pollfd watched{socket, events, 0};
  if (waitForSockets({&watched, 1}, deadline)) return true;
  missed = true;
  errno = EAGAIN;
  return false;
}

/// What the socket holds that the peer has not yet taken: over TCP the bytes not yet acknowledged,
/// over a local socket those not yet read. -1 when the system cannot tell.
int64_t bytesNotYetTaken(int32_t socket) {
  int queued = 0;
  return ::ioctl(socket, SIOCOUTQ, &queued) == 0 ? queued : -1;
}

/// Waits until `socket` has room for more, for as long as the peer keeps taking bytes: once it has
/// taken nothing for `seconds`, notes so in `missed`, leaves errno at EAGAIN and returns false. The
/// system reports room only when much of what it holds has gone, which with small buffers or large
/// sends may take longer than the time-out while the peer takes bytes all along; so the queue is
/// looked at every little while, and each time it has shrunk the time-out starts again.
bool awaitRoom(int32_t socket, int32_t seconds, bool& missed) {
  constexpr std::chrono::milliseconds kGlance{250};
  pollfd watched{socket, POLLOUT, 0};
  Deadline deadline(seconds);
  int64_t queued = bytesNotYetTaken(socket);
  while (true) {
    const bool last = deadline.millisecondsLeft() <= kGlance.count();
    const Deadline until = last ? deadline : Deadline(0, Deadline::Clock::now() + kGlance);
    if (waitForSockets({&watched, 1}, until)) return true;
    const bool failed = until.millisecondsLeft() > 0;
    const int64_t left = bytesNotYetTaken(socket);
    const bool taken = left >= 0 && left < queued;
    queued = left;
    if (failed || (last && !taken)) {
      missed = true;
      errno = EAGAIN;
      return false;
    }
    if (taken) deadline = Deadline(seconds);
  }
}

}  // namespace

int32_t DcmSocketConnection::writeGathered(std::span<const std::byte> head,
                                           std::span<const std::byte> /*body*/) {
  return writeBytes(head);
}

PlainString DcmSocketConnection::statusText(TransportStatus code) const {
  switch (code) {
    case TransportStatus::success: return "no error";
    case TransportStatus::noSecureConnection: return "no secure connection in place";
    case TransportStatus::tlsError: return "TLS error";
    case TransportStatus::illegalCall: return "illegal call";
    case TransportStatus::unspecifiedError: return "unspecified error";
  }
  return "unknown error code";
}

void DcmSocketConnection::setReadDeadline(std::optional<Deadline> deadline) {
  readDeadline_ = deadline;
  missedReadDeadline_ = false;
}

int32_t DcmSocketConnection::receiveFromSocket(std::span<std::byte> buffer) {
  const size_t count = std::min(buffer.size(), kLargestTransfer);
  const int flags = readDeadline_ ? MSG_DONTWAIT : 0;
  while (true) {
    const ssize_t received = ::recv(socket_, buffer.data(), count, flags);
    if (received >= 0 || errno != EAGAIN || !readDeadline_) return static_cast<int32_t>(received);

    if (!awaitSocket(socket_, POLLIN, *readDeadline_, missedReadDeadline_)) return -1;
  }
}

void DcmSocketConnection::setWriteTimeout(std::optional<int32_t> seconds) {
  writeTimeout_ = seconds;
  missedWriteTimeout_ = false;
}

int32_t DcmSocketConnection::sendToSocket(std::span<const std::byte> bytes,
                                          std::span<const std::byte> more) {
  std::array pieces{pieceOf(bytes), pieceOf(more)};
  msghdr message{};
  message.msg_iov = pieces.data();
  message.msg_iovlen = bytes.size() > kLargestTransfer ? 1 : pieces.size();
  const int flags = MSG_NOSIGNAL | (writeTimeout_ ? MSG_DONTWAIT : 0);
  // A send returns once bytes have moved, so the next one starts a time-out of its own.
  while (true) {
    const ssize_t sent = ::sendmsg(socket_, &message, flags);
    if (sent >= 0 || errno != EAGAIN || !writeTimeout_) return static_cast<int32_t>(sent);

    if (!awaitRoom(socket_, *writeTimeout_, missedWriteTimeout_)) return -1;
  }
}

bool DcmSocketConnection::selectReadable(Connections connections, int32_t seconds) {
  const auto isPresent = [](const DcmSocketConnection* entry) { return entry != nullptr; };
  const auto isSecure = [](const DcmSocketConnection* entry) {
    return entry && !entry->isPlainConnection();
  };
  if (std::ranges::none_of(connections, isPresent)) return false;
  return std::ranges::any_of(connections, isSecure) ? selectByAsking(connections, seconds)
                                                    : selectBySocket(connections, seconds);
}

bool DcmSocketConnection::isSocketReadable(int32_t seconds) const {
  return waitUntilReadable(socket_, seconds);
}

void DcmSocketConnection::closeSocket() { Socket(std::exchange(socket_, kNoSocket)).shutDown(); }

}  // namespace zolpren
