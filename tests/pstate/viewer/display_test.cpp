/*
 * Exercises a viewer's presentation state through the outputs meant for a screen, and through
 * edits that have to survive a round of saving and reading. Small images are built in memory and
 * attached to a state, the state is changed, and previews, display pixels or overlay bitmaps are
 * then compared with values short enough to work out by hand. The steps of a test build on one
 * another, since they share one state: layer, overlay and frame indices refer to what the earlier
 * calls left behind. Two helpers and a small struct copy the rendered data into values that can be
 * compared.
 */
#include <utility>

#include "image/display/gsdf_curve.h"
#include "tests/pstate/viewer/viewer_fixtures.h"

namespace zolpren::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Size = std::pair<uint32_t, uint32_t>;

Size previewSizeOf(ViewerPresentationState& state) {
  Size size;
  state.previewDimensions(size.first, size.second).ignore();
  return size;
}

// The buffer gets its size from the state just before rendering, so the two agree. A failed
// rendering gives an empty vector, which no comparison with real pixels can match.
Bytes previewOf(ViewerPresentationState& state) {
  Bytes bitmap(state.previewByteCount());
  return state.renderPreview(std::as_writable_bytes(std::span(bitmap))).good() ? bitmap : Bytes();
}

/// An activated overlay, drawn with 8 bits.
struct DrawnOverlay {
  // The condition is ignored because a failure is meant to show as empty pixels: `bitmap` starts
  // as null and the copy below is skipped. The members declared further down already hold their
  // defaults when this body runs.
  DrawnOverlay(ViewerPresentationState& state, size_t layer, size_t index) {
    const void* bitmap = nullptr;
    uint32_t height = 0;
    state.renderOverlayInLayer(layer, index, bitmap, width, height, left, top, isROI, foreground)
        .ignore();
    const auto* first = static_cast<const uint8_t*>(bitmap);
    // Copied, so that the pixels can be compared whatever happens to the state later. The product
    // is formed as size_t to keep it from wrapping at 32 bits.
    if (first) pixels.assign(first, first + size_t{width} * height);
  }

  Bytes pixels;
  uint32_t width = 0;
  uint32_t left = 0;
  uint32_t top = 0;
  bool isROI = false;
  uint16_t foreground = 0;
};

TEST(ViewerDisplay, PreviewFitsItsLimitsAndFollowsTheState) {
  ImageBuilder image(4, 2);
  image.bits(8, 8).pixels({10, 10, 200, 200, 10, 10, 200, 200});
  ViewerPresentationState state(nullptr, 0, 0, 0, 0, 2, 100);
  ASSERT_GOOD(open(state, image));
  ASSERT_GOOD(state.assignRotation(RotationCode::by270));
  ASSERT_FALSE(printOf(state).empty());
  // At attaching, the 4 by 2 image was halved to 2 by 1 to fit a width of 2, and the rotation
  // turns that into 1 by 2. Fitting the turned image afresh would give a larger preview.
  EXPECT_EQ(previewSizeOf(state), Size(1, 2)) << "the scale is that of attaching";
  // A turn by 270 degrees brings the right half to the top, hence 200 before 10. The inversion
  // below makes the second pixel 255 - 10 = 245.
  EXPECT_EQ(previewOf(state), (Bytes{200, 10}));
  ASSERT_GOOD(state.invertPresentationLut());
  EXPECT_EQ(previewOf(state).at(1), 245);

  ASSERT_GOOD(state.createPreview(16, 16));
  EXPECT_EQ(previewSizeOf(state), Size(8, 16));
  // Pixels are now four times as high as wide, so 4 by 2 pixels cover 4 by 8 units. Turned, that
  // is 8 by 4, which fills 16 by 8 of the limits.
  ASSERT_GOOD(state.currentDisplayedArea()->setPresentationPixelAspectRatio(0.25));
  ASSERT_GOOD(state.createPreview(16, 16));
  EXPECT_EQ(previewSizeOf(state), Size(16, 8));
  EXPECT_EQ(state.createPreview(0, 16), DcmCondIllegalCall);
  state.dropPreview();
  EXPECT_EQ(state.previewByteCount(), 0U);
}

