/*
 * Checks how a viewer state deals with its image: which images it accepts, who owns them, what it
 * offers from them, and what it shows after the state beneath is replaced. The tests print a tiny
 * image and compare the words, so a table or image kept too long shows up as wrong values. An
 * untouched image of two pixels prints as 0 and 1, which is the baseline throughout. The last test
 * needs no viewer and decodes curves straight from a dataset.
 */
#include <functional>
#include <type_traits>
#include <utility>

#include "tests/fixtures/captured_console.h"
#include "tests/pstate/viewer/viewer_fixtures.h"

namespace zolpren::test {
namespace {

using namespace fields;

TEST(Attaching, AnUnusableImageLeavesTheFormerOne) {
  ImageBuilder good(2, 1);
  ViewerPresentationState state;
  ASSERT_GOOD(open(state, good));

  // Each entry alone spoils a 4 by 4 image: no rows, no bits per pixel, or a frame count far
  // beyond the stored pixels.
  const std::pair<DcmTagId, const char*> flaws[] = {
      {tag::Rows, "0"}, {tag::BitsAllocated, "0"}, {tag::NumberOfFrames, "2147483647"}};
  for (const auto& [id, value] : flaws) {
    auto bad = std::make_unique<DcmDataset>(ImageBuilder(4, 4).set(id, value).dataset());
    EXPECT_EQ(state.bindImageDataset(std::move(bad)), DcmCondIllegalCall) << id;
    // The call takes the pointer only on success, so after a refusal the caller still owns the
    // dataset.
    EXPECT_TRUE(bad);  // NOLINT(bugprone-use-after-move)
    // Two words, not sixteen: the former image is still the one printed.
    EXPECT_EQ(printOf(state), (Words{0, 1}));
  }
  state.releaseImage();
  EXPECT_EQ(state.printBitmapByteCount(), 0U);
  // This image was only lent to the state, so releasing it must leave the dataset intact.
  EXPECT_TRUE(good.dataset().containsTagWithValue(tag::PixelData));
}

TEST(Attaching, AnOwnedImageSurvivesAFailureAndBeingAttachedAgain) {
  ImageBuilder image(2, 1);
  // Stores the class UID as a number, which makes the image unusable until the element is removed
  // below.
  image.setWords(tag::SOPClassUID, EVR_US, Words{1});
  auto file = std::make_unique<DcmFileFormat>(image.file());
  // Taken before the move. It stays valid only because the state keeps the file.
  DcmDataset& dataset = file->dataset();

  ViewerPresentationState state;
  EXPECT_EQ(state.attachImageFile(std::move(file)), DcmCondIllegalCall);
  // Unlike bindImageDataset, this call takes the file even when it fails.
  EXPECT_FALSE(file);  // NOLINT(bugprone-use-after-move)
  dataset.remove(tag::SOPClassUID);
  // Binds a dataset inside the file the state already owns, so that file must not be freed to make
  // room for it.
  ASSERT_GOOD(state.bindImageDataset(dataset));
  EXPECT_EQ(printOf(state), (Words{0, 1}));

  DcmItem hardcopy;
  ASSERT_GOOD(state.putHardcopySourceReferences(hardcopy));
  // An image without a patient name yields this placeholder, not a missing element.
  EXPECT_EQ(valuesOf(hardcopy, tag::PatientsName), "^^^^");
  // Only the state itself is listed, as a reference to the image would need its class.
  EXPECT_EQ(itemsOf(hardcopy, tag::SourceImageSequence).size(), 1U) << "the image has no class";
}

TEST(Attaching, HardcopyNamesThePatientTheImageAndTheState) {
  ImageBuilder image(1, 1);
  image.set(tag::PatientsName, "Doe^Jane").set(tag::PatientID, "42");
  image.set(tag::SOPInstanceUID, kImageA);
  ViewerPresentationState state;
  ASSERT_GOOD(open(state, image));
  // The name already there must be overwritten by the image's.
  DcmDataset hardcopy = datasetOf({{tag::PatientsName, "Other"}});
  ASSERT_GOOD(state.putHardcopySourceReferences(hardcopy));

  EXPECT_EQ(valuesOf(hardcopy, tag::PatientsName), "Doe^Jane");
  EXPECT_EQ(valuesOf(hardcopy, tag::PatientID), "42");
  const std::vector<DcmItem> sources = itemsOf(hardcopy, tag::SourceImageSequence);
  // The image comes first, then the state, here with the class UID of grayscale softcopy
  // presentation states.
  ASSERT_EQ(sources.size(), 2U);
  EXPECT_EQ(valuesOf(sources[0], tag::ReferencedSOPInstanceUID), kImageA);
  EXPECT_EQ(valuesOf(sources[1], tag::ReferencedSOPClassUID), "1.2.840.10008.5.1.4.1.1.11.1");
  EXPECT_EQ(valuesOf(sources[1], tag::ReferencedSOPInstanceUID), state.instanceUIDText());
}

TEST(Attaching, ANewStateReplacesAllThatTheEngineBorrowed) {
  ImageBuilder image(2, 1);
  // The table starts at pixel value 0 and has 12 bits: pixel 0 becomes 4095 and pixel 1 becomes 0.
  image.lut(tag::VOILUTSequence, 0, 12, {4095, 0}).overlay(0x6000, 1, 1, {".#"});
  ViewerPresentationState state(nullptr, 0, 0, 0, 0, 8, 8);
  ASSERT_GOOD(open(state, image));
  EXPECT_EQ(printOf(state), (Words{4095, 0}));

  // The new state has neither table nor overlay, so those in use a moment ago are gone.
  ASSERT_GOOD(state.deriveFromImage(image.dataset(), OverlayActivationMode::ignoreOverlays,
                                    VoiActivationMode::voiNone));
  // The image is twice as wide as high, so within 8 by 8 the preview is 8 by 4.
  EXPECT_EQ(state.previewByteCount(), 8U * 4);
  EXPECT_EQ(printOf(state), (Words{0, 1}));
}

TEST(Attaching, ReplacingTheStateThroughTheBaseClassLeavesNothingBorrowed) {
  // Assignment would replace the tables without a word to the viewer.
  static_assert(!std::is_copy_assignable_v<PresentationStateObject>);
  static_assert(!std::is_move_assignable_v<PresentationStateObject>);
  ImageBuilder image(2, 1);
  image.lut(tag::VOILUTSequence, 0, 12, {4095, 0}).overlay(0x6000, 1, 1, {".#"});
  DcmDataset written;
  {
    // The scope ends the source before its written form is read, so nothing can lean on it.
    ViewerPresentationState source;
    ASSERT_GOOD(source.deriveFromImage(image.dataset(), OverlayActivationMode::ignoreOverlays,
                                       VoiActivationMode::voiNone));
    ASSERT_GOOD(source.writeToItem(written, false));
  }
  // Taking the base class by reference makes each call go through it, as in code that knows
  // nothing of the viewer.
  const std::pair<const char*, std::function<StatusCondition(PresentationStateObject&)>>
      replacements[] = {
          {"clear",
           [](PresentationStateObject& base) -> StatusCondition {
             base.clear();
             return StatusNormal;
           }},
          {"read", [&](PresentationStateObject& base) { return base.readFromItem(written); }},
          {"derive",
           [&](PresentationStateObject& base) {
             return base.deriveFromImage(image.dataset(), OverlayActivationMode::ignoreOverlays,
                                         VoiActivationMode::voiNone);
           }},
      };
  for (const auto& [name, replace] : replacements) {
    SCOPED_TRACE(name);
    ViewerPresentationState state;
    ASSERT_GOOD(open(state, image));
    // Proves that the table is in use before the replacement. Without this, the final check could
    // pass for the wrong reason.
    ASSERT_EQ(printOf(state), (Words{4095, 0}));
    ASSERT_GOOD(replace(state));
    EXPECT_EQ(printOf(state), (Words{0, 1}));
  }
}

TEST(Attaching, AStateReplacedThroughTheBaseClassKeepsItsInversion) {
  ImageBuilder image(2, 1);
  DcmDataset inverse;
  {
    ViewerPresentationState source;
    ASSERT_GOOD(source.deriveFromImage(image.dataset(), OverlayActivationMode::ignoreOverlays,
                                       VoiActivationMode::voiNone));
    ASSERT_GOOD(source.setPresentationLutShape(PresentationLutType::inverse));
    ASSERT_GOOD(source.writeToItem(inverse, false));
  }
  ASSERT_EQ(valuesOf(inverse, tag::PresentationLUTShape), "INVERSE");
  ImageBuilder monochrome1(2, 1);
  monochrome1.set(tag::PhotometricInterpretation, "MONOCHROME1");

  ViewerPresentationState state;
  ASSERT_GOOD(open(state, image));
  PresentationStateObject& base = state;
  ASSERT_GOOD(base.readFromItem(inverse));
  EXPECT_TRUE(state.isDisplayInverted());
  // Inverted 12-bit output is 4095 minus the value, so 0 and 1 become 4095 and 4094.
  EXPECT_EQ(printOf(state), (Words{4095, 4094}));
  // The attached image stays the same. The inversion comes from the image the state is derived
  // from, and the next derivation takes it back.
  ASSERT_GOOD(base.deriveFromImage(monochrome1.dataset()));
  EXPECT_TRUE(state.isDisplayInverted());
  ASSERT_GOOD(base.deriveFromImage(image.dataset()));
  EXPECT_FALSE(state.isDisplayInverted());
}

TEST(Attaching, WarnsOfWhatItIgnores) {
  ImageBuilder image(2, 1);
  // The slope is not a number. It is ignored with a warning, but the intercept still applies, so
  // pixels 0 and 1 become 10 and 11.
  image.set(tag::RescaleSlope, "steep").set(tag::RescaleIntercept, "10");
  ViewerPresentationState state;
  state.attachLog(nullptr, true, false);
  const CapturedConsole console;
  ASSERT_GOOD(open(state, image));
  EXPECT_EQ(console.errors(), "warning: unable to evaluate Modality Rescale Slope, ignoring.\n");
  double minimum = 0;
  double maximum = 0;
  ASSERT_GOOD(state.imageMinMaxPixelValue(minimum, maximum));
  EXPECT_EQ(std::pair(minimum, maximum), std::pair(10.0, 11.0));
}

TEST(Attaching, OffersTheWindowsAndTablesThatCanBeRead) {
  ImageBuilder image(2, 1);
  // Centers and widths pair up by position: 40 with 400 and 1234567 with 2000.5 are usable, x is
  // no number and 9 has no width. That leaves two windows, renumbered 0 and 1.
  image.set(tag::WindowCenter, R"(40\x\1234567\9)").set(tag::WindowWidth, R"(400\1\2000.5)");
  image.set(tag::WindowCenterWidthExplanation, "SOFT");
  image.lut(tag::VOILUTSequence, 0, 12, {}).lut(tag::VOILUTSequence, 0, 12, {4095, 0});
  ViewerPresentationState state;
  ASSERT_GOOD(state.attachImageFile(image.file()));

  ASSERT_EQ(state.imageVoiWindowCount(), 2U);
  EXPECT_EQ(state.imageVoiWindowExplanation(0), "SOFT");
  // The single explanation belongs to the first window. The second gets a generated text with six
  // significant digits.
  EXPECT_EQ(state.imageVoiWindowExplanation(1), "window center=1.23457E+06 width=2000.5");
  ASSERT_EQ(state.imageVoiLutCount(), 1U);
  // The empty table is left out, so the second one has index 0 and index 1 is out of range.
  EXPECT_EQ(state.selectImageVoiLut(1, thisImage), DcmCondIllegalCall);
  ASSERT_GOOD(state.selectImageVoiLut(0, thisImage));
  EXPECT_EQ(state.currentVoiDescription(), "VOI LUT entries=2 bits=12");
  EXPECT_EQ(printOf(state), (Words{4095, 0}));
  ASSERT_GOOD(state.selectImageVoiWindow(1, thisImage));
  // Both pixels lie far below a window around 1234567, so both print as 0.
  EXPECT_EQ(printOf(state), (Words{0, 0}));

  // A table sequence of the wrong type does not stop the image from being attached; it just offers
  // no tables.
  ASSERT_GOOD(state.attachImageFile(
      image.set(tag::Modality, "OT").setWords(tag::VOILUTSequence, EVR_US, Words{1}).file()));
  EXPECT_EQ(state.imageVoiLutCount(), 0U);
  EXPECT_EQ(state.imageModalityText(), "OT");
}

TEST(ImageCurves, DecodeEachRepresentationAndLeaveOutTheRest) {
  constexpr uint16_t kGroup = 0x5004;
  const auto stored = [](const char* representation, DcmVRKind vr, const char* data) -> Fields {
    return {{tag::DataValueRepresentation.inGroup(kGroup), representation},
            {{tag::CurveData.inGroup(kGroup), vr}, data}};
  };
  using Point = std::pair<double, double>;
  // The representation sets how the bytes are read, not the VR alone: 01 02 is 0x0201, or 513, and
  // the words 0000 3fc0 form 0x3fc00000, the float 1.5. A float 2 read as a 32-bit integer gives
  // 0x40000000. One word is too short for a point of two coordinates.
  const std::pair<Fields, std::optional<Point>> cases[] = {
      {stored("0", EVR_OB, R"(01\02\ff\ff)"), Point{513, 65535}},
      {stored("1", EVR_OW, R"(0201\ffff)"), Point{513, -1}},
      {stored("1", EVR_SS, R"(-3\4)"), Point{-3, 4}},
      {stored("2", EVR_FL, R"(1.5\-2)"), Point{1.5, -2}},
      {stored("2", EVR_OW, R"(0000\3fc0\0000\c000)"), Point{1.5, -2}},
      {stored("3", EVR_FD, R"(0.1\7)"), Point{0.1, 7}},
      {stored("4", EVR_SL, R"(-70000\7)"), Point{-70000, 7}},
      {stored("4", EVR_FL, R"(2\0)"), Point{0x40000000, 0}},
      {stored("0", EVR_OW, "0001"), {}},
      {stored("0", EVR_FL, R"(1\2)"), {}},
      {stored("3", EVR_SL, R"(1\2\3\4)"), {}},
      {stored("5", EVR_OW, R"(1\2)"), {}},
      {stored("0", EVR_LO, "text"), {}},
      {{{tag::CurveDimensions.inGroup(kGroup), "3"}}, {}},
      {{{tag::NumberOfPoints.inGroup(kGroup), "0"}}, {}},
      {{{tag::TypeOfData.inGroup(kGroup), "ECG"}}, {}},
      {{{tag::CurveDataDescriptor.inGroup(kGroup), "0"}}, {}},
  };
  for (const auto& [changes, expected] : cases) {
    SCOPED_TRACE(changes.back().text);
    ImageCurveList curves;
    ASSERT_GOOD(curves.readFromImage(datasetOf(with(curve(kGroup), changes))));
    // A curve that cannot be decoded is left out without failing the read.
    ASSERT_EQ(curves.haveCurveGroup(kGroup), expected.has_value());
    // Group 6004 has the same low byte as 5004 but must not match it.
    EXPECT_FALSE(curves.haveCurveGroup(0x6004));
    if (!expected) continue;
    Point point;
    EXPECT_GOOD(curves.itemAt(0)->getPoint(0, point.first, point.second));
    EXPECT_EQ(point, *expected);
    // The curve has one point, so index 1 is already past its end.
    EXPECT_EQ(curves.itemAt(0)->getPoint(1, point.first, point.second), DcmCondIllegalCall);
  }
}

}  // namespace
}  // namespace zolpren::test
