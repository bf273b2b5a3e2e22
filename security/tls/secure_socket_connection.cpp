/*
 * Runs a TLS session over a connected socket: handshake, transfers, closure and reports on the
 * peer. The session reaches the socket through a channel that calls back into this object, so the
 * base class still does the raw input and output. Each handshake, renegotiation or transfer first
 * clears the error queue and `errno`, then makes its library call, and at once has the result
 * judged by `statusOf`, `countOf` or `wasInterrupted`; another call in between could spoil the
 * evidence. `lastError_` carries the reason for a failure over to `statusText`.
 */
#include "security/tls/secure_socket_connection.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <string_view>
#include <utility>

#include "net/transport/socket.h"
#include "security/tls/certificate_names.h"
#include "security/tls/secure_transport_layer.h"
#include "security/tls/socket_channel.h"
#include "support/text/format.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

/// How long a peer that has stopped reading may hold up our notice of closure.
constexpr int32_t kClosureSeconds = 2;

/// The library explains a failure by the thread's error queue and by `errno`, where earlier calls
/// of any kind may have left something.
void forgetErrors() {
  ERR_clear_error();
  errno = 0;
}

// Gives a transfer without a session the same result as a broken one: -1 with EIO, so the caller
// does not repeat it.
int32_t failTransfer() {
  errno = EIO;
  return -1;
}

}  // namespace

DcmSecureSocketConnection::DcmSecureSocketConnection(int32_t socket, TlsPtr<SSL> session)
    : DcmSocketConnection(socket) {
  // The channel keeps a reference to this object, which must therefore stay at its address. If the
  // channel cannot be made, `session_` stays null and the connection behaves as if it had been
  // given no session.
  CryptoPtr<BIO> channel = makeSocketChannel(*this);
  if (!session || !channel) return;
  session_ = std::move(session);
  BIO* bothWays = channel.release();
  // One channel serves both directions, and the session takes over the single reference to it,
  // hence the `release` above.
  SSL_set_bio(session_.get(), bothWays, bothWays);
}

TransportStatus DcmSecureSocketConnection::acceptHandshake() { return shakeHands(SSL_accept); }

TransportStatus DcmSecureSocketConnection::connectHandshake() {
  if (!session_) return TransportStatus::noSecureConnection;
  forgetErrors();
  if (!expectPeerHost()) {
    lastError_ = ERR_get_error();
    return TransportStatus::tlsError;
  }
  return shakeHands(SSL_connect);
}

bool DcmSecureSocketConnection::expectPeerHost() {
  SSL* session = session_.get();
  // Without a host or without verification there is nothing to match, and no server name
  // indication is set either.
  if (peerHost().empty() || (SSL_get_verify_mode(session) & SSL_VERIFY_PEER) == 0) return true;
  // The address parser doubles as the test for an IP address. For a DNS name it fails and may
  // leave an error, which must not be taken for the handshake's reason later.
  if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(session), peerHost().c_str()) > 0) return true;
  ERR_clear_error();
  // Neither certificates nor the server name indication (RFC 6066 3) write the final dot of an
  // absolute name.
  std::string_view name = peerHost().view();
  // `archive.local.` becomes `archive.local`, while a lone dot is left as it is.
  if (name.size() > 1 && name.ends_with('.')) name.remove_suffix(1);
  const PlainString host(name);
  SSL_set_hostflags(session, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  return SSL_set1_host(session, host.c_str()) > 0 &&
         SSL_set_tlsext_host_name(session, host.c_str()) > 0;
}

bool DcmSecureSocketConnection::missedPeerHost() const {
  const long verdict = session_ ? SSL_get_verify_result(session_.get()) : X509_V_OK;
  return verdict == X509_V_ERR_HOSTNAME_MISMATCH || verdict == X509_V_ERR_IP_ADDRESS_MISMATCH;
}

TransportStatus DcmSecureSocketConnection::shakeHands(int (*handshake)(SSL*)) {
  if (!session_) return TransportStatus::noSecureConnection;
  lastError_ = 0;
  // A signal does not end the handshake: the same call is made again and goes on where it stopped.
  // A time-out is not an interruption and ends the loop with `tlsError`.
  while (true) {
    forgetErrors();
    const int result = handshake(session_.get());
    if (!wasInterrupted(result)) return statusOf(result);
  }
}

TransportStatus DcmSecureSocketConnection::renegotiateCiphers(
    std::optional<std::string_view> cipherSuites) {
  if (!session_) return TransportStatus::noSecureConnection;
  if (!cipherSuites) return TransportStatus::illegalCall;
  forgetErrors();
  const TransportStatus status =
      statusOf(SSL_set_cipher_list(session_.get(), PlainString(*cipherSuites).c_str()));
  if (status != TransportStatus::success) return status;
  return statusOf(SSL_renegotiate(session_.get()));
}

int32_t DcmSecureSocketConnection::readBytes(std::span<std::byte> buffer) {
  if (!session_) return failTransfer();
  forgetErrors();
  // The library counts in `int`, so a larger buffer is filled in part and the caller reads again.
  return countOf(SSL_read(session_.get(), buffer.data(), clampedTo<int>(buffer.size())));
}

int32_t DcmSecureSocketConnection::writeBytes(std::span<const std::byte> bytes) {
  if (!session_) return failTransfer();
  forgetErrors();
  return countOf(SSL_write(session_.get(), bytes.data(), clampedTo<int>(bytes.size())));
}