TEST(ViewerDisplay, DisplayFunctionNeverReachesThePrint) {
  DiGsdfCurve monitor(0.5, 300, 256, DiDeviceType::Monitor);
  DiGsdfCurve deepMonitor(0.5, 300, 4096, DiDeviceType::Monitor);
  DisplayFunctions functions = {&monitor, nullptr};
  ImageBuilder image(1, 1);
  image.pixels({2048});
  ViewerPresentationState state(&functions);
  ASSERT_GOOD(open(state, image));

  const uint8_t* pixels = nullptr;
  Size size;
  ASSERT_GOOD(state.renderDisplayImage(pixels, size.first, size.second));
  EXPECT_LT(pixels[0], 64) << "mid-grey needs little light";
  EXPECT_NEAR(state.pvalueToDisplayValue(0x8000), pixels[0], 1);
  // With no function for 12 bits the value is only scaled, so the maximum stays the maximum. A
  // depth of 10 bits is not supported and gives 0.
  EXPECT_EQ(state.pvalueToDisplayValue(0xFFFF, 12), 0x0FFF);
  EXPECT_EQ(state.pvalueToDisplayValue(0xFFFF, 10), 0);

  // The state was built with the address of this array, so the entry is swapped in place. The
  // print still has to give the stored 2048 unchanged.
  functions[0] = &deepMonitor;
  state.applyDisplayTransforms(true);
  EXPECT_EQ(printOf(state), Words{2048});
}

TEST(ViewerOverlays, StateOverlaysHideThoseOfTheImage) {
  ImageBuilder image(3, 2);
  image.overlay(0x6000, 2, 1, {"#."}).overlay(0x6004, 1, 2, {".#"});
  image.set(tag::OverlayType.inGroup(0x6004), "R").set(tag::OverlayLabel.inGroup(0x6004), "LIVER");
  ViewerPresentationState state;
  ASSERT_GOOD(state.attachImageFile(image.file()));
  ASSERT_GOOD(state.appendGraphicLayer("MARKS"));
  EXPECT_EQ(state.imageOverlayCount(), 2U);
  EXPECT_EQ(state.imageOverlayLabel(2), "");

  // A state overlay in group 0x6000 hides the image's overlay of the same group, so only 0x6004 is
  // still counted and it moves to index 0. The second copy names no group and gets 0x6002.
  ASSERT_GOOD(state.addImageOverlayToState(image.dataset(), 0x6000, 0x6000));
  ASSERT_GOOD(state.addImageOverlayToState(image.dataset(), 0x6000));
  EXPECT_EQ(state.stateOverlayGroup(1), 0x6002);
  // The state holds 0x6000 and 0x6002 and the image 0x6004, so 0x6006 is the first free group. A
  // group passed as argument counts as free itself.
  EXPECT_EQ(state.findFreeOverlayGroup(), 0x6006);
  EXPECT_EQ(state.findFreeOverlayGroup(0x6002), 0x6002);
  ASSERT_EQ(state.imageOverlayCount(), 1U);
  EXPECT_EQ(state.imageOverlayLabel(0), "LIVER");
  EXPECT_EQ(state.imageOverlayLayerIndex(0), -1);

  // The second activation must not cancel the rebuilding that the first one needs.
  state.applyDisplayTransforms(true);
  ASSERT_GOOD(state.activateStateOverlay(0, 1));
  ASSERT_GOOD(state.activateImageOverlay(0, 0));
  EXPECT_EQ(state.activateImageOverlay(0, 0), DcmCondIllegalCall);
  EXPECT_EQ(DrawnOverlay(state, 0, 0).pixels, (Bytes{255, 0}));
  EXPECT_TRUE(DrawnOverlay(state, 0, 1).isROI);
  EXPECT_TRUE(state.overlayInLayerIsROI(0, 1));

  ASSERT_GOOD(state.assignRotation(RotationCode::by90));
  ASSERT_GOOD(state.assignGraphicLayerRecommendedGray(0, 0));
  state.applyDisplayTransforms(true);
  // Overlays in a layer are ordered by group: 0x6002 came before 0x6004, but as 0x6010 it comes
  // after, so its index goes from 0 to 1.
  ASSERT_GOOD(state.changeStateOverlayGroup(1, 0x6010));
  ASSERT_EQ(state.overlayGroupInLayer(0, 1), 0x6010);
  const DrawnOverlay turned(state, 0, 1);
  // The row "#." has become a column one pixel wide. The recommended gray of 0 makes the
  // foreground black on a background of 255, so the values are swapped too.
  EXPECT_EQ(turned.pixels, (Bytes{0, 255}));
  EXPECT_EQ((std::array{turned.width, turned.left, turned.top}), (std::array{1U, 1U, 1U}));

  ASSERT_GOOD(state.removeGraphicLayer(0));
  EXPECT_EQ(state.stateOverlayLayerIndex(1), -1);
  EXPECT_TRUE(DrawnOverlay(state, 0, 0).pixels.empty());
}

