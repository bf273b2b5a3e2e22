/*
 * Checks the gray values that go into the print bitmap, from stored pixels through modality and
 * VOI transforms to the presentation LUT. Expected levels run from 0 to 4095 and come from a
 * formula or a short table, with a tolerance of one or two levels for rounding. Inversion belongs
 * in the bitmap, whereas a presentation table is passed on beside it and is applied to the display
 * only. Several tests save the state and read it back, to show that the written form gives the
 * same pixels. The last ones cover VOI settings for single frames and the limits of listing
 * frames.
 */
#include <algorithm>
#include <cmath>
#include <numeric>

#include "support/text/numbers.h"
#include "tests/fixtures/voi_window.h"
#include "tests/pstate/viewer/viewer_fixtures.h"

namespace zolpren::test {
namespace {

using namespace fields;

// The sizes are compared first because the loop indexes both vectors. A failed assertion leaves
// this helper only, and the calling test goes on.
void expectNear(const Words& actual, const std::vector<double>& expected, double tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    ASSERT_NEAR(actual[i], expected[i], tolerance) << "pixel " << i;
  }
}

// A dataset with nothing but the sequence is enough for loading a presentation LUT.
DcmDataset lutFile(const Fields& table) {
  return datasetOf({sequence(tag::PresentationLUTSequence, {table})});
}

std::string tableIn(const DcmItem& item) {
  return valuesOf(itemsOf(item, tag::PresentationLUTSequence).at(0), tag::LUTData);
}

TEST(PrintGrayscale, FollowsTheWindowFormula) {
  // The 64 by 64 pixels hold each signed 12-bit value once, so the whole input range of the
  // transforms is compared.
  std::vector<int64_t> values(4096);
  std::iota(values.begin(), values.end(), -2048);
  ImageBuilder image(64, 64);
  image.bits(16, 12, true).pixels(values).set(tag::WindowCenter, "40").set(tag::WindowWidth, "400");
  image.set(tag::RescaleSlope, "2").set(tag::RescaleIntercept, "-1024");
  const auto expected = [&](double slope, double intercept, bool inverse) {
    std::vector<double> levels;
    for (const int64_t value : values) {
      // The rescaling comes before the window: stored value 532 gives 2 * 532 - 1024 = 40, the
      // window's center.
      const double level = windowed(static_cast<double>(value) * slope + intercept, 40, 400);
      levels.push_back(inverse ? 4095 - level : level);
    }
    return levels;
  };

  ViewerPresentationState state;
  ASSERT_GOOD(open(state, image));
  expectNear(printOf(state), expected(2, -1024, false), 2);

  ASSERT_GOOD(open(state, image.set(tag::PhotometricInterpretation, "MONOCHROME1")));
  expectNear(printOf(state), expected(2, -1024, true), 2);

  // A state without a modality transform overrules the image's, and its MONOCHROME1 too.
  const Fields wholeImage =
      with(displayedArea(), {{tag::DisplayedAreaBottomRightHandCorner, R"(64\64)"}});
  // The area is widened to 64 by 64 because the expected levels cover the whole image.
  ASSERT_GOOD(state.readState(datasetOf(
      with(fields::state(), {sequence(tag::SoftcopyVOILUTSequence, {window()}),
                             sequence(tag::DisplayedAreaSelectionSequence, {wholeImage})}))));
  ASSERT_GOOD(state.attachImageFile(image.file()));
  expectNear(printOf(state), expected(1, 0, false), 2);
  // The shape is now chosen by the image again, so MONOCHROME1 inverts the print. The modality
  // transform stays absent, hence still slope 1 and intercept 0.
  ASSERT_GOOD(state.resetPresentationLutShape());
  expectNear(printOf(state), expected(1, 0, true), 2);
}

/// 65536 entries that climb from 0 to 65535 twice.
Words sawtooth() {
  Words entries(65536);
  for (size_t i = 0; i < entries.size(); ++i) {
    // The cast drops the 17th bit, so the values start again from 0 at entry 32768. The last entry
    // would be 65534 and is raised below, so that the table reaches the full maximum.
    entries[i] = static_cast<uint16_t>(i * 2);
  }
  entries.back() = 65535;
  return entries;
}

TEST(PrintGrayscale, TablesGiveTheSamePixelsInEveryEncodingAndAfterSaving) {
  // Expected levels for the six pixels of the image below. Values outside a table take its first
  // or last entry: with a first value of -2, -32768 gives 0, and 1 and 16384 both give 32768,
  // which is 2048 of 4095. In the second table 16384 selects entry 49152, again 32768.
  const struct {
    int first;
    Words entries;
    std::vector<double> levels;
  } tables[] = {
      {-2, {0, 16384, 65535, 32768}, {0, 0, 1024, 4095, 2048, 2048}},
      {-32768, sawtooth(), {0, 4095, 4095, 0, 0, 2048}},
  };
  // `XS_Unknown` stands for using the dataset as built, without encoding it. Implicit little
  // endian does not carry the value representation, so reading has to settle it from elsewhere.
  const std::pair<DcmVRKind, DcmXferSyntax> encodings[] = {{EVR_US, XS_Unknown},
                                                           {EVR_SS, XS_Unknown},
                                                           {EVR_OW, XS_BigEndianExplicit},
                                                           {EVR_OW, XS_LittleEndianImplicit}};
  for (const DcmTagId sequenceTag : {tag::ModalityLUTSequence, tag::VOILUTSequence}) {
    for (const auto& [first, entries, levels] : tables) {
      for (const auto& [vr, xfer] : encodings) {
        SCOPED_TRACE(testing::Message() << sequenceTag << first << ' ' << toUnderlying(vr) << ' '
                                        << toUnderlying(xfer));
        ImageBuilder image(6, 1);
        image.bits(16, 16, true).pixels({-32768, -2, -1, 0, 1, 16384});
        image.lut(sequenceTag, first, 16, entries, vr);
        auto dataset = xfer == XS_Unknown ? std::make_unique<DcmDataset>(image.dataset())
                                          : decodeDataset(bytesOf(image.encoded(xfer)), xfer);
        ASSERT_TRUE(dataset);
        DcmItem* item = nullptr;
        ASSERT_GOOD(dataset->findSequenceItem(sequenceTag, item));
        ASSERT_GOOD(item->setElementText(tag::ModalityLUTType, "US"));

        ViewerPresentationState state;
        ViewerPresentationState saved;
        ASSERT_GOOD(state.deriveFromImage(*dataset));
        // Saved before an image is bound, so `saved` knows only what was derived and written. Both
        // states then get the same dataset, and their prints have to match exactly.
        ASSERT_GOOD(saveAndRead(state, saved));
        ASSERT_GOOD(state.bindImageDataset(*dataset));
        ASSERT_GOOD(saved.bindImageDataset(*dataset));
        expectNear(printOf(state), levels, 1);
        EXPECT_EQ(printOf(saved), printOf(state));
      }
    }
  }
}

TEST(PrintGrayscale, PresentationTableShowsOnTheDisplayAndSurvivesSaving) {
  ImageBuilder image(3, 1);
  image.bits(16, 16).pixels({0, 16384, 40960});
  for (const DcmVRKind vr : {EVR_US, EVR_OW}) {
    for (const DcmXferSyntax xfer : {XS_Unknown, XS_LittleEndianImplicit}) {
      ImageBuilder file(1, 1);
      file.lut(tag::PresentationLUTSequence, 0, 16, sawtooth(), vr);
      const auto encoded = decodeDataset(bytesOf(file.encoded(XS_LittleEndianImplicit)));
      ViewerPresentationState state;
      ASSERT_GOOD(open(state, image));
      ASSERT_GOOD(state.loadPresentationLut(xfer == XS_Unknown ? file.dataset() : *encoded));
      // The second pass repeats the checks on the state after it has been written and read back.
      for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint8_t> shown(3);
        ASSERT_GOOD(state.renderDisplayImageInto(std::as_writable_bytes(std::span(shown))));
        // On the display, 16384 selects 32768, half of 255, and 40960 selects 16384, a quarter.
        // The print shows the pixels before the table, so 16384 is simply 1024 of 4095 there.
        expectNear({shown.begin(), shown.end()}, {0, 127.5, 63.75}, 1);
        expectNear(printOf(state), {0, 1024, 2560}, 1);
        ASSERT_GOOD(saveAndRead(state, state));
      }
    }
  }
}

