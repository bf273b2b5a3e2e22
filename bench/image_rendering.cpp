// The steps from a 16-bit image to its print bitmap, each against copying the result once.

#include <vector>

#include "bench/harness/ratio.h"
#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"
#include "tests/fixtures/image_builder.h"

namespace zolpren::bench {
namespace {

// Has to fit `uint16_t`, and its half is the side of the small image, so it should stay even.
constexpr uint16_t kSide = 4096;
constexpr int kRepeats = 15;

/// Noise over all 16 bits, which is the hardest case for a lookup table.
std::unique_ptr<DiPictureHandle> openNoise(test::ImageBuilder& builder, size_t side) {
  std::vector<uint16_t> words(side * side);
  uint32_t state = 1;
  // The fixed seed gives every run the same pixels. The upper half of the state is taken because
  // the low bits of such a generator repeat after short periods.
  for (uint16_t& word : words) {
    state = state * 1664525 + 1013904223;
    word = static_cast<uint16_t>(state >> 16);
  }
  builder.bits(16, 16).setWords(tag::PixelData, EVR_OW, words);
  // The handle gets a pointer into `builder`; run() declares both builders before the handles, so
  // they are destroyed after them.
  auto image = std::make_unique<DiPictureHandle>(&builder.dataset(), XS_LittleEndianExplicit);
  require(image->status() == DiStatus::Normal, "opening the image");
  return image;
}

void requireImage(const std::unique_ptr<DiPictureHandle>& copy) {
  require(copy && copy->status() == DiStatus::Normal, "copying the image");
}

void run() {
  test::ImageBuilder largeFile(kSide, kSide);
  test::ImageBuilder smallFile(kSide / 2, kSide / 2);
  const auto large = openNoise(largeFile, kSide);
  const auto small = openNoise(smallFile, kSide / 2);
  DiMonoImage& mono = *large->monoImage();
  mono.useVoiWindow(30000, 40000);

  const auto measure = [&](std::string_view name, double limit, const std::function<void()>& work) {
    // The baseline is timed anew for each step, right before its work, so both numbers come from
    // similar conditions.
    const double baseline = bestSeconds(kRepeats, [&] {
      Buffer copy;
      require(copy.assign(mono.sampleStore()->samples().bytes()).good(), "copying memory");
    });
    reportRatio(name, bestSeconds(kRepeats, work), baseline, limit);
  };
  measure("render 4096 x 4096 through a window", 3, [&] {
    require(mono.renderFrame(0, 12) != nullptr, "rendering");
    // Drops the output within the timed work, so no run begins with the bitmap of the one before.
    mono.discardOutput();
  });
  // Going from 2048 to 4096 doubles each side, so the result has four times the pixels of its
  // source and as many as the large image.
  measure("double 2048 x 2048", 2, [&] { requireImage(small->makeScaledCopy(kSide, kSide)); });
  measure("rotate 4096 x 4096 by 90 degrees", 5, [&] { requireImage(large->makeRotatedCopy(90)); });
}

}  // namespace
}  // namespace zolpren::bench

int main() { zolpren::bench::run(); }
