/*
 * Computes the digests for signatures with OpenSSL, driven by one table that ties each MAC type to
 * its name, length, library digest and class. A MAC object keeps one digest context: data is added
 * in any number of pieces, then finished once, and `startDigest` must come before the object is
 * used again.
 */
#include "security/sign/mac.h"

#include <openssl/evp.h>

#include <algorithm>
#include <iterator>

#include "data/base/conditions.h"
#include "security/sign/conditions.h"

namespace zolpren {
namespace {

template <typename Mac>
std::unique_ptr<SigMAC> make() {
  return std::make_unique<Mac>();
}

// The digest is held as a function, not as its result, because the library's call cannot run at
// compile time and the table is `constexpr`.
struct MacRow {
  SigMacType type;
  std::string_view name;
  uint32_t length;
  const EVP_MD* (*libraryDigest)();
  std::unique_ptr<SigMAC> (*make)();
};

// `length` must equal the library's digest size: `finishDigest` checks the room by it, but the
// library writes its full digest regardless.
constexpr MacRow kMacs[] = {
    {SigMacType::sha1, "SHA1", 20, EVP_sha1, make<SigSHA1MAC>},
    {SigMacType::ripemd160, "RIPEMD160", 20, EVP_ripemd160, make<SigRIPEMD160MAC>},
    {SigMacType::md5, "MD5", 16, EVP_md5, make<SigMD5MAC>},
};

// A type without a row gives the end of the table, not null, so compare with `std::end(kMacs)`
// before using the result.
const MacRow* rowOf(SigMacType type) { return std::ranges::find(kMacs, type, &MacRow::type); }

StatusCondition outcomeOf(int libraryResult) {
  return libraryResult > 0 ? StatusNormal : SigCondLibraryCallFailed;
}

}  // namespace

SigLibraryMAC::SigLibraryMAC(SigMacType type) : type_(type), context_(EVP_MD_CTX_new()) {
  startDigest().ignore();
}

StatusCondition SigLibraryMAC::startDigest() {
  if (!context_) return StatusNormal;
  return outcomeOf(EVP_DigestInit_ex(context_.get(), libraryDigestOf(type_), nullptr));
}

StatusCondition SigLibraryMAC::addData(std::span<const std::byte> bytes) {
  if (bytes.empty()) return StatusNormal;
  if (!context_) return DcmCondIllegalCall;
  return outcomeOf(EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()));
}

StatusCondition SigLibraryMAC::finishDigest(std::span<uint8_t> digest) {
  // A span of 16 bytes is enough for MD5 but is refused for SHA1, which needs 20.
  if (!context_ || digest.size() < macLength()) return DcmCondIllegalCall;
  return outcomeOf(EVP_DigestFinal_ex(context_.get(), digest.data(), nullptr));
}

uint32_t SigLibraryMAC::macLength() const { return rowOf(type_)->length; }

std::string_view SigLibraryMAC::macName() const { return rowOf(type_)->name; }

std::unique_ptr<SigMAC> makeMacNamed(std::string_view name) {
  const MacRow* row = std::ranges::find(kMacs, name, &MacRow::name);
  return row == std::end(kMacs) ? nullptr : row->make();
}

const EVP_MD* libraryDigestOf(SigMacType type) {
  const MacRow* row = rowOf(type);
  return row == std::end(kMacs) ? nullptr : row->libraryDigest();
}

}  // namespace zolpren