TEST(PrintGrayscale, TableTravelsBesideTheBitmapOfAMonochrome1Image) {
  ImageBuilder image(3, 1);
  image.pixels({0, 1000, 4095}).set(tag::PhotometricInterpretation, "MONOCHROME 1");
  ViewerPresentationState state;
  ASSERT_GOOD(open(state, image));
  ASSERT_GOOD(state.loadPresentationLut(lutFile(lut())));
  EXPECT_TRUE(state.isDisplayInverted());
  expectNear(printOf(state), {4095, 3095, 0}, 1);

  DcmItem forPrint;
  DcmItem stored;
  ASSERT_GOOD(state.putPresentationLutForPrint(forPrint));
  ASSERT_GOOD(state.presentationLut().writeToItem(stored, false));
  // The bitmap is already inverted, so the print gets the table in its loaded order. The stored
  // state has no such bitmap and keeps the reversed table instead. Both ways, pixel 0 ends at the
  // table's last entry, 4095.
  EXPECT_EQ(tableIn(forPrint), R"(0\100\4095)");
  EXPECT_EQ(tableIn(stored), R"(4095\100\0)");
}

TEST(PrintGrayscale, InverseTableReversesAMonochrome1ImageOnce) {
  Words ramp(4096);
  std::iota(ramp.begin(), ramp.end(), 0);
  ImageBuilder image(3, 1);
  image.pixels({0, 1000, 4095}).set(tag::PhotometricInterpretation, "MONOCHROME1");
  image.lut(tag::PresentationLUTSequence, 0, 12, ramp);
  ViewerPresentationState state;
  ASSERT_GOOD(open(state, image));
  ASSERT_GOOD(state.loadPresentationLut(image.dataset()));

  // The stored table falls, and so does its inverse; the reversal makes the bitmap rise.
  expectNear(printOf(state, true), {0, 1000, 4095}, 1);
  // Printing a smaller area makes a new bitmap, which has to be reversed exactly once too. The
  // ordinary print after it shows that asking for an inverse table changes nothing for later
  // calls.
  ASSERT_GOOD(selectArea(state, 1, 1, 2, 1));
  expectNear(printOf(state, true), {0, 1000}, 1);
  EXPECT_EQ(printOf(state), (Words{4095, 3095}));
}

