/*
 * Renders very small images and compares the output pixel by pixel, first straight through the
 * renderer and then through whole images with overlay planes burnt in. The renderer tests share
 * one sample store in the fixture, to which every request points. The overlay tests build a
 * dataset, open it, then change planes, shutter value or display curve on the open image and
 * render again. Each of those checks therefore depends on the state that earlier lines left on the
 * image.
 */
#include "image/render/mono_renderer.h"

#include <sstream>

#include "image/display/gsdf_curve.h"
#include "tests/image/picture_fixtures.h"

namespace zolpren::test {
namespace {

class MonoRenderer : public ::testing::Test {
 protected:
  /// Through a window that leaves the values as they are.
  std::unique_ptr<DiMonoRendererBase> render(uint32_t frame, void* buffer = nullptr) const {
    DiRenderRequest request;
    request.buffer = buffer;
    request.store = &store_;
    request.size = {2, 2};
    request.frame = frame;
    // With centre 128 and width 256 the window runs from 127.5 - 127.5 = 0 to 127.5 + 127.5 = 255,
    // so an 8-bit sample maps to itself.
    request.windowCentre = 128;
    request.windowWidth = 256;
    return DiMonoRendererBase::create(request);
  }

  static std::string text(const DiMonoRendererBase& renderer) {
    std::ostringstream stream;
    return renderer.writeAsciiToStream(stream) ? stream.str() : "failed";
  }

  /// One frame and a half.
  DiMonoSampleStore store_{bufferOf(DiRepresentation::Unsigned8, {0, 17, 255, 17, 5, 6})};
};

TEST_F(MonoRenderer, AShortFrameEndsInZerosAndAMissingOneGivesNothing) {
  // Filled with nines, so that the zeros expected below prove that the renderer writes the missing
  // pixels itself.
  uint8_t buffer[] = {9, 9, 9, 9};
  EXPECT_EQ(text(*render(0)), "0 17 255 17 ");
  EXPECT_EQ(text(*render(1, buffer)), "5 6 0 0 ");
  // Frame 2 would start at sample 8, but the store holds six.
  EXPECT_EQ(render(2)->outputData(), nullptr);
  EXPECT_EQ(text(*render(2)), "failed");
}

TEST_F(MonoRenderer, OnlyItsOwnBufferIsHandedOver) {
  const auto owner = render(0);
  const void* address = owner->outputData();
  EXPECT_EQ(owner->releaseOutputData().data(), address);
  EXPECT_EQ(owner->outputData(), nullptr);
  // Frame 0 has no pixel of value 1, yet the answer is not Absent: once the output is handed over
  // there is nothing left to judge by.
  EXPECT_EQ(owner->valueAbsent(1), DiValueUse::UsedOrUnknown);

  uint8_t buffer[4];
  const auto borrower = render(0, buffer);
  EXPECT_EQ(borrower->outputData(), buffer);
  EXPECT_FALSE(borrower->releaseOutputData());
}

TEST_F(MonoRenderer, KnowsWhichValuesItRendered) {
  const auto renderer = render(1);
  EXPECT_EQ(renderer->valueAbsent(5), DiValueUse::UsedOrUnknown);
  // The two zeros that fill up frame 1 do not count as rendered values.
  EXPECT_EQ(renderer->valueAbsent(0), DiValueUse::Absent);
  EXPECT_EQ(renderer->valueAbsent(255), DiValueUse::Absent);
  EXPECT_EQ(renderer->valueAbsent(256), DiValueUse::AboveMaximum);
}

TEST(Pastel, IsRefusedAloudAndLeavesTheImageUsable) {
  ImageBuilder builder(2, 1);
  OpenImage image(builder);
  const CapturedConsole console;
  std::ostringstream stream;
  EXPECT_FALSE(image.writeNetpbmStream(stream, kPastelColorBits));
  // The header is already in the stream when the colour mode is refused, so a caller finds a
  // partial picture there.
  EXPECT_EQ(stream.str(), "P3\n2 1\n255\n");
  EXPECT_EQ(console.errors(), "WARNING: pastel color output not supported !\n");
  EXPECT_EQ(rendered(image, 12), (Values{0, 1}));
}

TEST(BurnIn, EveryModeStaysWithinTheOutputDepth) {
  using enum DiOverlayMode;
  struct Case {
    DiOverlayMode mode;
    int bits;
    Values expected;
  };
  // The samples are rendered as they are at 12 bits; the plane covers all but the last. Foreground,
  // threshold and shutter are all half of the range.
  const Case cases[] = {
      {Graphic, 8, {127, 127, 127, 127, 255}},
      {Graphic, 12, {2047, 2047, 2047, 2047, 4095}},
      {Graphic, 32, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, UINT32_MAX}},
      {ThresholdFill, 12, {2047, 2047, 2047, 1, 4095}},
      {ContrastMark, 8, {255, 0, 0, 0, 255}},
      {ContrastMark, 12, {4095, 0, 0, 0, 4095}},
      {InvertedGraphic, 12, {255, 256, 2047, 2048, 2047}},
      {RegionOfInterest, 8, {15, 16, 127, 128, 15}},
      {RegionOfInterest, 12, {255, 256, 2047, 2048, 15}},
      {BitmapShutter, 8, {127, 127, 127, 127, 255}},
      {BitmapShutter, 12, {2047, 2047, 2047, 2047, 4095}},
      {BitmapShutter, 16, {32768, 32768, 32768, 32768, 65535}},
      {BitmapShutter, 32, {0x80008000, 0x80008000, 0x80008000, 0x80008000, UINT32_MAX}},
  };
  ImageBuilder builder(5, 1);
  builder.pixels({255, 256, 2047, 2048, 4095}).overlay(0x6000, 1, 1, {"####."});
  OpenImage image(builder);
  DiOverlaySet& planes = *image->overlaySet(kDatasetOverlays);
  for (const Case& c : cases) {
    planes.showPlane(0, 0.5, 0.5, c.mode);
    // The shutter value is on a 16-bit scale: at 12 bits 32768 * 4095 / 65535 is cut to 2047, and
    // at 32 bits 32768 * 65537 gives 0x80008000.
    planes.setPlaneShutterValue(0, 32768);
    EXPECT_EQ(rendered(image, c.bits), c.expected) << static_cast<int>(c.mode) << ", " << c.bits;
  }

