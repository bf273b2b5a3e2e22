#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

// OpenSSL's own names, declared here so that its headers stay out of ours.
using BIGNUM = struct bignum_st;
using BIO = struct bio_st;
using EVP_MD = struct evp_md_st;
using EVP_MD_CTX = struct evp_md_ctx_st;
using EVP_PKEY = struct evp_pkey_st;
using EVP_PKEY_CTX = struct evp_pkey_ctx_st;
using X509 = struct x509_st;
using X509_CRL = struct X509_crl_st;
using X509_STORE = struct x509_store_st;
using X509_STORE_CTX = struct x509_store_ctx_st;

/// What the signatures and the TLS transport share in their dealings with OpenSSL.
namespace zolpren {

/// Registers the digests, ciphers and error texts. Calling it again does no harm.
void initializeCryptoLibrary();

struct CryptoDeleter {
  void operator()(BIGNUM* number) const;
  void operator()(BIO* channel) const;
  void operator()(EVP_MD_CTX* context) const;
  void operator()(EVP_PKEY* key) const;
  void operator()(EVP_PKEY_CTX* context) const;
  void operator()(X509* certificate) const;
  void operator()(X509_CRL* list) const;
  void operator()(X509_STORE* store) const;
  void operator()(X509_STORE_CTX* context) const;
  void operator()(char* text) const;
};

/// An owned object of the crypto library.
template <typename T>
using CryptoPtr = std::unique_ptr<T, CryptoDeleter>;

/// The form of a file with a key, certificates or a revocation list. Any other value means PEM.
enum class CryptoFileFormat : int32_t { pem = 1, der = 2 };

/// The library's number for `format`.
int libraryFileType(CryptoFileFormat format);

/// A channel that reads the file; null when that cannot be opened.
CryptoPtr<BIO> openCryptoFile(std::string_view fileName);

enum class SigKeyType : int32_t { rsa = 0, dsa = 1, diffieHellman = 2, none = 3 };

/// `none` for null and for a key of any other type.
SigKeyType keyTypeOf(const EVP_PKEY* key);

/// "RSA", "DSA", "DH" or "unknown".
std::string_view keyTypeName(SigKeyType type);

}  // namespace zolpren