TEST(PrintGrayscale, LoadingALutKeepsTheInversionAndReportsFailure) {
  ViewerPresentationState state;
  // A falling table is not an inversion: what counts is whether the state inverts, not the
  // direction of the entries.
  ASSERT_GOOD(state.loadPresentationLut(lutFile(lut(R"(3\0\12)", R"(4095\7\0)"))));
  EXPECT_FALSE(state.isDisplayInverted());
  EXPECT_FALSE(state.presentationLut().isInverting());

  ASSERT_GOOD(state.invertPresentationLut());
  // Loading from an empty item fails and leaves the inverse shape in place.
  EXPECT_EQ(state.loadPresentationLut(DcmItem()), DcmCondIllegalCall);
  EXPECT_EQ(state.presentationLut().type(), PresentationLutType::inverse);

  // A linear optical density shape has no inverse, so the call is refused and nothing is inverted.
  ASSERT_GOOD(state.setPresentationLutShape(PresentationLutType::linOD));
  EXPECT_EQ(state.invertPresentationLut(), DcmCondIllegalCall);
  EXPECT_FALSE(state.isDisplayInverted());
}

TEST(PrintGrayscale, GammaCurveSpansTheWindowOrTheImage) {
  ImageBuilder image(3, 1);
  image.pixels({0, 1024, 4095}).set(tag::RescaleSlope, "1").set(tag::RescaleIntercept, "-1024");
  ViewerPresentationState state;
  EXPECT_EQ(state.setGammaVoiLut(1, thisImage), DcmCondIllegalCall);
  ASSERT_GOOD(open(state, image));
  // Gamma has to be a positive, finite number, and 1e-9 is refused as too small although it is
  // positive.
  for (const double gamma : {0.0, -1.0, 1e-9, HUGE_VAL, std::nan("")}) {
    EXPECT_EQ(state.setGammaVoiLut(gamma, thisImage), DcmCondIllegalCall) << gamma;
  }

  // With no window the curve spans the image's 4096 values after rescaling, from -1024 to 3071.
  // Pixel 1024 lies a quarter of the way up, and 0.25 to the power of 1/2 is 0.5, hence 2048.
  ASSERT_GOOD(state.setGammaVoiLut(2, thisImage));
  EXPECT_EQ(state.currentVoiDescription(), "LUT with gamma 2.0, descriptor 4096/-1024/16");
  ASSERT_GOOD(saveAndRead(state, state));
  // The first mapped value of -1024 needs a signed descriptor, and this has to survive saving.
  EXPECT_EQ(state.currentSoftcopyVoi()->lutDescriptor().tag().evr(), EVR_SS);
  expectNear(printOf(state), {0, 2048, 4095}, 1);

  for (const double gamma : {0.3, 0.7, 1.0, 1.9, 2.2}) {
    // This window spans 0 to 65535, which takes 65536 entries. A 16-bit descriptor writes that
    // number as 0.
    ASSERT_GOOD(state.setVoiWindow(32768, 65536, {}, thisImage));
    ASSERT_GOOD(state.setGammaVoiLut(gamma, thisImage));
    EXPECT_TRUE(state.currentVoiDescription().ends_with("descriptor 0/0/16"));
    // The last entry has to be exactly the maximum for every gamma, without a rounding error that
    // falls short or wraps to 0.
    EXPECT_EQ(u16OrZero(state.currentSoftcopyVoi()->lutData(), 65535), 65535);
  }
  // By the standard's window formula this runs from 9.25 to 9.75 and contains no whole value, so
  // there is nothing to build a table from.
  ASSERT_GOOD(state.setVoiWindow(10, 1.5, {}, thisImage));
  EXPECT_EQ(state.setGammaVoiLut(1, thisImage), DcmCondIllegalCall);
}

