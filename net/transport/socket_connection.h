#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string_view>

#include "net/transport/deadline.h"
#include "support/base/plain_string.h"

namespace zolpren {

/// The result of a handshake.
enum class TransportStatus : int32_t {
  success = 0,
  noSecureConnection = 1,
  tlsError = 2,
  illegalCall = 3,
  unspecifiedError = 4,
};

/// One open connection: the only way in which the upper layer reads and writes. It is used by one
/// thread at a time.
///
/// The destructor leaves the socket open; the owner calls `closeConnection` first, and nothing but
/// the destructor afterwards. A derived class moves its bytes with `receiveFromSocket` and
/// `sendToSocket`, which keep the read deadline and the write time-out and never raise SIGPIPE.
class DcmSocketConnection {
 public:
  explicit DcmSocketConnection(int32_t socket) : socket_(socket) {}
  DcmSocketConnection(const DcmSocketConnection&) = delete;
  DcmSocketConnection& operator=(const DcmSocketConnection&) = delete;
  virtual ~DcmSocketConnection() = default;

  /// One of the two is called once, before anything is read or written.
  virtual TransportStatus acceptHandshake() = 0;
  virtual TransportStatus connectHandshake() = 0;

  virtual TransportStatus renegotiateCiphers(std::optional<std::string_view> cipherSuites) = 0;

  /// Returns the number of bytes read, 0 when the peer has closed the connection, or -1 with
  /// `errno` set. A read that missed its deadline loses nothing and may be repeated.
  virtual int32_t readBytes(std::span<std::byte> buffer) = 0;

  /// Returns the number of bytes written, which may be fewer than given, or -1 with `errno` set.
  virtual int32_t writeBytes(std::span<const std::byte> bytes) = 0;

  /// Like `writeBytes` for a non-empty `head` followed by `body`. A connection that can send both
  /// at once saves a packet; the default writes the head alone.
  virtual int32_t writeGathered(std::span<const std::byte> head, std::span<const std::byte> body);

  virtual void closeConnection() = 0;

  /// The peer's certificate in DER form; both give 0 when there is none.
  virtual uint32_t peerCertificateLength() const = 0;
  virtual uint32_t copyPeerCertificate(std::span<std::byte> buffer) const = 0;

  /// True when data, or the end of the stream, is there within `seconds`; 0 only looks, and a
  /// negative time gives false. Data that the connection has already decrypted counts.
  virtual bool isDataAvailable(int32_t seconds) = 0;

  /// True when the state of the socket alone tells whether data is waiting.
  virtual bool isPlainConnection() const = 0;

  virtual void printParameters(std::ostream& out) const = 0;
  virtual PlainString statusText(TransportStatus code) const;

  int32_t socket() const { return socket_; }

  /// The host that a requestor called, by the name or address that its association gave; empty on
  /// the accepting side. A secure connection that verifies its peer wants the certificate to name
  /// it.
  void setPeerHost(std::string_view host) { peerHost_ = host; }
  const PlainString& peerHost() const { return peerHost_; }

  /// Bounds the reads and handshakes that follow; without a deadline they wait as long as it takes.
  void setReadDeadline(std::optional<Deadline> deadline);

  /// True when a read has run into the deadline that was set last.
  bool missedReadDeadline() const { return missedReadDeadline_; }

  /// Bounds the writes and handshakes that follow by the progress that they make: a send fails once
  /// the peer has taken nothing for `seconds`, however long the whole transfer takes. Without a
  /// time-out they wait as long as it takes.
  void setWriteTimeout(std::optional<int32_t> seconds);

  /// True when a write has run into the time-out that was set last.
  bool missedWriteTimeout() const { return missedWriteTimeout_; }

  /// One receive on the socket. At the read deadline the result is -1 with `errno` EAGAIN.
  int32_t receiveFromSocket(std::span<std::byte> buffer);

  /// One send on the socket of `bytes` followed by `more`. A closed peer gives -1 with EPIPE, and
  /// a peer that takes nothing for the write time-out -1 with EAGAIN.
  int32_t sendToSocket(std::span<const std::byte> bytes, std::span<const std::byte> more = {});

  /// Waits at most `seconds` until one of the connections has data. On success the entries without
  /// data are set to null; null entries are passed over.
  static bool selectReadable(std::span<DcmSocketConnection*> connections, int32_t seconds);

 protected:
  /// What `isDataAvailable` says of the bare socket.
  bool isSocketReadable(int32_t seconds) const;

  /// Shuts the socket down for sending and closes it. A second call does nothing.
  void closeSocket();

 private:
  int32_t socket_;
  PlainString peerHost_;
  std::optional<Deadline> readDeadline_;
  bool missedReadDeadline_ = false;
  std::optional<int32_t> writeTimeout_;
  bool missedWriteTimeout_ = false;
};

}  // namespace zolpren
