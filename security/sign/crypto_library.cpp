/*
 * Wraps the OpenSSL calls that several classes need: set-up, release of owned objects, opening of
 * files and naming of key types. `CryptoPtr` picks the matching release function by overload, so a
 * new kind of owned object needs its own operator here. OpenSSL's key numbers are translated into
 * `SigKeyType`, so callers need none of its headers.
 */
#include "security/sign/crypto_library.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "support/base/plain_string.h"

namespace zolpren {

void initializeCryptoLibrary() {
  OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS |
                          OPENSSL_INIT_LOAD_CRYPTO_STRINGS,
                      nullptr);
}

void CryptoDeleter::operator()(BIGNUM* number) const { BN_free(number); }
void CryptoDeleter::operator()(BIO* channel) const { BIO_free(channel); }
void CryptoDeleter::operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
void CryptoDeleter::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
void CryptoDeleter::operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
// Certificates are counted by reference: this gives up one reference, and the object goes with the
// last.
void CryptoDeleter::operator()(X509* certificate) const { X509_free(certificate); }
void CryptoDeleter::operator()(X509_CRL* list) const { X509_CRL_free(list); }
void CryptoDeleter::operator()(X509_STORE* store) const { X509_STORE_free(store); }
void CryptoDeleter::operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
// Only for text that OpenSSL allocated; memory from `new` or `malloc` must not end up in a
// `CryptoPtr<char>`.
void CryptoDeleter::operator()(char* text) const { OPENSSL_free(text); }

int libraryFileType(CryptoFileFormat format) {
  return format == CryptoFileFormat::der ? X509_FILETYPE_ASN1 : X509_FILETYPE_PEM;
}

CryptoPtr<BIO> openCryptoFile(std::string_view fileName) {
  // A `string_view` need not end in a null character, which the library requires, hence the copy.
  return CryptoPtr<BIO>(BIO_new_file(PlainString(fileName).c_str(), "r"));
}

SigKeyType keyTypeOf(const EVP_PKEY* key) {
  if (!key) return SigKeyType::none;
  // The base id folds the aliases of a key type into one number. Types without a case, such as
  // elliptic curve keys, end as `none`.
  switch (EVP_PKEY_get_base_id(key)) {
    case EVP_PKEY_RSA: return SigKeyType::rsa;
    case EVP_PKEY_DSA: return SigKeyType::dsa;
    case EVP_PKEY_DH: return SigKeyType::diffieHellman;
    default: return SigKeyType::none;
  }
}

std::string_view keyTypeName(SigKeyType type) {
  switch (type) {
    case SigKeyType::rsa: return "RSA";
    case SigKeyType::dsa: return "DSA";
    case SigKeyType::diffieHellman: return "DH";
    default: return "unknown";
  }
}

}  // namespace zolpren
