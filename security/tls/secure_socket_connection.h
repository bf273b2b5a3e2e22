#pragma once

#include <array>

#include "net/transport/socket_connection.h"
#include "security/sign/crypto_library.h"
#include "security/tls/tls_handles.h"

namespace zolpren {

/// A TLS connection. A read or write that gives -1 leaves EINTR in `errno` when a signal
/// interrupted it, and is then to be repeated with the same arguments; otherwise it leaves EIO.
class DcmSecureSocketConnection : public DcmSocketConnection {
 public:
  /// Binds `session` to the socket. Without one the handshakes give `noSecureConnection` and all
  /// transfers fail.
  DcmSecureSocketConnection(int32_t socket, TlsPtr<SSL> session);

  TransportStatus acceptHandshake() override;

  /// When the session verifies its peer and `peerHost` is set, the certificate must name that host
  /// as RFC 6125 describes: an IP address by an IP address entry; any other host by a DNS name, in
  /// which a wildcard stands for a whole left-most label only, or, in a certificate without DNS
  /// names, by the subject's common name. Only a DNS name goes out as the server name indication,
  /// and the final dot of an absolute name is matched and sent as if it were not there.
  TransportStatus connectHandshake() override;

  /// Takes a cipher list in the library's syntax. Success only means that the request goes out
  /// with the next transfer; a server refuses it by default.
  TransportStatus renegotiateCiphers(std::optional<std::string_view> cipherSuites) override;

  int32_t readBytes(std::span<std::byte> buffer) override;
  int32_t writeBytes(std::span<const std::byte> bytes) override;
  int32_t writeGathered(std::span<const std::byte> head, std::span<const std::byte> body) override;
  void closeConnection() override;
  uint32_t peerCertificateLength() const override;
  uint32_t copyPeerCertificate(std::span<std::byte> buffer) const override;
  bool isDataAvailable(int32_t seconds) override;
  bool isPlainConnection() const override { return false; }
  void printParameters(std::ostream& out) const override;

  /// For `tlsError`, the library's reason for the last failed handshake or renegotiation; after a
  /// certificate that names another host, also the names that it has and the host expected.
  PlainString statusText(TransportStatus code) const override;

 private:
  /// The most that one TLS record carries.
  static constexpr size_t kRecordSize = 16384;

  TransportStatus shakeHands(int (*handshake)(SSL*));

  // These three judge the result of the library call just made.
  TransportStatus statusOf(int result);
  int32_t countOf(int result) const;
  bool wasInterrupted(int result) const;

  X509* peerCertificate() const;

  /// False when the library refused the host.
  bool expectPeerHost();

  /// True when the last verification failed because the certificate names another host.
  bool missedPeerHost() const;

  TlsPtr<SSL> session_;
  unsigned long lastError_ = 0;
  /// A member, because the library wants a repeated write to come from the same address.
  std::array<std::byte, kRecordSize> gathered_{};
};

}  // namespace zolpren
