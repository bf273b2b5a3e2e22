/*
 * Checks turning and mirroring of multi-frame sample stores, both in place and into a new store.
 * Each expected result is computed by sending every sample to a target index, a slow but plain
 * method that is independent of any tiling in the code under test. The same source store serves
 * both ways, so the copy has to be made before the in-place call overwrites it.
 */
#include <gtest/gtest.h>

#include "image/geometry/flipper.h"
#include "image/geometry/geometric_stores.h"
#include "image/geometry/rotator.h"
#include "tests/image/sample_fixtures.h"

namespace zolpren::test {
namespace {

using enum DiRepresentation;

// A test shape: the size of one frame, columns first, and the number of frames stored one after
// another.
struct Frames {
  FrameSize size;
  uint32_t count;

  Values values() const {
    Values result(size.area() * count);
    for (size_t i = 0; i < result.size(); ++i) {
      // Values below 251 fit even the 8-bit store. As 251 is prime, neighbouring rows and frames
      // do not start with the same values, so a mix-up of rows or frames shows.
      result[i] = static_cast<int64_t>(i % 251);
    }
    return result;
  }

  /// Moves the sample at each row and column to the index in its frame that `target` gives.
  Values moved(const auto& target) const {
    const Values source = values();
    Values result(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
      const size_t inFrame = i % size.area();
      // i - inFrame is the start of the frame, so samples never leave their own frame; target only
      // sees a row and a column within it.
      result[i - inFrame + target(inFrame / size.columns, inFrame % size.columns)] = source[i];
    }
    return result;
  }
};

/// The last two span several tiles, with a rest on both axes.
constexpr Frames kShapes[] = {
    {{3, 2}, 1}, {{1, 5}, 2}, {{5, 1}, 1}, {{131, 75}, 1}, {{64, 129}, 3}};

TEST(FlipAndRotate, TurnsClockwise) {
  const DiMonoSampleStore source(bufferOf(Unsigned8, {1, 2, 3, 4, 5, 6}));
  // The rows 1 2 3 and 4 5 6 become 4 1, 5 2 and 6 3. The literal result pins the direction
  // without relying on the formulas of the next test.
  EXPECT_EQ(valuesOf(DiRotatedSampleStore(source, {3, 2}, 1, 90).samples()),
            Values({4, 1, 5, 2, 6, 3}));
}

TEST(FlipAndRotate, RotatesEveryFrameInPlaceAndIntoACopy) {
  for (const Frames& frames : kShapes) {
    const size_t columns = frames.size.columns;
    const size_t rows = frames.size.rows;
    // A quarter turn swaps the axes, so the new row length is `rows`. For 3 columns by 2 rows, the
    // sample at row 0, column 0 lands at index 1 after 90 degrees, at 5 after 180 and at 4 after
    // 270. Zero degrees must succeed and change nothing.
    const std::pair<int, Values> turns[] = {
        {0, frames.values()},
        {90, frames.moved([=](size_t r, size_t c) { return c * rows + rows - 1 - r; })},
        {180, frames.moved([=](size_t r, size_t c) { return (rows - r) * columns - 1 - c; })},
        {270, frames.moved([=](size_t r, size_t c) { return (columns - 1 - c) * rows + r; })},
    };
    for (const auto& [degree, expected] : turns) {
      // One type for each sample width of 8, 16 and 32 bits.
      for (const DiRepresentation type : {Unsigned8, Signed16, Unsigned32}) {
        SCOPED_TRACE(testing::Message() << columns << " x " << rows << " by " << degree);
        DiMonoSampleStore store(bufferOf(type, frames.values()));
        EXPECT_EQ(
            valuesOf(DiRotatedSampleStore(store, frames.size, frames.count, degree).samples()),
            expected);
        EXPECT_TRUE(DiRotator(frames.size, frames.count).rotateInPlace(store, degree));
        EXPECT_EQ(valuesOf(store.samples()), expected);
      }
    }
  }
}

TEST(FlipAndRotate, FlipsEveryFrameInPlaceAndIntoACopy) {
  for (const Frames& frames : kShapes) {
    // The lowest bit means horizontal and the next one vertical; 0 must still give a full copy,
    // and 3 equals a half turn.
    for (const int directions : {0, 1, 2, 3}) {
      const bool horizontal = directions % 2 != 0;
      const bool vertical = directions >= 2;
      const FrameSize size = frames.size;
      const Values expected = frames.moved([=](size_t row, size_t column) {
        return (vertical ? size.rows - 1 - row : row) * size.columns +
               (horizontal ? size.columns - 1 - column : column);
      });
      DiMonoSampleStore store(bufferOf(Signed16, frames.values()));
      const DiFlippedSampleStore copy(store, size, frames.count, horizontal, vertical);
      EXPECT_EQ(valuesOf(copy.samples()), expected);
      EXPECT_TRUE(DiFlipper(size, frames.count).flipInPlace(store, horizontal, vertical));
      EXPECT_EQ(valuesOf(store.samples()), expected);
    }
  }
}

TEST(FlipAndRotate, RefusesAStoreOfAnotherSize) {
  ImageMessages messages;
  // Three samples cannot fill one frame of 2 x 2. The in-place calls must leave them untouched,
  // and the copies must end up without samples.
  DiMonoSampleStore store(bufferOf(Unsigned8, {1, 2, 3}));
  EXPECT_FALSE(DiFlipper({2, 2}, 1).flipInPlace(store, true, false));
  EXPECT_FALSE(DiRotator({2, 2}, 1).rotateInPlace(store, 90));
  EXPECT_EQ(valuesOf(store.samples()), Values({1, 2, 3}));
  EXPECT_EQ(messages.take(),
            "WARNING: could not flip image ... corrupted data.\n"
            "WARNING: could not rotate image ... corrupted data.\n");
  EXPECT_FALSE(DiFlippedSampleStore(store, {2, 2}, 1, true, false).samples());
  EXPECT_FALSE(DiRotatedSampleStore(store, {2, 2}, 1, 90).samples());
}

}  // namespace
}  // namespace zolpren::test