int32_t DcmSecureSocketConnection::writeGathered(std::span<const std::byte> head,
                                                 std::span<const std::byte> body) {
  // Head and body go out as one record where they fit. With a head of 12 bytes and a body of
  // 20000, the body is cut to 16372 and 16384 bytes are sent; the caller continues from the
  // returned count, which includes the head. A head that fills a record goes alone.
  if (head.size() >= kRecordSize) return writeBytes(head);
  body = body.first(std::min(body.size(), kRecordSize - head.size()));
  std::ranges::copy(body, std::ranges::copy(head, gathered_.begin()).out);
  return writeBytes(std::span(gathered_).first(head.size() + body.size()));
}

void DcmSecureSocketConnection::closeConnection() {
  pollfd room{socket(), POLLOUT, 0};
  // Sends our notice of closure if the socket takes it in time, and does not wait for the peer's.
  // The socket is closed in either case.
  if (session_ && socket() != kNoSocket && waitForSockets({&room, 1}, Deadline(kClosureSeconds))) {
    forgetErrors();
    SSL_shutdown(session_.get());
  }
  closeSocket();
}

uint32_t DcmSecureSocketConnection::peerCertificateLength() const {
  const X509* certificate = peerCertificate();
  // Without an output pointer the library only measures the encoding; a negative result, its sign
  // of failure, becomes zero.
  return certificate ? static_cast<uint32_t>(std::max(i2d_X509(certificate, nullptr), 0)) : 0;
}

uint32_t DcmSecureSocketConnection::copyPeerCertificate(std::span<std::byte> buffer) const {
  const uint32_t length = peerCertificateLength();
  if (length == 0 || length > buffer.size()) return 0;
  // The library moves the pointer past what it wrote, so it gets a copy of its own.
  auto* cursor = reinterpret_cast<unsigned char*>(buffer.data());
  return i2d_X509(peerCertificate(), &cursor) > 0 ? length : 0;
}

bool DcmSecureSocketConnection::isDataAvailable(int32_t seconds) {
  // Decrypted bytes may already wait inside the session, where polling the socket cannot see them;
  // asking the socket first could wait in vain.
  return session_ && (SSL_pending(session_.get()) > 0 || isSocketReadable(seconds));
}

void DcmSecureSocketConnection::printParameters(std::ostream& out) const {
  // Null before a handshake has settled on a suite; the library's queries below accept that and
  // report no name and 0 bits.
  const SSL_CIPHER* cipher = session_ ? SSL_get_current_cipher(session_.get()) : nullptr;
  out << "Transport connection: TLS/SSL over TCP/IP\n"
      << "  Protocol: " << (session_ ? SSL_get_version(session_.get()) : "unknown") << '\n'
      << "  Ciphersuite: " << SSL_CIPHER_get_name(cipher)
      << ", version: " << SSL_CIPHER_get_version(cipher)
      << ", encryption: " << SSL_CIPHER_get_bits(cipher, nullptr) << " bits\n";
  DcmSecureTransportLayer::printCertificate(out, peerCertificate());
}

PlainString DcmSecureSocketConnection::statusText(TransportStatus code) const {
  if (code != TransportStatus::tlsError) return DcmSocketConnection::statusText(code);
  const char* reason = lastError_ != 0 ? ERR_reason_error_string(lastError_) : nullptr;
  PlainString text = reason ? reason : "unspecified TLS error";
  if (!missedPeerHost()) return text;
  // The library keeps the chain that it refused, though not as the peer's certificate.
  STACK_OF(X509)* chain = SSL_get_peer_cert_chain(session_.get());
  // Only the connecting side sets an expected host, and there the chain begins with the peer's own
  // certificate. The pointer is borrowed from the session.
  X509* offered = sk_X509_num(chain) > 0 ? sk_X509_value(chain, 0) : nullptr;
  return concat(text, ": the certificate names ", namesInCertificate(offered), ", not ",
                peerHost());
}

TransportStatus DcmSecureSocketConnection::statusOf(int result) {
  const int kind = SSL_get_error(session_.get(), result);
  if (kind == SSL_ERROR_NONE) return TransportStatus::success;
  // Taken after `SSL_get_error`, which itself looks at the queue that this call removes an entry
  // from. A failed system call may leave the queue empty; the zero then reads as an unspecified
  // error.
  if (kind == SSL_ERROR_SSL || kind == SSL_ERROR_SYSCALL) lastError_ = ERR_get_error();
  return TransportStatus::tlsError;
}

int32_t DcmSecureSocketConnection::countOf(int result) const {
  if (result < 0) errno = wasInterrupted(result) ? EINTR : EIO;
  return result;
}

bool DcmSecureSocketConnection::wasInterrupted(int result) const {
  // The channel asks for repetition after a signal and after a time-out alike, and the library
  // reports both in the same way. Only `errno` tells them apart, so it is read before any other
  // call can change it.
  if (errno != EINTR) return false;
  const int kind = SSL_get_error(session_.get(), result);
  return kind == SSL_ERROR_WANT_READ || kind == SSL_ERROR_WANT_WRITE;
}

X509* DcmSecureSocketConnection::peerCertificate() const {
  return session_ ? SSL_get0_peer_certificate(session_.get()) : nullptr;
}

}  // namespace zolpren
