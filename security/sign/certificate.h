#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "security/sign/algorithm.h"
#include "security/sign/crypto_library.h"
#include "support/base/plain_string.h"
#include "support/base/status.h"

namespace zolpren {

class DcmItem;

/// An X.509 certificate, or none. A load or read that fails leaves none; the texts are then empty
/// and the numbers 0.
class SigCertificate {
 public:
  static constexpr size_t kLongestName = 2047;

  SigCertificate() = default;

  /// Takes a reference of its own to `certificate`, which may be null.
  explicit SigCertificate(X509* certificate);

  virtual ~SigCertificate() = default;

  /// Every failure is `SigCondFileNotReadable`.
  StatusCondition loadFile(std::string_view fileName, CryptoFileFormat format);

  /// From Certificate Type and Certificate of Signer. Another type, or a value that is no
  /// certificate, is `DcmCondIllegalCall`.
  StatusCondition readFromItem(const DcmItem& signatureItem);

  /// `DcmCondIllegalCall` without a certificate.
  StatusCondition writeToItem(DcmItem& signatureItem) const;

  SigKeyType keyType() const;
  int32_t keyBits() const;

  /// What verifies the holder's signatures; null unless the key is RSA or DSA.
  std::unique_ptr<SigAlgorithm> makeAlgorithm() const;

  /// Borrowed; null for none.
  X509* rawCertificate() const { return certificate_.get(); }

  /// 3 for X.509v3.
  int64_t versionNumber() const;

  /// As "/O=ZARVO/CN=name", without the components that would make it longer than `maxLength`.
  /// Whoever made the certificate chose these texts: escape them in markup.
  PlainString subjectText(size_t maxLength = kLongestName) const;
  PlainString issuerText(size_t maxLength = kLongestName) const;

  /// -1 without a certificate, and for a number beyond 63 bits, as most are. Show `serialText`.
  int64_t serialNumber() const;

  /// In decimal; in hexadecimal, after "0x", when it is many times longer than X.509 allows.
  PlainString serialText() const;

  /// As "Jan  2 03:04:05 2031 GMT".
  PlainString notBeforeText() const;
  PlainString notAfterText() const;

 private:
  EVP_PKEY* publicKey() const;

  CryptoPtr<X509> certificate_;
};

}  // namespace zolpren
