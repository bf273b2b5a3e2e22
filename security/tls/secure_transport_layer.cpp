/*
 * Holds the TLS settings that connections share, in one library context, and makes connections
 * from them. The constructor readies the library, seeds the generator and creates the context; the
 * setters then fill in key, certificate, trust and cipher list, and `openConnection` derives a
 * session for each secure connection. If the context could not be created it stays null, which the
 * methods that use it test for. Files are read while the settings are made, not when a connection
 * opens.
 */
#include "security/tls/secure_transport_layer.h"

#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <ostream>
#include <utility>

#include "security/sign/certificate.h"
#include "security/sign/private_key.h"
#include "security/sign/trust_store.h"
#include "security/tls/secure_socket_connection.h"
#include "support/console/console.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

constexpr size_t kLongestPrintedName = 1023;
// `RAND_load_file` takes -1 as a request to read to the end of the file.
constexpr long kWholeFile = -1;

/// A server that verifies its clients cannot resume their sessions without one.
constexpr unsigned char kSessionIdContext[] = "zolpren";

const SSL_METHOD* methodFor(TlsRole role) {
  switch (role) {
    case TlsRole::acceptor: return TLS_server_method();
    case TlsRole::requestor: return TLS_client_method();
    default: return TLS_method();
  }
}

/// TLS 1.3 would ignore the cipher list, tell a client of its rejection only after the handshake,
/// and make the socket readable with messages that carry no data.
TlsPtr<SSL_CTX> makeContext(TlsRole role) {
  TlsPtr<SSL_CTX> context(SSL_CTX_new(methodFor(role)));
  // The steps stop at the first failure, and the context is then freed on return. The session
  // context is 8 bytes long, because `sizeof` counts the final zero as well.
  const bool ready = context && SSL_CTX_set_max_proto_version(context.get(), TLS1_2_VERSION) > 0 &&
                     SSL_CTX_set_session_id_context(context.get(), kSessionIdContext,
                                                    sizeof kSessionIdContext) > 0;
  return ready ? std::move(context) : nullptr;
}

int verifyFlagsFor(TlsPeerVerification mode) {
  switch (mode) {
    // The second flag has effect only together with the first, and only on the accepting side; for
    // a requestor, `require` and `verify` come to the same.
    case TlsPeerVerification::require: return SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT;
    case TlsPeerVerification::verify: return SSL_VERIFY_PEER;
    default: return SSL_VERIFY_NONE;
  }
}

TransportStatus successIf(bool accepted) {
  return accepted ? TransportStatus::success : TransportStatus::tlsError;
}

// Keys and certificates load through library functions of the same signature, so the caller passes
// the one it wants.
TransportStatus useFile(SSL_CTX* context, int (*use)(SSL_CTX*, const char*, int),
                        const PlainString& fileName, CryptoFileFormat format) {
  if (!context) return TransportStatus::illegalCall;
  return successIf(use(context, fileName.c_str(), libraryFileType(format)) > 0);
}

}  // namespace

DcmSecureTransportLayer::DcmSecureTransportLayer(TlsRole role, std::string_view randomSeedFile) {
  initializeCryptoLibrary();
  // Loads the texts of TLS errors, from which a connection's `statusText` draws its reasons.
  OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS, nullptr);
  seedRandomGenerator(randomSeedFile);
  context_ = makeContext(role);
  // Sets the strictest mode at once, so that a layer nobody configures further does not accept an
  // unverified peer.
  setPeerVerification(TlsPeerVerification::require);
}

std::unique_ptr<DcmSocketConnection> DcmSecureTransportLayer::openConnection(int32_t socket,
                                                                             bool useSecureLayer) {
  // Plain connections are left to the base class. A secure request that fails gives null instead
  // of falling back to a plain connection.
  if (!useSecureLayer) return DcmTransportLayer::openConnection(socket, false);
  // The session takes the verification mode as it stands now, so a later `setPeerVerification`
  // does not reach connections already open. It also holds its own reference to the context.
  TlsPtr<SSL> session(context_ ? SSL_new(context_.get()) : nullptr);
  if (!session) return nullptr;
  return std::make_unique<DcmSecureSocketConnection>(socket, std::move(session));
}

void DcmSecureTransportLayer::setPeerVerification(TlsPeerVerification mode) {
  if (context_) SSL_CTX_set_verify(context_.get(), verifyFlagsFor(mode), nullptr);
}

TransportStatus DcmSecureTransportLayer::setCipherList(
    std::optional<std::string_view> cipherSuites) {
  if (!context_ || !cipherSuites) return TransportStatus::illegalCall;
  if (SSL_CTX_set_cipher_list(context_.get(), PlainString(*cipherSuites).c_str()) > 0) {
    return TransportStatus::success;
  }
  // After a malformed list the library would go on with suites that nobody asked for.
  SSL_CTX_set_cipher_list(context_.get(), "!ALL");
  return TransportStatus::tlsError;
}

