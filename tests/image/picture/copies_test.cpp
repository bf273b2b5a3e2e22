/*
 * Checks the size, pixel size and samples of scaled, clipped, rotated, flipped and rendered image
 * copies, and that impossible requests give no copy. Each test describes a dataset with an
 * ImageBuilder, opens it as an OpenImage and compares the results with values worked out by hand.
 * Changes in place run beside the copies, since both must lead to the same samples. The last test
 * chains the steps into one bitmap.
 */
#include <cmath>

#include "tests/image/picture_fixtures.h"

namespace zolpren::test {
namespace {

Values sizeOf(const std::unique_ptr<DiPictureHandle>& image) {
  return image ? Values{image->width(), image->height()} : Values{};
}

TEST(Copies, TakeTheirSizeFromTheRequest) {
  ImageBuilder builder(8, 4);
  const OpenImage image(builder.set(tag::PixelSpacing, "1\\0.5"));
  constexpr auto kNone = Interpolation::None;
  EXPECT_EQ(sizeOf(image.makeScaledCopy(0, 0)), (Values{8, 4}));
  // A zero side is derived from the other: 30 rows are 7.5 times 4, and 7.5 * 8 gives 60 columns.
  // With the last argument true the pixel shape counts too, and 60 * 0.5 / 1 gives 30.
  EXPECT_EQ(sizeOf(image.makeScaledCopy(0, 30)), (Values{60, 30}));
  EXPECT_EQ(sizeOf(image.makeScaledCopy(0, 30, kNone, true)), (Values{30, 30}));
  EXPECT_EQ(sizeOf(image.makeScaledCopy(30, 0, kNone, true)), (Values{30, 30}));
  EXPECT_EQ(sizeOf(image.makeScaledCopy(70000, 1)), (Values{65535, 1}));
  EXPECT_EQ(sizeOf(image.makeScaledCopyByFactors(1e30, 0.6)), (Values{65535, 2}));
  // A zero width or height reaches to the far edge of the image: 8 - (-2) = 10 columns and 4 - 1 =
  // 3 rows.
  EXPECT_EQ(sizeOf(image.makeClippedCopy(-2, 1, 0, 0)), (Values{10, 3}));
  EXPECT_EQ(sizeOf(image.makeClippedScaledCopyByFactors(2, 1, 0, 2, 1.5, 2)), (Values{9, 4}));
}

TEST(Copies, AreRefusedForImpossibleRequests) {
  ImageBuilder builder(8, 4);
  OpenImage image(builder);
  EXPECT_FALSE(image.makeScaledCopy(1, 0));
  EXPECT_FALSE(image.makeScaledCopyByFactors(-1, 1));
  EXPECT_FALSE(image.makeScaledCopyByFactors(1, NAN));
  EXPECT_FALSE(image.makeClippedCopy(8, 0, 0, 0));
  EXPECT_FALSE(image.makeClippedCopy(INT32_MIN, 0, 0, 0));
  // In 32 bits 4 + UINT32_MAX wraps to 3, which would look like an area inside the image.
  EXPECT_FALSE(image.makeClippedScaledCopy(4, 0, UINT32_MAX, 2, 3, 3));
  EXPECT_FALSE(image.makeFrameCopy(1));
  EXPECT_FALSE(image.makeFlippedCopy(false, false));
  EXPECT_FALSE(image.makeRotatedCopy(45) || image.makeRotatedCopy(450));
  EXPECT_FALSE(image.makeOutputCopy(1, 8) || image.makeOutputCopy(0, 0));
  ImageMessages messages;
  EXPECT_FALSE(image.makeClippedScaledCopy(-1, 0, 4, 4, 8, 8));
  EXPECT_EQ(messages.take(),
            "ERROR: combined clipping & scaling outside image boundaries not yet supported !\n");
}

TEST(Copies, KeepTheTrueSizeOfTheirPixels) {
  const auto pixelSize = [](const std::unique_ptr<DiPictureHandle>& copy) {
    return std::pair(copy->image()->pixelWidth(), copy->image()->pixelHeight());
  };
  ImageBuilder builder(4, 4);
  const OpenImage image(builder.set(tag::PixelSpacing, "1\\0.5"));
  // The true extent stays: 4 columns of 0.5 spread over 8 are 0.25 wide, and 4 rows of 1 squeezed
  // into 2 are 2 high.
  EXPECT_EQ(pixelSize(image.makeScaledCopy(8, 2)), std::pair(0.25, 2.0));
  EXPECT_EQ(pixelSize(image.makeRotatedCopy(-90)), std::pair(1.0, 0.5));
  // Clipping leaves the pixels as they are.
  EXPECT_EQ(pixelSize(image.makeClippedCopy(0, 0, 1, 2)), std::pair(0.5, 1.0));
  image->forcePixelAspectRatio(2);
  EXPECT_EQ(pixelSize(image.makeScaledCopy(8, 0)), std::pair(1.0, 0.5));
  EXPECT_EQ(pixelSize(image.makeScaledCopy(8, 0, Interpolation::None, true)), std::pair(1.0, 1.0));
}

TEST(Copies, AgreeWithChangesInPlaceAlsoForOneColumn) {
  for (const FrameSize size : {FrameSize{3, 2}, {1, 6}, {6, 1}}) {
    for (const int degree : {90, -180, 270, 360}) {
      ImageBuilder builder(size.columns, size.rows);
      OpenImage image(builder.pixels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
      const auto copy = image.makeRotatedCopy(degree)->makeFlippedCopy(true, false);
      EXPECT_EQ(image.rotateInPlace(degree), degree == 360 ? kNothingToDo : kDone);
      // A turn by 90 makes one row of 6 into one column, where a horizontal flip has nothing to
      // exchange.
      EXPECT_EQ(image.flipInPlace(true, false), image.width() == 1 ? kNothingToDo : kDone);
      EXPECT_EQ(image->size(), copy->image()->size());
      EXPECT_EQ(samplesOf(image), samplesOf(*copy));
    }
  }
}

TEST(Copies, OfShortDataEndInBlankFrames) {
  ImageBuilder builder(2, 2);
  // Three frames of 4 pixels need 12 values but 5 are given: the second frame becomes 5, 0, 0, 0
  // and the third is blank.
  OpenImage image(builder.bits(8, 8).pixels({1, 2, 3, 4, 5}).set(tag::NumberOfFrames, "3"));
  ASSERT_EQ(image.rotateInPlace(90), kDone);
  ASSERT_EQ(image.flipInPlace(false, true), kDone);
  const auto copy = image.makeFlippedCopy(true, false)->makeRotatedCopy(90)->makeScaledCopy(4, 1);
  // The two turns and two flips cancel out. Scaling to 4 x 1 then keeps the first row of each
  // frame and doubles its pixels: 1, 2 gives 1, 1, 2, 2.
  EXPECT_EQ(samplesOf(*copy), (Values{1, 1, 2, 2, 5, 5, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(copy->monoImage()->sampleStore()->usedCount(), 8U);
  EXPECT_EQ(samplesOf(*copy->makeFrameCopy(1)), (Values{5, 5, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(samplesOf(*copy->makeClippedCopy(-1, 0, 2, 1, UINT16_MAX)),
            (Values{255, 1, 255, 5, 255, 0}));

  double minimum = 1;
  double maximum = 0;
  // This corner holds 1, 5 and 0 in the three frames, so the minimum comes from the blank one.
  image.makeClippedCopy(1, 1, 1, 1)->monoImage()->queryValueRange(minimum, maximum);
  EXPECT_EQ(std::pair(minimum, maximum), std::pair(0.0, 5.0));
}

TEST(Copies, ABrokenImageCannotBeTurned) {
  ImageBuilder builder(3, 2);
  OpenImage image(builder.remove(tag::BitsStored));
  EXPECT_EQ(image.rotateInPlace(90), kRefused);
  EXPECT_EQ(image.flipInPlace(true, true), kRefused);
  EXPECT_EQ(image.width(), 3U);
  EXPECT_EQ(image.makeRotatedCopy(90)->status(), DiStatus::InvalidImage);
}

TEST(Copies, RenderedOutputIsNotInvertedAgain) {
  ImageBuilder builder(2, 1);
  OpenImage image(builder);
  image->useVoiWindow(1, 1);
  image->useOutputPolarity(DiPolarity::Reverse);
  // The copy already holds the reversed values; a second reversal would give 0, 4095.
  EXPECT_EQ(rendered(*image.makeOutputCopy(0, 12), 12), (Values{4095, 0}));
}

TEST(Copies, TheWayToAPrintBitmap) {
  ImageBuilder builder(4, 3);
  builder.set(tag::PhotometricInterpretation, "MONOCHROME1");
  builder.pixels({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200});
  builder.overlay(0x6000, 2, 1, {"#"}).overlay(0x6002, 1, 3, {"#.."});
  OpenImage image(builder);
  image->useVoiWindow(2048, 4096);
  const AddedPlane shutter({"#", "#"});
  shutter.addTo(image, 0x6000, 3, 2, DiOverlayMode::BitmapShutter);
  image->overlaySet(kAddedOverlays)->setPlaneShutterValue(0x6000, 32768);

  // A right turn and a horizontal flip exchange rows and columns.
  ASSERT_EQ(image.rotateInPlace(90), kDone);
  ASSERT_EQ(image.flipInPlace(true, false), kDone);
  const auto bitmap =
      image.makeOutputCopy(0, 12)->makeClippedCopy(0, -1, 4, 4, 16384)->makeScaledCopy(8, 8);
  // Fill and shutter values are given on a scale up to 65535: 16384 * 4095 / 65535 = 1023.8 and
  // 32768 * 4095 / 65535 = 2047.5, both cut to whole numbers.
  constexpr uint16_t kFill = 1023;
  constexpr uint16_t kGrey = 2047;
  // Rows here are the original columns, below one row of fill. MONOCHROME1 turns 100 into 4095 -
  // 100 = 3995, and the two dataset overlays show as 4095 in place of 900 and 200.
  const uint16_t expected[4][4] = {{kFill, kFill, kFill, kFill},
                                   {3995, 3595, 4095, kFill},
                                   {4095, 3495, 3095, kFill},
                                   {3795, kGrey, kGrey, kFill}};
  std::vector<uint16_t> words(64);
  const auto buffer = std::as_writable_bytes(std::span(words));
  ASSERT_TRUE(bitmap->image()->renderIntoBuffer(buffer, 0, 12));
  for (size_t i = 0; i < words.size(); ++i) {
    // Each expected value covers 2 x 2 pixels: pixel 27 is row 3, column 3 and reads
    // expected[1][1] = 3595.
    EXPECT_EQ(words[i], expected[i / 16][i % 8 / 2]) << "pixel " << i;
  }

  ImageMessages messages;
  EXPECT_FALSE(bitmap->image()->renderIntoBuffer(buffer.first(127), 0, 12));
  EXPECT_EQ(messages.take(), "ERROR: given output buffer is too small (only 127 bytes) !\n");
}

}  // namespace
}  // namespace zolpren::test
