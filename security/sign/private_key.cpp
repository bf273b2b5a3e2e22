/*
 * Loads a private key from a DER or PEM file and matches it against a certificate. The stored
 * password reaches OpenSSL through `passwordCallback`, so it must be set before `loadFile` and
 * matters for PEM alone.
 */
#include "security/sign/private_key.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>

#include "security/sign/certificate.h"
#include "security/sign/conditions.h"

namespace zolpren {

StatusCondition SigPrivateKey::loadFile(std::string_view fileName, CryptoFileFormat format) {
  // Dropped first, so that no early return leaves the former key in place.
  key_.reset();
  const CryptoPtr<BIO> file = openCryptoFile(fileName);
  if (!file) return SigCondFileNotReadable;

  if (format == CryptoFileFormat::der) {
    key_.reset(d2i_PrivateKey_bio(file.get(), nullptr));
  } else if (password_) {
    key_.reset(PEM_read_bio_PrivateKey(file.get(), nullptr, passwordCallback, &*password_));
  } else {
    key_.reset(PEM_read_bio_PrivateKey(file.get(), nullptr, nullptr, nullptr));
  }
  return key_ ? StatusNormal : SigCondFileNotReadable;
}

bool SigPrivateKey::fitsCertificate(const SigCertificate& certificate) const {
  const X509* raw = certificate.rawCertificate();
  return raw != nullptr && key_ != nullptr && X509_check_private_key(raw, key_.get()) > 0;
}

int SigPrivateKey::passwordCallback(char* buffer, int size, int /*forWriting*/, void* password) {
  if (!password) return -1;
  const std::string_view text = *static_cast<const PlainString*>(password);
  // A password of 2000 characters with a `size` of 1024 is cut to 1024. A negative `size` counts
  // as 0, since the cast would otherwise make it huge.
  return static_cast<int>(text.copy(buffer, static_cast<size_t>(std::max(size, 0))));
}

}  // namespace zolpren
