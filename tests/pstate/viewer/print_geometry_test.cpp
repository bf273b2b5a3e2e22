/*
 * Checks the print bitmap pixel by pixel against a simple model of cropping, turning, flipping and
 * enlarging. The model cuts the area out of a frame as a grid of 12-bit values, turns and mirrors
 * the grid, and repeats its pixels by a whole factor; the state has to arrive at the same words by
 * its own route. Further tests cover the choice of that factor, the limits on sizes and buffers,
 * shutters, the physical size, and areas that belong to single frames.
 */
#include <climits>
#include <numeric>

#include "tests/pstate/viewer/viewer_fixtures.h"

namespace zolpren::test {
namespace {

using namespace fields;
using Grid = std::vector<Words>;

// Reads the columns from left to right, each from the bottom up, as the new rows: {{1, 2}, {3, 4}}
// becomes {{3, 1}, {4, 2}}. The grid must have at least one row, and its rows must be equally
// long.
Grid turnedClockwise(const Grid& grid) {
  Grid turned(grid.front().size());
  for (size_t x = 0; x < turned.size(); ++x) {
    for (auto row = grid.rbegin(); row != grid.rend(); ++row) {
      turned[x].push_back((*row)[x]);
    }
  }
  return turned;
}

/// The print that `grid` should give, worked out pixel by pixel.
Words expectedPrint(Grid grid, int turns, bool flipped, size_t factor = 1) {
  // Turning comes before mirroring, and the order matters: swapped, a quarter turn with a flip
  // would give a different picture.
  for (int turn = 0; turn < turns; ++turn) {
    grid = turnedClockwise(grid);
  }
  Words bitmap;
  for (Words& row : grid) {
    if (flipped) std::reverse(row.begin(), row.end());
    for (size_t i = 0; i < factor * factor * row.size(); ++i) {
      // Dividing by the factor repeats a pixel, and the remainder starts the row again for its
      // repeated lines. With factor 2, {1, 2} gives 1 1 2 2 and then 1 1 2 2 once more.
      bitmap.push_back(row[i / factor % row.size()]);
    }
  }
  return bitmap;
}

// Corners of a displayed area, counted from 1 and both included; they may lie outside the image.
struct Edges {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

constexpr int32_t kColumns = 5;
constexpr int32_t kRows = 3;
constexpr int32_t kFirstValue = 1000;

/// The second of three frames that count up from `kFirstValue`, in a white surround.
Grid secondFrame(const Edges& area) {
  // The loops start at the corner minus 1 because pixels count from 0 here. The area {-1, 2, 6, 5}
  // gives columns -2 to 5 and rows 1 to 4, of which columns 0 to 4 and rows 1 to 2 show the image.
  // Adding `kRows` to y skips the first frame, so the second starts at 1015.
  Grid grid;
  for (int32_t y = area.top - 1; y < area.bottom; ++y) {
    Words& row = grid.emplace_back();
    for (int32_t x = area.left - 1; x < area.right; ++x) {
      const bool inside = x >= 0 && x < kColumns && y >= 0 && y < kRows;
      row.push_back(
          static_cast<uint16_t>(inside ? kFirstValue + (kRows + y) * kColumns + x : 4095));
    }
  }
  return grid;
}

TEST(PrintGeometry, IsExactUnderEveryOrientationAndArea) {
  std::vector<int64_t> values(size_t{3} * kColumns * kRows);
  std::iota(values.begin(), values.end(), kFirstValue);
  ImageBuilder image(kColumns, kRows);
  image.pixels(values);

  // This state lives through the whole test and goes from one orientation and area to the next,
  // while `fresh` goes straight to its goal. A difference between them points to something left
  // over from an earlier step.
  ViewerPresentationState cycled;
  ASSERT_GOOD(open(cycled, image));
  // In turn the whole image, a part of it, an area that overlaps its edges, and one that misses it
  // entirely.
  for (const Edges& area : {Edges{1, 1, 5, 3}, {2, 1, 4, 2}, {-1, 2, 6, 5}, {9, 9, 10, 9}}) {
    // An order with every kind of step from one orientation to the next.
    for (const int orientation : {1, 4, 5, 7, 2, 6, 3, 0, 7, 5, 4, 1, 3}) {
      const int turns = orientation % 4;
      const bool flipped = orientation >= 4;
      SCOPED_TRACE(testing::Message() << area.left << ", orientation " << orientation);
      ViewerPresentationState fresh;
      ASSERT_GOOD(open(fresh, image));

      for (ViewerPresentationState* state : {&fresh, &cycled}) {
        ASSERT_GOOD(state->selectFrame(2));
        ASSERT_GOOD(state->assignShutterPresentationValue(0xFFFF));
        ASSERT_GOOD(state->assignRotation(RotationCode{turns}));
        ASSERT_GOOD(state->assignFlip(flipped));
        ASSERT_GOOD(selectArea(*state, area.left, area.top, area.right, area.bottom));
        // Undoes the minimum that the previous round left in `cycled`, which would otherwise still
        // enlarge the bitmap.
        ASSERT_GOOD(state->setMinimumPrintResolution(0, 0));
        EXPECT_EQ(printOf(*state), expectedPrint(secondFrame(area), turns, flipped));

        uint32_t width = 0;
        ASSERT_GOOD(state->printBitmapWidth(width));
        // One more than twice the width cannot be met by doubling, so the factor has to be 3: a
        // width of 5 asks for 11 and gets 15.
        ASSERT_GOOD(state->setMinimumPrintResolution(2 * width + 1, 0));
        EXPECT_EQ(printOf(*state), expectedPrint(secondFrame(area), turns, flipped, 3));
      }
    }
  }
}

TEST(PrintGeometry, SizesTheBitmapByWholeFactors) {
  // The smallest whole factor that meets both minimums comes first, then division by the smallest
  // whole number that meets the maximum. For 3000 by 100 that is times 10, giving 30000 by 1000,
  // then divided by 8, giving 3750 by 125, even though the minimum height is lost. Corners in
  // reverse order span the same area, and a side does not shrink below 1.
  const struct {
    Edges area;
    uint32_t minX, minY, max;
    uint32_t width, height;
  } cases[] = {
      {{1, 1, 300, 100}, 0, 0, 0, 300, 100},
      {{300, 100, 1, 1}, 1000, 0, 0, 1200, 400},
      {{1, 1, 300, 100}, 1000, 1000, 0, 3000, 1000},
      {{1, 1, 4097, 10}, 0, 0, 4096, 2048, 5},
      {{1, 1, 3000, 100}, 1000, 1000, 4096, 3750, 125},
      {{1, 1, 9000, 1}, 0, 0, 4096, 3000, 1},
      // Refused.
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1024, 1024, 4096, 0, 0},
      {{1, 1, 65536, 1}, 0, 0, 4096, 0, 0},
      {{1, 1, 65535, 32769}, 0, 0, 0, 0, 0},
      {{1, 1, 1000, 1}, 0, UINT32_MAX, 0, 0, 0},
  };
  ImageBuilder image(4, 4);
  for (const auto& [area, minX, minY, max, expectedWidth, expectedHeight] : cases) {
    SCOPED_TRACE(area.right);
    ViewerPresentationState state(nullptr, minX, minY, max, max);
    ASSERT_GOOD(open(state, image));
    ASSERT_GOOD(selectArea(state, area.left, area.top, area.right, area.bottom));
    // Starting from 1 shows that a refusal sets both sizes to 0.
    uint32_t width = 1;
    uint32_t height = 1;
    EXPECT_EQ(state.printBitmapDimensions(width, height).good(), expectedWidth != 0);
    EXPECT_EQ(width, expectedWidth);
    EXPECT_EQ(height, expectedHeight);
    EXPECT_EQ(printOf(state).size(), size_t{width} * height);
  }
}

TEST(PrintGeometry, AreaAtTheEndOfTheNumbersIsAllSurround) {
  ImageBuilder image(4, 4);
  ViewerPresentationState state;
  ASSERT_GOOD(open(state, image));
  ASSERT_GOOD(state.assignShutterPresentationValue(0xFFFF));
  // Two columns at the lowest 32-bit number, where subtracting 1 to count from 0 would overflow.
  // Turning by 180 degrees makes the state walk them from the other end.
  ASSERT_GOOD(selectArea(state, INT32_MIN, 1, INT32_MIN + 1, 1));
  for (const RotationCode rotation : {RotationCode::none, RotationCode::by180}) {
    ASSERT_GOOD(state.assignRotation(rotation));
    EXPECT_EQ(printOf(state), Words(2, 4095));
  }
}

TEST(PrintGeometry, TheLargestAreaIsReducedWithoutBeingCutOutFirst) {
  ImageBuilder image(2, 2);
  image.pixels({7, 8, 9, 10});
  // The area is 65535 by 65535, over four thousand million pixels, yet the maximum of 3 divides it
  // by 21845 to 3 by 3. A size limit may therefore be applied to the result only, not to the area.
  ViewerPresentationState state(nullptr, 0, 0, 3, 3);
  ASSERT_GOOD(open(state, image));
  ASSERT_GOOD(state.assignShutterPresentationValue(0xFFFF));
  // The first of every 21845 columns and rows shows, and the middle ones cross at pixel (2, 1).
  ASSERT_GOOD(selectArea(state, 2 - 21845, 1 - 21845, 1 + 2 * 21845, 2 * 21845));
  EXPECT_EQ(printOf(state), (Words{4095, 4095, 4095, 4095, 8, 4095, 4095, 4095, 4095}));
}

TEST(PrintGeometry, RefusesAWrongBufferAndLimitsThatLeaveNoRoom) {
  ImageBuilder image(2, 1);
  ViewerPresentationState state(nullptr, 0, 0, 4096, 4096);
  EXPECT_EQ(state.renderPrintBitmap({}), DcmCondIllegalCall);
  EXPECT_EQ(state.printBitmapAspectRatio(), 1.0);
  ASSERT_GOOD(open(state, image));
  // The bitmap takes two words. A buffer of three is refused as well, and its contents stay as
  // they were.
  Words tooLong(3, 7);
  EXPECT_EQ(state.renderPrintBitmap(std::as_writable_bytes(std::span(tooLong))),
            DcmCondIllegalCall);
  EXPECT_EQ(tooLong, Words(3, 7));

  // A minimum may be at most half the maximum, here 2048 of 4096. Doubling 0x80000000 in 32 bits
  // would wrap to 0 and seem to fit.
  EXPECT_EQ(state.setMinimumPrintResolution(1, 2049), DcmCondIllegalCall);
  EXPECT_EQ(state.setMinimumPrintResolution(0x80000000, 1), DcmCondIllegalCall);
  EXPECT_GOOD(state.setMinimumPrintResolution(1, 2048));
  // Refused although the minimum for x is only 1: the larger minimum, 2048, is held against the
  // smaller maximum, whichever axes they belong to.
  EXPECT_EQ(state.setMaximumPrintResolution(4095, 9000), DcmCondIllegalCall);
  EXPECT_GOOD(state.setMaximumPrintResolution(4096, 9000));
}

TEST(PrintGeometry, OnlyTheBitmapShutterShows) {
  ImageBuilder image(3, 2);
  image.overlay(0x6000, 1, 1, {"##.", "..."}).overlay(0x6002, 1, 1, {"###", "###"});
  ViewerPresentationState state;
  ASSERT_GOOD(open(state, image));
  ASSERT_GOOD(state.setRectangularShutter(2, 2, 1, 1));
  const Words plain = {0, 1, 2, 3, 4, 5};
  EXPECT_EQ(printOf(state), plain);

  EXPECT_EQ(state.useOverlayAsBitmapShutter(0), DcmCondIllegalCall) << "it is still activated";
  ASSERT_GOOD(state.deactivateOverlay(0, 0));
  ASSERT_GOOD(state.useOverlayAsBitmapShutter(0));
  EXPECT_FALSE(state.hasShutter(ShutterKind::rectangular));
  EXPECT_EQ(state.activateStateOverlay(0, 0), DcmCondIllegalCall);
  // The shutter covers the first two pixels with its presentation value, still 0, so only the 1
  // changes visibly.
  EXPECT_EQ(printOf(state), (Words{0, 0, 2, 3, 4, 5}));

  // 0x8000 of 0xFFFF on the scale to 4095 is 2047.5, and the fraction is dropped.
  constexpr uint16_t kGrey = 2047;
  ASSERT_GOOD(state.assignShutterPresentationValue(0x8000));
  ASSERT_GOOD(state.assignRotation(RotationCode::by90));
  ASSERT_GOOD(state.assignFlip(true));
  ASSERT_GOOD(state.setMinimumPrintResolution(4, 4));
  const Words whole = expectedPrint({{kGrey, kGrey, 2}, {3, 4, 5}}, 1, true, 2);
  EXPECT_EQ(printOf(state), whole);
  // The shutter refers to its overlay by group, so it has to follow the overlay to the new one.
  ASSERT_GOOD(state.changeStateOverlayGroup(0, 0x6010));
  EXPECT_EQ(printOf(state), whole);

  ASSERT_GOOD(selectArea(state, 2, 1, 3, 2));
  const Words cropped = expectedPrint({{kGrey, 2}, {4, 5}}, 1, true, 2);
  EXPECT_EQ(printOf(state), cropped);
  // Given the same minimum of 4 by 4, so that the factor is 2 again and the two prints can be
  // compared.
  ViewerPresentationState saved(nullptr, 4, 4);
  ASSERT_GOOD(saveAndRead(state, saved));
  ASSERT_GOOD(saved.attachImageFile(image.file()));
  EXPECT_EQ(printOf(saved), cropped);

  const Words unshuttered = expectedPrint({{1, 2}, {4, 5}}, 1, true, 2);
  // Replaces the bitmap shutter, and a circular one leaves no trace in the print. Removing the
  // overlay below ends the shutter of the other state in the same way.
  ASSERT_GOOD(saved.setCircularShutter(1, 1, 1));
  EXPECT_EQ(printOf(saved), unshuttered);
  ASSERT_GOOD(state.removeStateOverlay(0));
  EXPECT_EQ(printOf(state), unshuttered);
  EXPECT_GOOD(saveAndRead(state, saved));
}

TEST(PrintGeometry, TrueSizeAndAspectRatioFollowTheAreaAndTheRotation) {
  ImageBuilder image(200, 50);
  image.set(tag::PixelSpacing, R"(1.0\0.5)");
  ViewerPresentationState state;
  ASSERT_GOOD(open(state, image));
  PlainString size = "old";
  EXPECT_EQ(state.printBitmapTrueSizeText(size), DcmCondIllegalCall);
  EXPECT_EQ(size, "");

  // The area has 100 columns of 0.5 mm, so the print is 50 mm wide. The spacing names the distance
  // between rows first, hence a ratio of width to height of 0.5 / 1.0.
  ASSERT_GOOD(selectArea(state, 11, 1, 110, 30, PresentationSizeMode::trueSize));
  EXPECT_GOOD(state.printBitmapTrueSizeText(size));
  EXPECT_EQ(size, "50.000000");
  EXPECT_EQ(state.printBitmapAspectRatio(), 0.5);
  // On its side, the 30 rows of 1 mm make up the width, and the ratio becomes its reciprocal.
  ASSERT_GOOD(state.assignRotation(RotationCode::by270));
  EXPECT_GOOD(state.printBitmapTrueSizeText(size));
  EXPECT_EQ(size, "30.000000");
  EXPECT_EQ(state.printBitmapAspectRatio(), 2.0);

  // A spacing that is negative, zero or too large for a double counts as none: the ratio falls
  // back to 1 and no size is given.
  for (const char* spacing : {R"(1\-2)", R"(1\0)", R"(1\1e999)"}) {
    const Fields area = with(displayedArea(), {{tag::PresentationSizeMode, "TRUE SIZE"},
                                               {tag::PresentationPixelSpacing, spacing}});
    ASSERT_GOOD(state.readState(
        datasetOf(with(fields::state(), {sequence(tag::DisplayedAreaSelectionSequence, {area})}))));
    EXPECT_EQ(state.printBitmapAspectRatio(), 1.0) << spacing;
    EXPECT_EQ(state.printBitmapTrueSizeText(size), DcmCondIllegalCall) << spacing;
  }
}

TEST(PrintGeometry, ADefaultAreaLeavesThoseOfOtherFrames) {
  ImageBuilder image(2, 1);
  image.pixels({1, 2, 3, 4}).set(tag::SOPInstanceUID, kImageA);
  // The stored area names frame 1 alone and shows one of its two pixels. Frame 2 gets the whole
  // image by default on attaching, and this must not replace the area of frame 1.
  const Fields firstFrameOnly = with(
      displayedArea(), {{tag::DisplayedAreaBottomRightHandCorner, R"(1\1)"},
                        sequence(tag::ReferencedImageSequence, {imageReference(kImageA, "1")})});
  ViewerPresentationState state;
  ASSERT_GOOD(state.readState(datasetOf(
      with(fields::state(), {sequence(tag::DisplayedAreaSelectionSequence, {firstFrameOnly})}))));
  ASSERT_GOOD(state.attachImageFile(image.file()));
  ASSERT_GOOD(state.selectFrame(2));
  EXPECT_EQ(printOf(state), (Words{3, 4}));
  ASSERT_GOOD(state.selectFrame(1));
  EXPECT_EQ(printOf(state), Words{1});
}

}  // namespace
}  // namespace zolpren::test