TEST(PrintGrayscale, EachFrameHasItsOwnVoi) {
  ImageBuilder image(1, 1);
  image.pixels({100, 100, 100});
  ViewerPresentationState state;
  ASSERT_GOOD(open(state, image));
  // A window width below 1 is refused, and no VOI is left behind.
  EXPECT_EQ(state.setVoiWindow(10, 0.5, {}, thisImage), DcmCondIllegalCall);
  EXPECT_EQ(state.currentSoftcopyVoi(), nullptr);

  ASSERT_GOOD(state.setVoiWindow(10, 2, "bright", thisImage));
  ASSERT_GOOD(state.selectFrame(2));
  // The description passed in comes from the very state that the call is about to change.
  ASSERT_GOOD(state.setVoiWindow(500, 2, state.currentVoiDescription(), thisFrame));
  ASSERT_GOOD(state.selectFrame(3));
  // Frame 3 alone loses the window set for the image, so the other two keep theirs.
  state.deactivateVoi(thisFrame);
  ASSERT_GOOD(saveAndRead(state, state));

  Words levels;
  for (const uint32_t frame : {1U, 2U, 3U}) {
    ASSERT_GOOD(state.selectFrame(frame));
    levels.push_back(printOf(state).at(0));
  }
  // All pixels are 100: above the window around 10, below the one around 500, and unchanged
  // without a VOI.
  EXPECT_EQ(levels, (Words{4095, 0, 100}));
  // Frames count from 1 to 3, and a refused number leaves the selection as it was.
  EXPECT_EQ(state.selectFrame(0), DcmCondIllegalCall);
  EXPECT_EQ(state.selectFrame(4), DcmCondIllegalCall);
  EXPECT_EQ(state.selectedFrame(), 3U);
}