bool DcmSecureTransportLayer::loadDHParameterFile(std::string_view fileName) {
  const CryptoPtr<BIO> file = openCryptoFile(fileName);
  if (!context_ || !file) return false;
  CryptoPtr<EVP_PKEY> parameters(PEM_read_bio_Parameters(file.get(), nullptr));
  // The PEM reader also accepts parameters of other key types, which this check turns away.
  if (keyTypeOf(parameters.get()) != SigKeyType::diffieHellman) return false;

  // The context takes the parameters over only if it accepts them.
  EVP_PKEY* offered = parameters.release();
  // Ownership is given up before the call and taken back on refusal, so the parameters are neither
  // freed twice after success nor leaked after failure.
  if (SSL_CTX_set0_tmp_dh_pkey(context_.get(), offered) > 0) return true;
  parameters.reset(offered);
  return false;
}

void DcmSecureTransportLayer::setKeyPassword(std::string_view password) {
  password_ = password;
  if (!context_) return;
  SSL_CTX_set_default_passwd_cb(context_.get(), passwordCallback);
  // The library keeps the address of `password_`, not its text, so the member must stay in place
  // while keys are loaded. Call this before `loadPrivateKeyFile`, which is when the password is
  // asked for.
  SSL_CTX_set_default_passwd_cb_userdata(context_.get(), &password_);
}

void DcmSecureTransportLayer::promptKeyPassword() {
  password_.clear();
  if (!context_) return;
  SSL_CTX_set_default_passwd_cb(context_.get(), nullptr);
  // This must be cleared along with the callback, because the library's default callback takes a
  // pointer left here for the password itself and would not ask.
  SSL_CTX_set_default_passwd_cb_userdata(context_.get(), nullptr);
}

int DcmSecureTransportLayer::passwordCallback(char* buffer, int size, int forWriting,
                                              void* password) {
  return SigPrivateKey::passwordCallback(buffer, size, forWriting, password);
}

TransportStatus DcmSecureTransportLayer::loadPrivateKeyFile(std::string_view fileName,
                                                            CryptoFileFormat format) {
  // When a certificate is already loaded, the library refuses a key that does not belong to it. To
  // replace a pair, load the new certificate first and then its key.
  return useFile(context_.get(), SSL_CTX_use_PrivateKey_file, fileName, format);
}

TransportStatus DcmSecureTransportLayer::loadCertificateFile(std::string_view fileName,
                                                             CryptoFileFormat format) {
  // Takes the first certificate in the file; others that follow it are not added to the chain.
  return useFile(context_.get(), SSL_CTX_use_certificate_file, fileName, format);
}

bool DcmSecureTransportLayer::keyMatchesCertificate() const {
  return context_ && SSL_CTX_check_private_key(context_.get()) > 0;
}

TransportStatus DcmSecureTransportLayer::addTrustedCertFile(std::string_view fileName,
                                                            CryptoFileFormat format) {
  if (!context_) return TransportStatus::illegalCall;
  // The store still belongs to the context and must not be freed here; what is added to it counts
  // for the context's connections.
  X509_STORE* store = SSL_CTX_get_cert_store(context_.get());
  return successIf(trustCertificateFile(store, fileName, format).good());
}

TransportStatus DcmSecureTransportLayer::addTrustedCertFolder(std::string_view folderName,
                                                              CryptoFileFormat format) {
  if (!context_) return TransportStatus::illegalCall;
  X509_STORE* store = SSL_CTX_get_cert_store(context_.get());
  return successIf(trustCertificateFolder(store, folderName, format).good());
}

void DcmSecureTransportLayer::seedRandomGenerator(std::string_view fileName) {
  // The result is ignored because the file is optional; `RAND_status` alone decides. `seeded_` is
  // not cleared again once it is set.
  if (!fileName.empty()) RAND_load_file(PlainString(fileName).c_str(), kWholeFile);
  if (RAND_status() > 0) {
    seeded_ = true;
  } else {
    printErrorLine("Warning: PRNG for TLS not seeded with sufficient random data.");
  }
}

void DcmSecureTransportLayer::addRandomSeed(std::span<const std::byte> bytes) {
  // Leaves `seeded_` alone, so bytes added here do not by themselves allow `saveRandomSeed`.
  RAND_seed(bytes.data(), clampedTo<int>(bytes.size()));
}

bool DcmSecureTransportLayer::saveRandomSeed(std::string_view fileName) const {
  return seeded_ && !fileName.empty() && RAND_write_file(PlainString(fileName).c_str()) > 0;
}

void DcmSecureTransportLayer::printCertificate(std::ostream& out, X509* certificate) {
  // An ordinary case, since `printParameters` passes null when the peer has sent no certificate.
  if (!certificate) {
    writeLine(out, "No X.509 Certificate.");
    return;
  }
  const SigCertificate shown(certificate);
  out << "X.509v" << shown.versionNumber() << " Certificate\n"
      << "  Subject      : " << shown.subjectText(kLongestPrintedName) << '\n'
      << "  Issued by    : " << shown.issuerText(kLongestPrintedName) << '\n'
      << "  Serial no.   : " << shown.serialText() << '\n'
      << "  Validity     : not before " << shown.notBeforeText() << ", not after "
      << shown.notAfterText() << '\n'
      << "  Public key   : " << keyTypeName(shown.keyType()) << ", " << shown.keyBits() << " bits\n"
      << std::flush;
}

}  // namespace zolpren
