/*
 * Gathers trusted certificates and revocation lists in one OpenSSL store and checks certificates
 * against it. What is added stays in the store and so counts for all later checks. Each check runs
 * in a context of its own and leaves its error number in `lastError_`, which `lastErrorText` turns
 * into words until the next check overwrites it.
 */
#include "security/sign/certificate_verifier.h"

#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

#include "security/sign/certificate.h"
#include "security/sign/conditions.h"
#include "security/sign/trust_store.h"

namespace zolpren {
namespace {

/// Once it checks for revocation at all, the library wants a list from every issuer.
int tolerateMissingList(int verdict, X509_STORE_CTX* context) {
  // Only the missing list is forgiven: a revoked certificate or a lapsed list keeps its verdict of
  // 0.
  if (verdict > 0 || X509_STORE_CTX_get_error(context) != X509_V_ERR_UNABLE_TO_GET_CRL) {
    return verdict;
  }
  // Without this a check that passes would still leave the missing list as its error for
  // `lastErrorText`.
  X509_STORE_CTX_set_error(context, X509_V_OK);
  return 1;
}

}  // namespace

SigCertificateVerifier::SigCertificateVerifier() : store_(X509_STORE_new()) {}

StatusCondition SigCertificateVerifier::addTrustedCertFile(std::string_view fileName,
                                                           CryptoFileFormat format) {
  return trustCertificateFile(store_.get(), fileName, format);
}

StatusCondition SigCertificateVerifier::addTrustedCertFolder(std::string_view folderName,
                                                             CryptoFileFormat format) {
  return trustCertificateFolder(store_.get(), folderName, format);
}

StatusCondition SigCertificateVerifier::addRevocationListFile(std::string_view fileName,
                                                              CryptoFileFormat format) {
  const CryptoPtr<BIO> file = openCryptoFile(fileName);
  if (!file) return SigCondFileNotReadable;
  const CryptoPtr<X509_CRL> list(
      format == CryptoFileFormat::der
          ? d2i_X509_CRL_bio(file.get(), nullptr)
          : PEM_read_bio_X509_CRL(file.get(), nullptr, nullptr, nullptr));
  if (!list) return SigCondFileNotReadable;

  // The store takes its own reference to the list. The flag has the library look up a list for the
  // checked certificate itself, not for the authorities above it.
  if (!store_ || X509_STORE_add_crl(store_.get(), list.get()) <= 0 ||
      X509_STORE_set_flags(store_.get(), X509_V_FLAG_CRL_CHECK) <= 0) {
    return SigCondLibraryCallFailed;
  }
  X509_STORE_set_verify_cb(store_.get(), tolerateMissingList);
  return StatusNormal;
}

StatusCondition SigCertificateVerifier::checkCertificate(const SigCertificate& certificate) {
  // Reset before the early return, so that an empty certificate does not show the previous check's
  // reason.
  lastError_ = X509_V_OK;
  X509* raw = certificate.rawCertificate();
  if (!raw) return SigCondCertificateMissing;

  const CryptoPtr<X509_STORE_CTX> context(X509_STORE_CTX_new());
  // No untrusted chain is passed, so intermediate issuers are found only if the store holds them.
  if (!context || X509_STORE_CTX_init(context.get(), store_.get(), raw, nullptr) <= 0) {
    lastError_ = X509_V_ERR_OUT_OF_MEM;
    return SigCondUnknownCA;
  }
  const bool trusted = X509_verify_cert(context.get()) > 0;
  lastError_ = X509_STORE_CTX_get_error(context.get());
  return trusted ? StatusNormal : SigCondUnknownCA;
}

const char* SigCertificateVerifier::lastErrorText() const {
  return X509_verify_cert_error_string(lastError_);
}

}  // namespace zolpren
