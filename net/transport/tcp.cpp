/*
 * Opens IPv4 TCP sockets as a listener or as a requestor, and tunes them for use by a connection.
 * Each opening function works on a local `Socket` or descriptor and hands it to the caller's
 * variable only on success, so a failed call leaves that variable as it was. Errors travel through
 * `errno`: `tcpInitError` turns its current value into a status, so it has to run before another
 * system call can overwrite the reason. Tuning is a separate step on a socket that is already
 * open, and reads the environment again for each socket.
 */
#include "net/transport/tcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "net/conditions.h"
#include "support/console/console.h"
#include "support/platform/system_error.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

constexpr int kListenBacklog = 50;
constexpr int kDefaultBufferLength = 32768;
constexpr std::string_view kAcceptorPrefix = "DUL";
constexpr std::string_view kRequestorPrefix = "DULFSM";

/// An address and port in the shape that the socket calls take.
struct Endpoint {
  // The port is converted to network byte order, but the address is copied as it stands because
  // `Ipv4Address` already holds that order.
  explicit Endpoint(Ipv4Address address = {}, uint16_t port = 0) {
    fields.sin_family = AF_INET;
    fields.sin_addr.s_addr = address.value;
    fields.sin_port = htons(port);
  }
  sockaddr* generic() { return reinterpret_cast<sockaddr*>(&fields); }
  Ipv4Address address() const { return {fields.sin_addr.s_addr}; }

  sockaddr_in fields{};
  // The system reads this as the room available and overwrites it with the length of the address
  // it stored.
  socklen_t size = sizeof fields;
};

StatusCondition callFailed(std::string_view call, int32_t socket) {
  return tcpInitError(concat(", ", call, " failed on socket ", socket));
}

Socket newTcpSocket() { return Socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)); }

bool setOption(int32_t socket, int level, int option, const auto& value) {
  return ::setsockopt(socket, level, option, &value, sizeof value) == 0;
}

// With both fields zero, close returns at once and the system still tries to deliver what is
// queued.
bool disableLingering(int32_t socket) { return setOption(socket, SOL_SOCKET, SO_LINGER, linger{}); }

// Lets a listener bind its port again while old connections on it are still in TIME_WAIT.
bool allowAddressReuse(int32_t socket) { return setOption(socket, SOL_SOCKET, SO_REUSEADDR, 1); }

// An unset variable gives `fallback` silently; one that cannot be parsed gives it after a warning.
int numberFromEnvironment(const char* variable, int fallback, std::string_view prefix) {
  const char* text = std::getenv(variable);
  if (!text) return fallback;
  if (const auto number = parseLeadingInteger<int>(text)) return *number;
  printErrorLine(prefix, ": cannot parse environment variable ", variable, '=', text);
  return fallback;
}

// The results of setting the sizes are not looked at, so a refused size does not make the
// configuration fail.
void applyBufferLength(int32_t socket, std::string_view prefix) {
  const int length = numberFromEnvironment("TCP_BUFFER_LENGTH", kDefaultBufferLength, prefix);
  setOption(socket, SOL_SOCKET, SO_SNDBUF, length);
  setOption(socket, SOL_SOCKET, SO_RCVBUF, length);
}

// Unset counts as 1, which sends small packets without delay. With TCP_NODELAY=0 the option is not
// touched, and the system's default of gathering small writes stays.
StatusCondition applyNoDelay(int32_t socket, std::string_view prefix) {
  const int noDelay = numberFromEnvironment("TCP_NODELAY", 1, prefix);
  if (noDelay != 0 && !setOption(socket, IPPROTO_TCP, TCP_NODELAY, noDelay)) return tcpInitError();
  return StatusNormal;
}

std::optional<Ipv4Address> resolveHost(const PlainString& host) {
  addrinfo hints{};
  // Only IPv4 results are asked for, which is why the address can be copied into a `sockaddr_in`
  // below. Of several results the first is used.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* first = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &first) != 0) return std::nullopt;
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> results(first, &::freeaddrinfo);

  Endpoint endpoint;
  std::memcpy(&endpoint.fields, first->ai_addr, sizeof endpoint.fields);
  return endpoint.address();
}