TEST(PrintGrayscale, FramesThatAreOnlyDeclaredAreNotListedOneByOne) {
  ImageBuilder image(1, 1);
  // The image declares a million frames but holds one pixel. Settings for the whole image work,
  // whereas one for a single frame would need the others listed by number and is refused.
  image.set(tag::NumberOfFrames, "1000001");
  ViewerPresentationState state;
  ASSERT_GOOD(open(state, image));
  ASSERT_GOOD(state.setVoiWindow(10, 2, {}, thisImage));
  EXPECT_EQ(state.setVoiWindow(20, 2, {}, thisFrame), DcmCondIllegalCall);
  EXPECT_EQ(state.setDisplayedArea(PresentationSizeMode::scaleToFit, 1, 1, 2, 2, 1, thisFrame),
            DcmCondIllegalCall);
}

TEST(PrintGrayscale, AFrameGetsItsOwnVoiOnlyWhileTheOthersFitOneList) {
  // Frames 1 to 12773 as one list take 65531 bytes; the length of an attribute is 16 bits.
  for (const uint32_t frames : {12773U, 12774U}) {
    ImageBuilder image(1, 1);
    image.set(tag::NumberOfFrames, std::to_string(frames));
    ViewerPresentationState state;
    ASSERT_GOOD(open(state, image));
    ASSERT_GOOD(state.setVoiWindow(10, 2, {}, thisImage));
    ASSERT_GOOD(state.selectFrame(2));
    // Without frame 2, the list of 12774 frames takes 65537 - 2 = 65535 bytes. DICOM pads values
    // to an even length, and 65536 no longer fits in 16 bits.
    if (frames > 12773) {
      EXPECT_EQ(state.setVoiWindow(20, 2, {}, thisFrame), DcmCondIllegalCall);
      continue;
    }
    ASSERT_GOOD(state.setVoiWindow(20, 2, {}, thisFrame));
    DcmDataset written;
    ASSERT_GOOD(state.writeToItem(written, false));
    const auto voi = itemsOf(written, tag::SoftcopyVOILUTSequence);
    ASSERT_EQ(voi.size(), 2U);
    const DcmItem narrowed = itemsOf(voi.at(0), tag::ReferencedImageSequence).at(0);
    // The first item is the old window, now listing every frame but 2. Dropping the digit and its
    // separator saves two bytes.
    EXPECT_EQ(valuesOf(narrowed, tag::ReferencedFrameNumber).size(), 65531U - 2);
  }
}

TEST(PrintGrayscale, TheWindowAppliesHoweverOddTheInstanceUidIs) {
  // A backslash, surrounding blanks or no text at all must not keep the state from recognizing its
  // own image. If the window were lost, the second pixel would print as 1 and not as 4095.
  for (const char* instanceUID : {R"(1.2\3.4)", " 1.2 ", ""}) {
    ImageBuilder image(2, 1);
    image.set(tag::WindowCenter, "1").set(tag::WindowWidth, "2");
    ViewerPresentationState state;
    ASSERT_GOOD(open(state, image.set(tag::SOPInstanceUID, instanceUID)));
    EXPECT_EQ(printOf(state), (Words{0, 4095})) << instanceUID;
  }
}

}  // namespace
}  // namespace zolpren::test