TEST(ViewerEditing, ObjectsCurvesAndShuttersSurviveSaving) {
  ImageBuilder image(1, 1);
  image.pixels({0, 0});
  for (const DcmElement& element : fields::datasetOf(fields::curve(0x5002))) {
    ASSERT_GOOD(image.dataset().insertCopy(element));
  }
  ViewerPresentationState state;
  ASSERT_GOOD(open(state, image));
  ASSERT_GOOD(state.appendGraphicLayer("NOTES"));
  ASSERT_GOOD(state.activateCurve(1, 0));

  ASSERT_GOOD(state.selectFrame(2));
  TextObjectItem* text = state.addTextObject(0, thisImage);
  ASSERT_TRUE(text);
  ASSERT_GOOD(text->readFromItem(fields::datasetOf(fields::textObject())));
  // The move also narrows the text from the whole image to the selected frame 2, which is why
  // frame 1 has none further down.
  ASSERT_GOOD(state.moveTextObject(0, 0, 1, thisFrame));
  GraphicObjectItem* graphic = state.addGraphicObject(1, allImages);
  ASSERT_TRUE(graphic);
  ASSERT_GOOD(graphic->readFromItem(fields::datasetOf(fields::graphicObject())));
  EXPECT_EQ(state.addTextObject(9, thisImage), nullptr);

  ASSERT_GOOD(state.setCircularShutter(100, 200, 50));
  EXPECT_EQ(state.addPolygonalShutterVertex(1, 1), DcmCondIllegalCall);
  ASSERT_GOOD(state.startPolygonalShutter(1, 2));
  ASSERT_GOOD(state.addPolygonalShutterVertex(2, 1));
  // Two vertices do not make a shutter yet. The third one repeats the first to close the outline,
  // and it is counted as a vertex of its own.
  EXPECT_FALSE(state.hasShutter(ShutterKind::polygonal));
  ASSERT_GOOD(state.addPolygonalShutterVertex(1, 2));

  ASSERT_GOOD(saveAndRead(state, state));
  // The move emptied layer 0, and an empty layer is not kept on saving, so what was in layer 1 is
  // now found at index 0.
  ASSERT_EQ(state.graphicLayerCount(), 1U);
  EXPECT_EQ(state.curveInLayer(0, 0), state.imageCurve(0));
  EXPECT_EQ(state.textObjectCount(0), 1U);
  ASSERT_GOOD(state.selectFrame(1));
  EXPECT_EQ(state.textObjectCount(0), 0U);
  EXPECT_EQ(state.graphicObjectCount(0), 1U);
  EXPECT_EQ(state.circularShutterCenterY(), 200);
  EXPECT_TRUE(state.hasShutter(ShutterKind::polygonal));
  EXPECT_EQ(state.polygonVertexCount(), 3U);
}

}  // namespace
}  // namespace zolpren::test
