#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "net/transport/transport_layer.h"
#include "security/sign/crypto_library.h"
#include "security/tls/tls_handles.h"
#include "support/base/plain_string.h"

namespace zolpren {

/// The side that a layer takes in its handshakes. Any other value means both.
enum class TlsRole : int32_t { both = 0, acceptor = 1, requestor = 2 };

/// What is asked of the peer's certificate. Any other value means `ignore`. A requestor that
/// verifies also wants the certificate to name the host that it called; an acceptor asks of its
/// clients only that they be trusted.
enum class TlsPeerVerification : int32_t {
  require = 0,  ///< It must be sent, and be trusted.
  verify = 1,   ///< If it is sent, it must be trusted.
  ignore = 2,
};

/// Makes TLS connections, of version 1.2 at most, and plain ones. Configure it before the first
/// connection and install it with `ASC_installTransportLayer`. It is used by one thread at a time.
///
/// A setting that the library refuses gives `tlsError`. If the library could not be set up at all,
/// every call gives `illegalCall`, false or null.
class DcmSecureTransportLayer : public DcmTransportLayer {
 public:
  /// Starts with `TlsPeerVerification::require` and the library's default cipher list, and without
  /// key, certificate or trust. An empty file name means none, here and below.
  explicit DcmSecureTransportLayer(TlsRole role, std::string_view randomSeedFile = {});

  std::unique_ptr<DcmSocketConnection> openConnection(int32_t socket, bool useSecureLayer) override;

  void setPeerVerification(TlsPeerVerification mode);

  /// Takes the library's names, joined by ':', and passes over those that the library lacks. After
  /// a list that it refuses, handshakes fail until another is set.
  TransportStatus setCipherList(std::optional<std::string_view> cipherSuites);

  /// From a PEM file. False also for parameters that the library thinks too weak.
  bool loadDHParameterFile(std::string_view fileName);

  /// For the encrypted PEM keys that are loaded afterwards. The empty password is one too; at
  /// first, and after `promptKeyPassword`, the library asks on the terminal.
  void setKeyPassword(std::string_view password);
  void promptKeyPassword();

  TransportStatus loadPrivateKeyFile(std::string_view fileName, CryptoFileFormat format);
  TransportStatus loadCertificateFile(std::string_view fileName, CryptoFileFormat format);
  bool keyMatchesCertificate() const;

  TransportStatus addTrustedCertFile(std::string_view fileName, CryptoFileFormat format);

  /// See `trustCertificateFolder`.
  TransportStatus addTrustedCertFolder(std::string_view folderName, CryptoFileFormat format);

  /// The generator seeds itself from the system; the file only adds to that, and may be missing.
  /// Warns on the console when the generator is still not ready.
  void seedRandomGenerator(std::string_view fileName);
  void addRandomSeed(std::span<const std::byte> bytes);

  /// Refused unless the generator was found ready.
  bool saveRandomSeed(std::string_view fileName) const;

  /// Six lines, or one that says that there is no certificate.
  static void printCertificate(std::ostream& out, X509* certificate);

  /// The cipher suites that a configuration can name, by their names in the TLS standard and in
  /// the library. Today's library offers few of them. Null for an index or a name that is unknown.
  static uint32_t cipherSuiteCount();
  static const char* cipherSuiteTLSName(uint32_t index);
  static const char* cipherSuiteOpenSSLName(uint32_t index);
  static const char* lookupOpenSSLCipherName(std::string_view tlsName);

  /// As `SigPrivateKey::passwordCallback`.
  static int passwordCallback(char* buffer, int size, int forWriting, void* password);

 private:
  PlainString password_;
  TlsPtr<SSL_CTX> context_;
  bool seeded_ = false;
};

}  // namespace zolpren