bool setBlocking(int32_t socket, bool blocking) {
  const int flags = ::fcntl(socket, F_GETFL);
  if (flags < 0) return false;
  return ::fcntl(socket, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

// Finishes a connect that returned EINPROGRESS. A negative time becomes INT32_MAX seconds, about
// 68 years, because `Deadline` would take it as already past.
StatusCondition awaitConnect(int32_t socket, int32_t seconds) {
  pollfd watched{socket, POLLOUT, 0};
  if (!waitForSockets({&watched, 1}, Deadline(seconds < 0 ? INT32_MAX : seconds))) {
    // A poll that runs out of time sets no error, so the reason is supplied here for
    // `tcpInitError`.
    errno = ETIMEDOUT;
    return tcpInitError(" (Timeout)");
  }
  // A refused socket is writable too.
  int error = 0;
  socklen_t size = sizeof error;
  if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return tcpInitError();
  // SO_ERROR delivers the outcome as a value, while `tcpInitError` reads `errno`.
  errno = error;
  return error == 0 ? StatusNormal : tcpInitError();
}

}  // namespace

PlainString Ipv4Address::dottedText() const {
  std::array<char, INET_ADDRSTRLEN> text{};
  return ::inet_ntop(AF_INET, &value, text.data(), text.size());
}

std::optional<PlainString> Ipv4Address::hostName() const {
  Endpoint endpoint(*this);
  std::array<char, NI_MAXHOST> name{};
  // Without NI_NAMEREQD an address that has no name would come back as its digits and pass for a
  // host name.
  const int error = ::getnameinfo(endpoint.generic(), endpoint.size, name.data(), name.size(),
                                  nullptr, 0, NI_NAMEREQD);
  if (error != 0) return std::nullopt;
  return name.data();
}

PlainString localHostName() {
  std::array<char, HOST_NAME_MAX + 1> name{};
  if (::gethostname(name.data(), name.size()) != 0) return "localhost";
  return {name.data(), name.size()};
}

StatusCondition tcpInitError(std::string_view suffix) {
  return withDetail(DulCondTcpInitError, concat(systemErrorText(), suffix));
}

StatusCondition listenOnPort(int32_t& port, Socket& listener) {
  // The cast below would otherwise wrap: 70000 would become port 4464.
  if (!std::in_range<uint16_t>(port)) {
    errno = EINVAL;
    return tcpInitError();
  }
  Socket socket = newTcpSocket();
  const int32_t handle = socket.descriptor();
  Endpoint local({INADDR_ANY}, static_cast<uint16_t>(port));
  // The chain stops at the first failure, so `errno` still belongs to the call that failed. The
  // address is read back after bind because only then is the port known when 0 was asked for.
  const bool listening = socket.isOpen() && allowAddressReuse(handle) &&
                         ::bind(handle, local.generic(), local.size) == 0 &&
                         ::getsockname(handle, local.generic(), &local.size) == 0 &&
                         disableLingering(handle) && ::listen(handle, kListenBacklog) == 0;
  if (!listening) return tcpInitError();
  port = ntohs(local.fields.sin_port);
  listener = std::move(socket);
  return StatusNormal;
}

StatusCondition acceptConnection(int32_t listener, Socket& connection, Ipv4Address& peer) {
  Endpoint remote;
  // SOCK_CLOEXEC marks the descriptor as it is created, so no program started by another thread at
  // that moment can inherit it.
  const int accepted = retryOnInterrupt(
      [&] { return ::accept4(listener, remote.generic(), &remote.size, SOCK_CLOEXEC); });
  if (accepted < 0) return callFailed("accept", listener);
  connection = Socket(accepted);
  peer = remote.address();
  return StatusNormal;
}

StatusCondition findPeerAddress(int32_t socket, Ipv4Address& peer) {
  Endpoint remote;
  if (::getpeername(socket, remote.generic(), &remote.size) != 0) {
    return callFailed("getsockname", socket);
  }
  peer = remote.address();
  return StatusNormal;
}

// The steps are to make the socket, look up the host, connect without blocking, wait for the
// outcome and make the socket blocking again. A connect that succeeds at once skips the wait.
StatusCondition connectToHost(const PlainString& host, uint16_t port, int32_t seconds,
                              Socket& connection) {
  Socket socket = newTcpSocket();
  if (!socket.isOpen()) return tcpInitError();
  const auto address = resolveHost(host);
  if (!address) return withDetail(DulCondUnknownHost, host);

  // Even without a time limit the socket does not block, so that a signal cannot end the attempt.
  const int32_t handle = socket.descriptor();
  Endpoint remote(*address, port);
  if (!setBlocking(handle, /*blocking=*/false)) return tcpInitError();
  if (::connect(handle, remote.generic(), remote.size) != 0) {
    // EINPROGRESS only says that the attempt is under way; any other error is final.
    if (errno != EINPROGRESS) return tcpInitError();
    RETURN_IF_BAD(awaitConnect(handle, seconds));
  }
  // A connection without a read deadline or write time-out relies on blocking calls; on a
  // non-blocking socket its receive would give EAGAIN as soon as no data was waiting.
  if (!setBlocking(handle, /*blocking=*/true)) return tcpInitError();
  connection = std::move(socket);
  return StatusNormal;
}

// Takes a bare descriptor and does not close it on failure, so the caller still has to.
StatusCondition configureAcceptedSocket(int32_t socket) {
  if (!disableLingering(socket)) return callFailed("setsockopt", socket);
  if (!allowAddressReuse(socket)) return tcpInitError();
  // A socket that was handed over arrives inheritable.
  if (::fcntl(socket, F_SETFD, FD_CLOEXEC) != 0) return tcpInitError();
  DUL_applyBufferLength(socket);
  return applyNoDelay(socket, kAcceptorPrefix);
}

StatusCondition configureConnectedSocket(int32_t socket) {
  if (!disableLingering(socket)) return tcpInitError();
  readBufferLengthFromEnvironment(socket);
  return applyNoDelay(socket, kRequestorPrefix);
}

void DUL_applyBufferLength(int32_t socket) { applyBufferLength(socket, kAcceptorPrefix); }

void readBufferLengthFromEnvironment(int32_t socket) {
  applyBufferLength(socket, kRequestorPrefix);
}

}  // namespace zolpren
