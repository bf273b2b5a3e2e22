#pragma once

#include <string_view>

#include "security/sign/crypto_library.h"
#include "support/base/status.h"

namespace zolpren {

class SigCertificate;

/// Decides whether a certificate is to be trusted, by trusted certificates and revocation lists
/// that can be added but not removed. What cannot be added gives `SigCondFileNotReadable`.
class SigCertificateVerifier {
 public:
  SigCertificateVerifier();
  virtual ~SigCertificateVerifier() = default;

  StatusCondition addTrustedCertFile(std::string_view fileName, CryptoFileFormat format);

  /// See `trustCertificateFolder`.
  StatusCondition addTrustedCertFolder(std::string_view folderName, CryptoFileFormat format);

  /// From now on the certificates of the list's issuer are checked against it. Those of issuers
  /// without a list pass as before.
  StatusCondition addRevocationListFile(std::string_view fileName, CryptoFileFormat format);

  /// `SigCondCertificateMissing` for an empty one. Every other refusal, be it for an unknown
  /// issuer, a lapsed date or a revocation, is `SigCondUnknownCA`; `lastErrorText` says which.
  StatusCondition checkCertificate(const SigCertificate& certificate);

  /// The library's reason for the result of the last check; "ok" when there is none.
  const char* lastErrorText() const;

 private:
  CryptoPtr<X509_STORE> store_;
  int lastError_ = 0;
};

}  // namespace zolpren
