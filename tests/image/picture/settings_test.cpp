/*
 * Checks the display settings of a monochrome image by applying them to a small synthetic image
 * and comparing what it then renders. An ImageBuilder makes the dataset, OpenImage opens it,
 * settings go in through `->`, and rendered() reads the resulting levels back. Settings stay on
 * the image from one call to the next, so the statements within a test depend on their order.
 * Return codes are checked apart from the rendered values because the two do not always change
 * together.
 */
#include <algorithm>
#include <cmath>

#include "image/display/gsdf_curve.h"
#include "tests/image/picture_fixtures.h"

namespace zolpren::test {
namespace {

using enum DiPresentationShape;

std::pair<double, double> windowOf(const OpenImage& image) {
  // Starts at -1, a width that no accepted window has, so a pair that comes back as -1, -1 shows
  // that currentWindow wrote nothing.
  std::pair<double, double> window{-1, -1};
  image->currentWindow(window.first, window.second);
  return window;
}

TEST(Settings, AWindowReplacesTheVoiLutWhateverItAnswers) {
  ImageBuilder builder(2, 1);
  OpenImage image(builder);
  const LutElements lut(0, 8, {7, 9});
  EXPECT_EQ(image->dropVoiTransform(), kNothingToDo);
  EXPECT_EQ(image->useVoiWindow(1, 1), kDone);
  EXPECT_TRUE(image->useVoiTable(*lut.data, *lut.descriptor));
  EXPECT_EQ(rendered(image, 8), (Values{7, 9}));
  // The numbers equal those of the window set before the table, hence kNothingToDo, yet the table
  // must still give way: the output changes from 7, 9 to 0, 255.
  EXPECT_EQ(image->useVoiWindow(1, 1), kNothingToDo);
  EXPECT_EQ(rendered(image, 8), (Values{0, 255}));

  // The dataset holds no table, and the failed request must leave the current window in effect.
  EXPECT_FALSE(image->useDatasetVoiTable(0));
  EXPECT_EQ(rendered(image, 8), (Values{0, 255}));
  EXPECT_EQ(image->useVoiWindow(1, NAN), kRefused);
  EXPECT_EQ(image->useVoiWindow(1, 0.5), kRefused);
  // A refused window also removes the one before it: at 12 bits the samples 0 and 1 come out
  // unchanged instead of as 0 and 4095.
  EXPECT_EQ(rendered(image, 12), (Values{0, 1}));
  image->useVoiTable(*lut.data, *lut.descriptor);
  EXPECT_EQ(image->dropVoiTransform(), kDone);
}

TEST(Settings, WindowsAndTablesComeFromTheDataset) {
  ImageBuilder builder(2, 1);
  // Three centres but only two widths make two windows, since a window needs both. The second has
  // width 0, which is refused when it is selected.
  builder.set(tag::WindowCenter, "40\\50\\60").set(tag::WindowWidth, "400\\0");
  builder.set(tag::WindowCenterWidthExplanation, "SOFT\\BROKEN");
  builder.lut(tag::VOILUTSequence, 0, 8, {1, 2})
      .lut(tag::VOILUTSequence, 0, 8, {3, 4}, EVR_US, "HARD");
  OpenImage image(builder);
  EXPECT_EQ(std::pair(image->windowCount(), image->voiLutCount()), std::pair(2U, 2U));

  EXPECT_EQ(image->useDatasetWindow(0), kDone);
  // An index past the end changes nothing, so window 0 is still current below. Index 1 exists but
  // is unusable: it clears the current window and still brings its explanation along.
  EXPECT_EQ(image->useDatasetWindow(2), kRefused);
  EXPECT_EQ(windowOf(image), std::pair(40.0, 400.0));
  EXPECT_EQ(image->voiExplanation(), "SOFT");
  EXPECT_EQ(image->useDatasetWindow(1), kRefused);
  EXPECT_EQ(windowOf(image), std::pair(-1.0, -1.0));
  EXPECT_EQ(image->voiExplanation(), "BROKEN");

  EXPECT_TRUE(image->useDatasetVoiTable(1));
  EXPECT_EQ(rendered(image, 8), (Values{3, 4}));
  EXPECT_EQ(image->voiExplanation(), "HARD");
  PlainString text;
  EXPECT_STREQ(image->voiLutExplanation(1, text), "HARD");
  EXPECT_FALSE(image->voiLutExplanation(0, text) || image->voiLutExplanation(2, text));
}

TEST(Settings, WindowsComeFromTheSamples) {
  ImageBuilder builder(2, 2);
  builder.pixels({10, 20, 30, 100, 12, 14, 16, 18});
  OpenImage image(builder);
  EXPECT_EQ(image->useMinMaxWindow(), kDone);
  // A window covers its range inclusively: samples 10 to 100 give centre (10 + 100 + 1) / 2 = 55.5
  // and width 100 - 10 + 1 = 91.
  EXPECT_EQ(windowOf(image), std::pair(55.5, 91.0));
  // A non-zero argument leaves out the extremes 10 and 100 of both frames together, so 12 to 30
  // remain.
  image->useMinMaxWindow(5);
  EXPECT_EQ(windowOf(image), std::pair(21.5, 19.0));
  // Column 1 of frame 1 holds 14 and 18. Frame 0 would give 20 and 100.
  image->useRoiWindow(1, 0, 1, 2, 1);
  EXPECT_EQ(windowOf(image), std::pair(16.5, 5.0));
  EXPECT_EQ(image->voiExplanation(), "ROI Window");
  EXPECT_EQ(image->useRoiWindow(0, 0, 1, 1, 2), kRefused);
  // An eighth of the eight samples is one. Cutting it from the bottom moves the lower end from 10
  // to 11, while the upper end stays at 100.
  EXPECT_EQ(image->useHistogramWindow(0.125), kDone);
  EXPECT_EQ(windowOf(image), std::pair(56.0, 90.0));

  double minimum = 0;
  double maximum = 0;
  image.makeFrameCopy(1)->monoImage()->queryValueRange(minimum, maximum);
  EXPECT_EQ(std::pair(minimum, maximum), std::pair(12.0, 18.0));
}

TEST(Settings, ShapeTableAndPolarityDecideTheDirection) {
  struct Case {
    const char* photometric;
    DiPresentationShape shape;
    bool table;
    bool ascending;
  };
  // Without a shape, the photometric interpretation decides; a shape overrides it, and a table set
  // afterwards overrides the shape. The value 9 does not fall back to the photometric
  // interpretation, as MONOCHROME1 comes out ascending.
  const Case cases[] = {
      {"MONOCHROME2", None, false, true},     {"MONOCHROME1", None, false, false},
      {"MONOCHROME2", Inverse, false, false}, {"MONOCHROME1", Inverse, false, false},
      {"MONOCHROME1", Identity, false, true}, {"MONOCHROME1", Inverse, true, true},
      {"MONOCHROME2", LinOd, false, false},   {"MONOCHROME1", DiPresentationShape{9}, false, true},
  };
  const LutElements lut(0, 8, {0, 255});
  for (const Case& c : cases) {
    ImageBuilder builder(2, 1);
    OpenImage image(builder.set(tag::PhotometricInterpretation, c.photometric));
    image->useVoiWindow(1, 1);
    image->usePresentationShape(c.shape);
    if (c.table) image->usePresentationTable(*lut.data, *lut.descriptor);
    const Values up{0, 255};
    const Values down{255, 0};
    EXPECT_EQ(rendered(image, 8), c.ascending ? up : down) << &c - cases;
    EXPECT_EQ(image->useOutputPolarity(DiPolarity::Reverse), kDone);
    // Turning the 2 by 1 row gives a column with the samples in the same order, so the reversal
    // comes from the polarity alone and shows that the copy takes over the settings.
    EXPECT_EQ(rendered(*image.makeRotatedCopy(90), 8), c.ascending ? down : up) << &c - cases;
  }
}

TEST(Settings, TheInverseTableUndoesTheTable) {
  // Entry i holds 2 * i, up to 510, which needs the 9 bits given below. Going backwards, sample
  // 200 is found at entry 100 and 510 at entry 255.
  std::vector<uint16_t> doubling(256);
  for (size_t i = 0; i < doubling.size(); ++i)
    doubling[i] = static_cast<uint16_t>(2 * i);
  const LutElements lut(0, 9, doubling);
  ImageBuilder builder(3, 1);
  OpenImage image(builder.bits(16, 9).pixels({0, 200, 510}));
  EXPECT_TRUE(image->useInversePresentationTable(*lut.data, *lut.descriptor));
  EXPECT_EQ(rendered(image, 8), (Values{0, 100, 255}));
}

TEST(Settings, LinOdSpacesEqualDensitiesByPerception) {
  ImageBuilder builder(64, 64);
  OpenImage image(builder);
  image->usePresentationShape(LinOd);
  EXPECT_EQ(image->useHardcopyConditions(300, 20, 10, 2000), kRefused);
  // These conditions are already in effect. Densities are in hundredths: 10 + 2000 * 10^-0.2 is
  // about 1271.9 and 10 + 2000 * 10^-3 is 12, the two ends used below.
  EXPECT_EQ(image->useHardcopyConditions(20, 300, 10, 2000), kNothingToDo);
  const Values levels = rendered(image, 16);
  EXPECT_EQ(std::pair(levels.front(), levels.back()), std::pair(int64_t{65535}, int64_t{0}));
  EXPECT_TRUE(std::ranges::is_sorted(levels, std::greater()));
  // PS3.14 D.2 gives the JND indices 233.32 and 848.75 for the ends, 12 and 1271.9 cd/m².
  const double middle = DiGsdfCurve::luminanceToJndIndex(10 + 2000 * std::pow(10, -1.6));
  // Index 2047 is the middle of 4096 samples and so has about the mean density, (0.2 + 3.0) / 2 =
  // 1.6. Its level must lie where its JND index lies between the two ends.
  EXPECT_NEAR(static_cast<double>(levels[2047]), 65535 * (middle - 233.32) / (848.75 - 233.32),
              150);
  EXPECT_EQ(image->presentationShapeCode(), None);

  // Without illumination both ends have luminance 10. The conditions are accepted all the same,
  // and rendering falls back to the plain samples.
  EXPECT_EQ(image->useHardcopyConditions(20, 300, 10, 0), kDone);
  ImageMessages messages;
  EXPECT_EQ(rendered(image, 12), samplesOf(image));
  EXPECT_EQ(messages.take(),
            "WARNING: could not create presentation LUT for LinOD conversion\n"
            "         ... ignoring presentation LUT shape LinOD !\n");
}

TEST(Settings, PValuesBecomeDrivingLevels) {
  ImageBuilder builder(1, 1);
  OpenImage image(builder);
  const auto level = [&](uint16_t pValue, int bits) {
    // A value still at 9999 shows that the call wrote nothing, as for the bit counts 0 and 17.
    uint16_t value = 9999;
    const int result = image->pvalueToDrivingLevel(pValue, value, bits);
    return Values{result, value};
  };
  EXPECT_EQ(level(65535, 8), (Values{2, 255}));
  // 32768 * 255 / 65535 is about 127.5 and is cut to 127.
  EXPECT_EQ(level(32768, 8), (Values{2, 127}));
  EXPECT_EQ(level(1, 0), (Values{0, 9999}));
  EXPECT_EQ(level(1, 17), (Values{0, 9999}));

  DiGsdfCurve monitor(0.5, 300, 256, DiDeviceType::Monitor);
  EXPECT_TRUE(image->attachDisplayCurve(&monitor));
  // The curve has 256 levels, which match 8 bits but not 10, so the 10-bit request below is scaled
  // linearly again and answers 2 instead of 1.
  EXPECT_EQ(level(32768, 8), (Values{1, monitor.tableForDepth(16)->entries()[32768]}));
  EXPECT_EQ(level(65535, 10), (Values{2, 1023}));
  // The curve is a local declared after the image and is destroyed before it, so it is detached
  // first.
  EXPECT_EQ(image->detachDisplayCurve(), kDone);
  EXPECT_EQ(image->detachDisplayCurve(), kNothingToDo);
}

}  // namespace
}  // namespace zolpren::test
