/*
 * Checks scaling, clipping and padding of frames under nearest-neighbour, area and weighted
 * interpolation. One helper scales a whole frame of given samples; the other cuts a region out of
 * two small counted frames, so each expected number tells which source sample it came from. The
 * second frame is the first plus 12, which makes a mistake in stepping between frames visible.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "image/geometry/geometric_stores.h"
#include "tests/image/sample_fixtures.h"

namespace zolpren::test {
namespace {

using enum DiRepresentation;
using enum Interpolation;

Values counting(size_t count) {
  Values values(count);
  std::iota(values.begin(), values.end(), 0);
  return values;
}

// The region equals the frame, so no padding is needed and the pad value of 0 never shows.
Values scaleWhole(const Values& values, FrameSize from, FrameSize to, Interpolation interpolation,
                  DiRepresentation type) {
  const DiMonoSampleStore source(bufferOf(type, values));
  return valuesOf(DiScaledSampleStore(source, from, 0, 0, from, to, 1, interpolation, 0).samples());
}

/// A region of two 4 x 3 frames that count from 0; outside them lies 127.
Values scaleRegion(int32_t left, int32_t top, FrameSize region, FrameSize to,
                   Interpolation interpolation = None) {
  // The samples are 0 to 23, so the pad value, given as 32768 and stored as 127, cannot be
  // mistaken for one of them.
  const DiMonoSampleStore source(bufferOf(Signed16, counting(24)),
                                 makeRef<DiModalityTransform>(8U));
  return valuesOf(
      DiScaledSampleStore(source, {4, 3}, left, top, region, to, 2, interpolation, 32768)
          .samples());
}

TEST(Scaler, TreatsRowsAndColumnsAlikeInEveryMode) {
  // Nearest-neighbour steps are not plain truncation: 10 samples to 4 pick 0, 2, 5 and 8, although
  // 3 * 2.5 is 7.5. Area weighs by overlap: in 0, 30, 60 to two, each output covers one and a half
  // samples, so the first is (0 + 15) / 1.5 = 10. For 8194 samples to 2 the means would be 2048
  // and 6145, but samples 0 and 4097 are picked instead. Constant rows must stay constant, which
  // exposes overflow and weights that do not add up.
  const struct {
    Interpolation interpolation;
    DiRepresentation type;
    Values from;
    Values to;
  } cases[] = {
      {None, Unsigned8, {1, 2}, {1, 1, 2, 2}},
      {None, Signed32, {-1, 2}, {-1, -1, -1, 2, 2, 2}},
      {None, Unsigned8, {10, 20, 30, 40}, {10, 30}},
      {None, Unsigned16, counting(10), {0, 2, 5, 8}},
      {None, Unsigned16, counting(100), {0, 14, 28, 43, 57, 72, 86}},
      {None, Unsigned16, counting(4), {0, 0, 1, 1, 1, 2, 2, 2, 3, 3}},
      {None, Unsigned16, counting(4), {0, 0, 1, 1, 2, 3, 3}},
      {Area, Unsigned8, {1, 2}, {2}},
      {Area, Unsigned8, {0, 100}, {0, 50, 100}},
      {Area, Unsigned8, {0, 30, 60}, {10, 50}},
      {Area, Unsigned16, {65535, 65535, 65535}, {65535, 65535}},
      {Area, Signed16, {-1, -1, -2, -2}, {0, -1}},
      {Area, Unsigned32, {10, 20, 30, 40}, {10, 30}},
      {Area, Unsigned16, counting(8194), {0, 4097}},  // Too steep for its fixed point.
      {Area, Unsigned16, Values(4406, 700), Values(256, 700)},
      {Weighted, Unsigned8, {0, 100}, {0, 0, 100, 100}},
      {Weighted, Unsigned8, {0, 100}, {0, 50, 100}},
      {Weighted, Unsigned32, {10, 20, 30}, {13, 27}},
      {Weighted, Signed8, {-1, -1, -2, -2}, {0, -1}},
      {Weighted, Unsigned8, Values(7, 9), Values(25, 9)},  // These two end a hair past the edge.
      {Weighted, Unsigned8, Values(21, 9), Values(19, 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const FrameSize from{static_cast<uint16_t>(c.from.size()), 1};
    const FrameSize to{static_cast<uint16_t>(c.to.size()), 1};
    EXPECT_EQ(scaleWhole(c.from, from, to, c.interpolation, c.type), c.to);
    // The same samples as a single column must give the same numbers, so the vertical pass is held
    // to the horizontal one.
    EXPECT_EQ(scaleWhole(c.from, from.transposed(), to.transposed(), c.interpolation, c.type),
              c.to);
  }
}

TEST(Scaler, ClipsEveryFrameAndPadsWithTheScaledPValue) {
  EXPECT_EQ(scaleRegion(1, 1, {2, 2}, {2, 2}), Values({5, 6, 9, 10, 17, 18, 21, 22}));
  // The region starts one row above and one column left of the frame, so only its last sample, the
  // frame's first, is real.
  EXPECT_EQ(scaleRegion(-1, -1, {2, 2}, {2, 2}), Values({127, 127, 127, 0, 127, 127, 127, 12}));
  EXPECT_EQ(scaleRegion(3, 2, {2, 2}, {2, 2}), Values({11, 127, 127, 127, 23, 127, 127, 127}));
  EXPECT_EQ(scaleRegion(-1, 0, {6, 1}, {6, 1}),
            Values({127, 0, 1, 2, 3, 127, 127, 12, 13, 14, 15, 127}));
  // 4 starts just past the right edge and -2 ends just before the left one. The two extremes would
  // overflow if the width were added or the offset negated in 32 bits.
  for (const int32_t left : {4, -2, INT32_MAX, INT32_MIN}) {
    // Two frames of 3 x 1 make six pad values; a region wholly outside is padded even when the
    // size changes.
    EXPECT_EQ(scaleRegion(left, 0, {2, 2}, {3, 1}, Area), Values(6, 127));
  }
}

TEST(Scaler, ScalesARegionOfEveryFrame) {
  EXPECT_EQ(scaleRegion(1, 1, {2, 1}, {4, 2}),
            Values({5, 5, 6, 6, 5, 5, 6, 6, 17, 17, 18, 18, 17, 17, 18, 18}));
  // The region holds 6, 7, 10 and 11 with a mean of 8.5, which rounds to 9.
  EXPECT_EQ(scaleRegion(2, 1, {2, 2}, {1, 1}, Weighted), Values({9, 21}));
  // With one axis growing and one shrinking, the nearest neighbour is taken.
  EXPECT_EQ(scaleRegion(2, 1, {2, 2}, {4, 1}, Weighted), Values({6, 6, 7, 7, 18, 18, 19, 19}));
}

TEST(Scaler, AreaResamplingIgnoresTheRegionAndSaysSo) {
  ImageMessages messages;
  // The result is that of the whole frame: the left two columns average 4.5 and the right two 6.5,
  // giving 5 and 7.
  EXPECT_EQ(scaleRegion(1, 1, {2, 2}, {2, 1}, Area), Values({5, 7, 17, 19}));
  EXPECT_EQ(messages.take(),
            "ERROR: interpolated scaling and clipping at the same time not implemented\n"
            "       ... ignoring clipping region !\n");
}

TEST(Scaler, LeavesNoSamplesWhenItCannotScale) {
  // The region lies partly outside the frame. At equal size that is padded, but together with
  // scaling it yields no samples, as does a region without columns.
  EXPECT_EQ(scaleRegion(3, 2, {2, 2}, {4, 4}), Values());
  EXPECT_EQ(scaleRegion(1, 1, {0, 2}, {4, 4}), Values());
  ImageMessages messages;
  EXPECT_EQ(scaleWhole({1, 2, 3}, {2, 2}, {4, 4}, None, Unsigned8), Values());
  EXPECT_EQ(messages.take(), "WARNING: could not scale image ... corrupted data.\n");
}

}  // namespace
}  // namespace zolpren::test
