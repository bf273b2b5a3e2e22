/*
 * Checks the windows that a sample store derives from its value range, a region or a histogram,
 * and the frames copied from one store to another. Each test builds a store from literal samples
 * and passes one of its methods to windowOf(), which returns the answer and the two output values
 * as one tuple. Comparing the whole tuple also shows whether a failing method wrote anything.
 */
#include "image/pixels/sample_store.h"

#include <gtest/gtest.h>

#include "tests/image/sample_fixtures.h"

namespace zolpren::test {
namespace {

using enum DiRepresentation;

/// Whether a window was found, its centre and its width; -1 where nothing was written.
using Window = std::tuple<bool, double, double>;
constexpr Window kNoWindow{false, -1, -1};

template <typename Method, typename... Arguments>
Window windowOf(const DiMonoSampleStore& store, Method method, Arguments... arguments) {
  // A plain auto copies the constant, so the method can write to the copies. Every method tried
  // here takes centre and width as its last arguments.
  auto [found, centre, width] = kNoWindow;
  found = (store.*method)(arguments..., centre, width);
  return {found, centre, width};
}

TEST(SampleStore, WindowFromRangeCanLeaveOutTheExtremes) {
  const auto window = [](const Values& values, int index) {
    return windowOf(DiMonoSampleStore(bufferOf(Signed16, values)),
                    &DiMonoSampleStore::windowFromRange, index);
  };
  EXPECT_EQ(window({5, -2000, 90, 10, 3000, -2000}, 0), Window(true, 500.5, 5001));
  // Drops both copies of -2000 as well as 3000, leaving 5 to 90: centre (5 + 90 + 1) / 2 = 48,
  // width 86.
  EXPECT_EQ(window({5, -2000, 90, 10, 3000, -2000}, 1), Window(true, 48, 86));
  EXPECT_EQ(window({7, 7}, 1), Window(true, 0.5, 1));
  // Without its extremes, the range runs backwards from 6 to 2. The width -3 is written, but the
  // answer is false.
  EXPECT_EQ(window({2, 6}, 1), Window(false, 4.5, -3));
  EXPECT_EQ(window({2, 6}, 2), kNoWindow);
}

TEST(SampleStore, WindowFromRegionStaysInsideItsFrame) {
  const DiMonoSampleStore store(bufferOf(Unsigned8, {1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60}));
  const auto window = [&](uint32_t left, uint32_t top, uint32_t width, uint32_t height,
                          uint32_t frame) {
    return windowOf(store, &DiMonoSampleStore::windowFromRegion, left, top, width, height, 3U, 2U,
                    frame);
  };
  // The region is cut at the frame's edge and covers 5 and 6. In 32 bits, 1 + UINT32_MAX would
  // wrap to 0.
  EXPECT_EQ(window(1, 1, UINT32_MAX, UINT32_MAX, 0), Window(true, 6, 2));
  EXPECT_EQ(window(1, 0, 1, 2, 1), Window(true, 35.5, 31));
  EXPECT_EQ(window(1, 0, 2, 0, 0), Window(true, 2.5, 1));
  EXPECT_EQ(window(1, 0, 0, 2, 0), Window(false, 2.5, 1));
  EXPECT_EQ(window(3, 0, 1, 1, 0), kNoWindow);
  EXPECT_EQ(window(0, 0, 1, 1, 2), kNoWindow);
}

TEST(SampleStore, WindowFromHistogramCutsBothTails) {
  const auto window = [](DiRepresentation type, const Values& values, double threshold) {
    return windowOf(DiMonoSampleStore(bufferOf(type, values)),
                    &DiMonoSampleStore::windowFromHistogram, threshold);
  };
  const Values values = {0, 10, 20, 30, 40, 50, 60, 70, 80, 200};
  EXPECT_EQ(window(Unsigned8, values, 0.2), Window(true, 46, 70));  // From 11 to 80.
  // With nothing to cut, the upper end is one past the largest sample: 0 to 201.
  EXPECT_EQ(window(Unsigned8, values, 0), Window(true, 101, 202));
  EXPECT_EQ(window(Unsigned8, values, 1.5), kNoWindow);
  EXPECT_EQ(window(Unsigned8, values, -0.5), kNoWindow);
  EXPECT_EQ(window(Unsigned8, {4, 4}, 0.1), kNoWindow);
  // These samples span 2^32 possible values, and no window is found.
  EXPECT_EQ(window(Signed32, {INT32_MIN, 0, INT32_MAX}, 0.1), kNoWindow);
}

TEST(SampleStore, AFrameCopyHasItsOwnRangeAndNeedsAllItsFrames) {
  const DiMonoSampleStore source(bufferOf(Signed16, {1, 2, -3, 4, 5, 6}));
  const DiFrameCopySampleStore copy(source, 1, 2, {2, 1});
  EXPECT_EQ(valuesOf(copy.samples()), Values({-3, 4, 5, 6}));
  EXPECT_EQ(windowOf(copy, &DiMonoSampleStore::windowFromRange, 0), Window(true, 2, 10));
  // The source has three frames of two samples, so two frames from index 2 on are one too many.
  EXPECT_FALSE(DiFrameCopySampleStore(source, 2, 2, {2, 1}).samples());
  // 2^31 times 2 samples wraps to 0 in 32 bits and would pass for frame 0.
  EXPECT_FALSE(DiFrameCopySampleStore(source, 1U << 31, 1, {2, 1}).samples());
}

}  // namespace
}  // namespace zolpren::test
