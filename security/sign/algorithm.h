#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "security/sign/crypto_library.h"
#include "security/sign/mac.h"
#include "support/base/status.h"

namespace zolpren {

/// Signs a digest with a private key, or checks such a signature with a public one.
///
/// Without a key both give `SigCondInitializationFailed`; what the library refuses gives
/// `SigCondLibraryCallFailed`.
class SigAlgorithm {
 public:
  SigAlgorithm() = default;
  SigAlgorithm(const SigAlgorithm&) = delete;
  SigAlgorithm& operator=(const SigAlgorithm&) = delete;
  virtual ~SigAlgorithm() = default;

  /// `signature` needs room for `signatureLength` bytes; `length` tells how many were written.
  virtual StatusCondition signDigest(std::span<const uint8_t> digest, SigMacType macType,
                                     std::span<uint8_t> signature, uint32_t& length) const = 0;

  /// A signature that does not match is no failure: it only leaves `valid` false. The zero byte
  /// with which an OB value pads a signature of odd length is allowed for.
  virtual StatusCondition verifyDigest(std::span<const uint8_t> digest, SigMacType macType,
                                       std::span<const uint8_t> signature, bool& valid) const = 0;

  /// The longest signature that the key can make, in bytes; 0 without a key.
  virtual uint32_t signatureLength() const = 0;

  virtual SigKeyType algorithmKind() const = 0;
};

/// An algorithm that the crypto library performs with one of its keys.
class SigLibraryAlgorithm : public SigAlgorithm {
 public:
  StatusCondition signDigest(std::span<const uint8_t> digest, SigMacType macType,
                             std::span<uint8_t> signature, uint32_t& length) const final;
  StatusCondition verifyDigest(std::span<const uint8_t> digest, SigMacType macType,
                               std::span<const uint8_t> signature, bool& valid) const final;
  uint32_t signatureLength() const final;

 protected:
  explicit SigLibraryAlgorithm(CryptoPtr<EVP_PKEY> key) : key_(std::move(key)) {}

 private:
  /// Tells the library which digest it is given, where that makes a difference.
  virtual bool announceDigest(EVP_PKEY_CTX& context, const EVP_MD& digest) const = 0;

  /// How long the signature that begins `stored` is without padding.
  virtual size_t unpaddedLength(std::span<const uint8_t> stored) const = 0;

  /// A context that `begin` has made ready to sign or to verify; null on failure.
  CryptoPtr<EVP_PKEY_CTX> makeContext(int (*begin)(EVP_PKEY_CTX*), SigMacType macType) const;

  CryptoPtr<EVP_PKEY> key_;
};

/// RSA with the padding of PKCS #1 v1.5.
class SigRSAAlgorithm final : public SigLibraryAlgorithm {
 public:
  explicit SigRSAAlgorithm(CryptoPtr<EVP_PKEY> key) : SigLibraryAlgorithm(std::move(key)) {}

  SigKeyType algorithmKind() const override { return SigKeyType::rsa; }

 private:
  bool announceDigest(EVP_PKEY_CTX& context, const EVP_MD& digest) const override;
  size_t unpaddedLength(std::span<const uint8_t> stored) const override;
};

/// DSA, whose signature is a DER-encoded pair of numbers.
class SigDSAAlgorithm final : public SigLibraryAlgorithm {
 public:
  explicit SigDSAAlgorithm(CryptoPtr<EVP_PKEY> key) : SigLibraryAlgorithm(std::move(key)) {}

  SigKeyType algorithmKind() const override { return SigKeyType::dsa; }

 private:
  bool announceDigest(EVP_PKEY_CTX& context, const EVP_MD& digest) const override;
  size_t unpaddedLength(std::span<const uint8_t> stored) const override;
};

/// The algorithm for `key`, with a reference of its own to it; null unless that is RSA or DSA.
std::unique_ptr<SigAlgorithm> makeAlgorithmForKey(EVP_PKEY* key);

}  // namespace zolpren
