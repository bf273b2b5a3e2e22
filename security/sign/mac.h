#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "security/sign/crypto_library.h"
#include "support/base/status.h"

namespace zolpren {

enum class SigMacType : int32_t { sha1 = 0, ripemd160 = 1, md5 = 2 };

/// The digest that a signature signs, which DICOM calls its MAC. A new object is already started.
class SigMAC {
 public:
  SigMAC() = default;
  SigMAC(const SigMAC&) = delete;
  SigMAC& operator=(const SigMAC&) = delete;
  virtual ~SigMAC() = default;

  /// Forgets all that was added.
  virtual StatusCondition startDigest() = 0;
  virtual StatusCondition addData(std::span<const std::byte> bytes) = 0;

  /// Writes `macLength` bytes; less room is `DcmCondIllegalCall`.
  virtual StatusCondition finishDigest(std::span<uint8_t> digest) = 0;

  virtual uint32_t macLength() const = 0;
  virtual SigMacType macKind() const = 0;

  /// The defined term of MAC Algorithm (0400,0015).
  virtual std::string_view macName() const = 0;
};

/// A MAC that the crypto library computes.
class SigLibraryMAC : public SigMAC {
 public:
  StatusCondition startDigest() final;
  StatusCondition addData(std::span<const std::byte> bytes) final;
  StatusCondition finishDigest(std::span<uint8_t> digest) final;
  uint32_t macLength() const final;
  SigMacType macKind() const final { return type_; }
  std::string_view macName() const final;

 protected:
  explicit SigLibraryMAC(SigMacType type);

 private:
  SigMacType type_;
  CryptoPtr<EVP_MD_CTX> context_;
};

class SigSHA1MAC final : public SigLibraryMAC {
 public:
  SigSHA1MAC() : SigLibraryMAC(SigMacType::sha1) {}
};

class SigRIPEMD160MAC final : public SigLibraryMAC {
 public:
  SigRIPEMD160MAC() : SigLibraryMAC(SigMacType::ripemd160) {}
};

class SigMD5MAC final : public SigLibraryMAC {
 public:
  SigMD5MAC() : SigLibraryMAC(SigMacType::md5) {}
};

/// The MAC of exactly that `macName`; null when there is none.
std::unique_ptr<SigMAC> makeMacNamed(std::string_view name);

/// The library's digest for `type`; null for a value outside the enumeration.
const EVP_MD* libraryDigestOf(SigMacType type);

}  // namespace zolpren