  DiGsdfCurve monitor(0.5, 300, 256, DiDeviceType::Monitor);
  image->attachDisplayCurve(&monitor);
  // The plane still has the last case's settings, BitmapShutter with 32768. Under a display curve
  // that value picks an entry of the 16-bit table instead of being scaled to 127.
  EXPECT_EQ(rendered(image, 8).front(), monitor.tableForDepth(16)->entries()[32768]);
  // Left attached, the 256-level curve would not fit the 12-bit rendering below and would add a
  // warning of its own.
  image->detachDisplayCurve();

  ImageMessages messages;
  planes.showPlane(0, 1, 1, DiOverlayMode{7});
  EXPECT_EQ(rendered(image, 12), samplesOf(image));
  EXPECT_EQ(messages.take(), "WARNING: unhandled overlay mode (7) !\n");
}

TEST(BurnIn, PlanesAreCutAtEveryEdgeAndLaterOnesWin) {
  ImageBuilder builder = blackImage(4, 3);
  // Origins count from 1, so 0, 0 cuts the first row and column of the plane, and 3, 2 pushes the
  // other plane's last column and row over the edge.
  builder.overlay(0x6000, 0, 0, {"...", ".##", ".#."}).overlay(0x6002, 3, 2, {"###", "###", "###"});
  builder.overlay(0x6004, -5, 1, {"###"}).overlay(0x6006, 1, 9, {"###"});
  OpenImage image(builder);
  EXPECT_EQ(pictureOf(image), (BitPicture{"##..", "#.##", "..##"}));

  const AddedPlane shutter({"##"});
  // The group number is that of a dataset plane, but both stay visible because they belong to
  // different sets.
  shutter.addTo(image, 0x6002, 2, 3, DiOverlayMode::BitmapShutter);
  image->overlaySet(kAddedOverlays)->setPlaneShutterValue(0x6002, 30000);
  EXPECT_EQ(pictureOf(image), (BitPicture{"##..", "#.##", ".++#"}));
}

TEST(BurnIn, DatasetPlanesKeepToTheirFramesInAnySelection) {
  ImageBuilder builder = blackImage(19, 1, 4);
  // Both patterns read the same backwards, so the flipped copy below must give the same picture.
  const BitPicture first{"#.................#"};
  const BitPicture second{".#...............#."};
  const BitPicture none{"..................."};
  // Frame origins count from 1: the plane's two frames belong to frame indices 1 and 2, and 0 and
  // 3 stay empty.
  builder.overlay(0x6000, 1, 1, {first[0], second[0]}, 2).set(tag::ImageFrameOrigin, "2");
  const OpenImage all(builder);
  const BitPicture expected[] = {none, first, second, none};
  for (uint32_t frame = 0; frame < 4; ++frame) {
    EXPECT_EQ(pictureOf(all, frame), expected[frame]);
    EXPECT_EQ(pictureOf(*all.makeFrameCopy(frame, 1)), expected[frame]);
    EXPECT_EQ(pictureOf(*all.makeFlippedCopy(true, false), frame), expected[frame]);
    EXPECT_EQ(pictureOf(OpenImage(builder, DiDocumentFlag::None, frame)), expected[frame]);
  }
}

}  // namespace
}  // namespace zolpren::test
