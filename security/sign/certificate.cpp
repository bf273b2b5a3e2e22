/*
 * Holds one X.509 certificate, loads it from a file or from a DICOM signature item, writes it back
 * to such an item and reports its key, names, dates and serial number. loadFile and readFromItem
 * discard the held certificate before they try the new one, so after a failure the object is
 * empty. The queries then return an empty text, a null pointer or a number that stands for nothing
 * held.
 */
#include "security/sign/certificate.h"

#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <span>
#include <vector>

#include "data/dict/tags.h"
#include "data/tree/item.h"
#include "security/sign/conditions.h"
#include "support/base/buffer.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

constexpr std::string_view kCertificateType = "X509_1993_SIG";

/// Conversion to decimal takes quadratic time, and a file chooses the length.
constexpr int kLongestDecimalSerialBits = 1024;

PlainString nameText(const X509_NAME* name, size_t maxLength) {
  // The extra byte is for the terminating null: a maxLength of 10 gives an 11-byte buffer and at
  // most 10 characters. Taking the minimum first also keeps the addition and the cast to int from
  // overflowing for a huge maxLength.
  std::vector<char> text(std::min(maxLength, SigCertificate::kLongestName) + 1);
  return X509_NAME_oneline(name, text.data(), static_cast<int>(text.size()));
}

PlainString timeText(const ASN1_TIME* time) {
  const CryptoPtr<BIO> memory(BIO_new(BIO_s_mem()));
  if (!memory) return {};
  ASN1_TIME_print(memory.get(), time);
  char* text = nullptr;
  const long length = BIO_get_mem_data(memory.get(), &text);
  // The data belongs to the memory BIO and has no terminating null, so the length must go with it.
  return {text, static_cast<size_t>(length)};
}

}  // namespace

SigCertificate::SigCertificate(X509* certificate) {
  // Adds a reference of its own, so the caller keeps the one it has. If that fails, or the pointer
  // is null, the object stays empty.
  if (certificate && X509_up_ref(certificate) > 0) certificate_.reset(certificate);
}

StatusCondition SigCertificate::loadFile(std::string_view fileName, CryptoFileFormat format) {
  certificate_.reset();
  const CryptoPtr<BIO> file = openCryptoFile(fileName);
  if (!file) return SigCondFileNotReadable;
  certificate_.reset(format == CryptoFileFormat::der
                         ? d2i_X509_bio(file.get(), nullptr)
                         : PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr));
  return certificate_ ? StatusNormal : SigCondFileNotReadable;
}

StatusCondition SigCertificate::readFromItem(const DcmItem& signatureItem) {
  certificate_.reset();
  PlainString type;
  RETURN_IF_BAD(signatureItem.findValueString(tag::CertificateType, type));
  if (type != kCertificateType) return DcmCondIllegalCall;

  std::span<const uint8_t> der;
  RETURN_IF_BAD(signatureItem.findArrayU8(tag::CertificateOfSigner, der));
  if (der.empty()) return DcmCondIllegalCall;
  // d2i_X509 advances the pointer it is given, hence the separate cursor. It decodes one
  // structure, whose length is in its own header, so a padding byte after the certificate does no
  // harm.
  const uint8_t* cursor = der.data();
  certificate_.reset(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
  return certificate_ ? StatusNormal : DcmCondIllegalCall;
}

StatusCondition SigCertificate::writeToItem(DcmItem& signatureItem) const {
  if (!certificate_) return DcmCondIllegalCall;
  // The first call, with no buffer, just measures the encoding; the second writes it and moves the
  // cursor. Both come before the item is touched, so a library failure leaves the item as it was.
  const int length = i2d_X509(certificate_.get(), nullptr);
  if (length <= 0) return SigCondLibraryCallFailed;
  Buffer der;
  RETURN_IF_BAD(der.allocate(static_cast<size_t>(length)));
  uint8_t* cursor = der.as<uint8_t>().data();
  if (i2d_X509(certificate_.get(), &cursor) != length) return SigCondLibraryCallFailed;

  RETURN_IF_BAD(signatureItem.setElementString(tag::CertificateType, kCertificateType));
  return signatureItem.setElementArrayU8(tag::CertificateOfSigner, der.as<uint8_t>());
}

EVP_PKEY* SigCertificate::publicKey() const {
  // The key is borrowed from the certificate and must not be freed. An algorithm from
  // makeAlgorithm holds its own reference and may outlive this object.
  return certificate_ ? X509_get0_pubkey(certificate_.get()) : nullptr;
}

SigKeyType SigCertificate::keyType() const { return keyTypeOf(publicKey()); }

int32_t SigCertificate::keyBits() const {
  const EVP_PKEY* key = publicKey();
  return key ? EVP_PKEY_get_bits(key) : 0;
}

std::unique_ptr<SigAlgorithm> SigCertificate::makeAlgorithm() const {
  return makeAlgorithmForKey(publicKey());
}

// X.509 counts versions from zero, so a stored 2 is reported as version 3. The addition is done
// unsigned because it would overflow a signed number at the maximum.
int64_t SigCertificate::versionNumber() const {
  if (!certificate_) return 0;
  // The stored number is the file's choice, and may be the largest there is.
  return static_cast<int64_t>(static_cast<uint64_t>(X509_get_version(certificate_.get())) + 1);
}

PlainString SigCertificate::subjectText(size_t maxLength) const {
  if (!certificate_) return {};
  return nameText(X509_get_subject_name(certificate_.get()), maxLength);
}

PlainString SigCertificate::issuerText(size_t maxLength) const {
  if (!certificate_) return {};
  return nameText(X509_get_issuer_name(certificate_.get()), maxLength);
}

int64_t SigCertificate::serialNumber() const {
  // ASN1_INTEGER_get also gives -1 for a number too large for a long, so -1 does not prove that
  // there is no certificate; serialText can show such numbers.
  return certificate_ ? ASN1_INTEGER_get(X509_get0_serialNumber(certificate_.get())) : -1;
}

PlainString SigCertificate::serialText() const {
  if (!certificate_) return {};
  const CryptoPtr<BIGNUM> serial(
      ASN1_INTEGER_to_BN(X509_get0_serialNumber(certificate_.get()), nullptr));
  if (!serial) return {};
  // A serial of exactly 1024 bits is still written in decimal; from 1025 bits on it becomes
  // hexadecimal with a "0x" in front, which takes only linear time.
  if (BN_num_bits(serial.get()) > kLongestDecimalSerialBits) {
    return concat("0x", textOrEmpty(CryptoPtr<char>(BN_bn2hex(serial.get())).get()));
  }
  return CryptoPtr<char>(BN_bn2dec(serial.get())).get();
}

PlainString SigCertificate::notBeforeText() const {
  if (!certificate_) return {};
  return timeText(X509_get0_notBefore(certificate_.get()));
}

PlainString SigCertificate::notAfterText() const {
  if (!certificate_) return {};
  return timeText(X509_get0_notAfter(certificate_.get()));
}

}  // namespace zolpren
