// bench_sign_verify: verifying a signed 32 MB image against the bare digest of its pixels.

#include <vector>

#include "bench/harness/ratio.h"
#include "data/dict/tags.h"
#include "data/tree/dataset.h"
#include "support/text/format.h"
#include "tests/fixtures/signer.h"

namespace zolpren::bench {
namespace {

// 16,777,216 samples of 2 bytes make the 32 MB.
constexpr size_t kPixelCount = size_t{4096} * 4096;
constexpr int kRepeats = 7;

// Signs once, outside the timed part, so each run verifies the same image. The image is made anew
// for each algorithm and so never carries a second signature.
void measure(const test::Signer& signer, std::string_view macName) {
  const std::vector<uint16_t> pixels(kPixelCount, 0x0123);
  DcmDataset image;
  require(image.setElementArrayU16(tag::PixelData, pixels).good(), "make the image");
  require(signer.sign(image, macName).good(), "sign");

  const double verifying =
      bestSeconds(kRepeats, [&] { require(test::verifySignature(image).good(), "verify"); });
  const double digesting = bestSeconds(kRepeats, [&] {
    // A new object per run, because finishDigest() ends the calculation. Its length sets the
    // buffer, as the algorithms differ: 20 bytes for SHA1 and RIPEMD160, 16 for MD5.
    const std::unique_ptr<SigMAC> mac = makeMacNamed(macName);
    std::vector<uint8_t> digest(mac->macLength());
    require(mac->addData(std::as_bytes(std::span(pixels))).good(), "digest");
    require(mac->finishDigest(digest).good(), "finish the digest");
  });
  reportRatio(concat("verify a 32 MB image / its bare ", macName), verifying, digesting, 1.5);
}

}  // namespace
}  // namespace zolpren::bench

int main() {
  const zolpren::test::TestAuthority authority;
  const zolpren::test::Signer signer(authority.issue("signer"));
  for (const char* macName : {"SHA1", "RIPEMD160", "MD5"}) {
    zolpren::bench::measure(signer, macName);
  }
}
