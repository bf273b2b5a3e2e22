/*
 * Signs and verifies message digests through OpenSSL's EVP_PKEY functions, for RSA and DSA keys.
 * signDigest and verifyDigest share makeContext, which prepares a fresh context for each call. The
 * subclasses supply what differs: how the digest is announced and how long a stored signature is
 * without padding. makeAlgorithmForKey chooses the subclass from the type of the key.
 */
#include "security/sign/algorithm.h"

#include <openssl/evp.h>

#include <algorithm>

#include "security/sign/conditions.h"

namespace zolpren {

CryptoPtr<EVP_PKEY_CTX> SigLibraryAlgorithm::makeContext(int (*begin)(EVP_PKEY_CTX*),
                                                         SigMacType macType) const {
  const EVP_MD* digest = libraryDigestOf(macType);
  CryptoPtr<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new(key_.get(), nullptr));
  // The order matters: the context must exist before begin uses it, and OpenSSL accepts a
  // signature digest only after the operation has been initialised.
  if (!digest || !context || begin(context.get()) <= 0 || !announceDigest(*context, *digest)) {
    return nullptr;
  }
  return context;
}

StatusCondition SigLibraryAlgorithm::signDigest(std::span<const uint8_t> digest, SigMacType macType,
                                                std::span<uint8_t> signature,
                                                uint32_t& length) const {
  if (!key_) return SigCondInitializationFailed;
  length = 0;
  const auto context = makeContext(EVP_PKEY_sign_init, macType);
  // The library would take a null buffer as a question about the length, and report success.
  if (!context || signature.empty()) return SigCondLibraryCallFailed;

  // Goes in as the room in the buffer and comes back as the bytes written, which for DSA can be
  // fewer than signatureLength.
  size_t written = signature.size();
  if (EVP_PKEY_sign(context.get(), signature.data(), &written, digest.data(), digest.size()) <= 0) {
    return SigCondLibraryCallFailed;
  }
  length = static_cast<uint32_t>(written);
  return StatusNormal;
}

StatusCondition SigLibraryAlgorithm::verifyDigest(std::span<const uint8_t> digest,
                                                  SigMacType macType,
                                                  std::span<const uint8_t> signature,
                                                  bool& valid) const {
  valid = false;
  if (!key_) return SigCondInitializationFailed;
  const auto context = makeContext(EVP_PKEY_verify_init, macType);
  if (!context) return SigCondLibraryCallFailed;

  // A DSA signature with length byte 69 takes 2 + 69 = 71 bytes; stored as 72 with a final zero,
  // it is checked as 71. With length byte 70 all 72 bytes belong to it, even if the last is zero.
  // For an empty signature the size comparison fails, so back() is not reached.
  const bool padded = signature.size() == unpaddedLength(signature) + 1 && signature.back() == 0;
  const size_t length = signature.size() - (padded ? 1 : 0);
  const int verdict =
      EVP_PKEY_verify(context.get(), signature.data(), length, digest.data(), digest.size());
  if (verdict < 0) return SigCondLibraryCallFailed;
  valid = verdict > 0;
  return StatusNormal;
}

uint32_t SigLibraryAlgorithm::signatureLength() const {
  // Raising a negative size to 0 keeps the cast from turning it into a huge length.
  return key_ ? static_cast<uint32_t>(std::max(EVP_PKEY_get_size(key_.get()), 0)) : 0;
}

bool SigRSAAlgorithm::announceDigest(EVP_PKEY_CTX& context, const EVP_MD& digest) const {
  // A PKCS #1 v1.5 signature embeds the identifier of its digest, so the library has to know which
  // one it is.
  return EVP_PKEY_CTX_set_signature_md(&context, &digest) > 0;
}

size_t SigRSAAlgorithm::unpaddedLength(std::span<const uint8_t> /*stored*/) const {
  return signatureLength();
}

/// A DSA signature does not name its digest, and the library takes only the SHA family by name.
bool SigDSAAlgorithm::announceDigest(EVP_PKEY_CTX& /*context*/, const EVP_MD& /*digest*/) const {
  return true;
}

/// Two numbers of at most 256 bits always fit DER's short form: one byte of tag, one of length.
size_t SigDSAAlgorithm::unpaddedLength(std::span<const uint8_t> stored) const {
  constexpr size_t kHeaderSize = 2;
  return stored.size() < kHeaderSize ? stored.size() : kHeaderSize + stored[1];
}

std::unique_ptr<SigAlgorithm> makeAlgorithmForKey(EVP_PKEY* key) {
  if (!key || EVP_PKEY_up_ref(key) <= 0) return nullptr;
  // Takes over the reference just added, so a key of another type has it released on return. The
  // caller's own reference is untouched.
  CryptoPtr<EVP_PKEY> reference(key);
  switch (keyTypeOf(key)) {
    case SigKeyType::rsa: return std::make_unique<SigRSAAlgorithm>(std::move(reference));
    case SigKeyType::dsa: return std::make_unique<SigDSAAlgorithm>(std::move(reference));
    default: return nullptr;
  }
}

}  // namespace zolpren
