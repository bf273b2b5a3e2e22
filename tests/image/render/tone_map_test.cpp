#include <algorithm>
#include <cmath>
#include <random>

#include "image/display/gsdf_curve.h"
#include "tests/image/picture_fixtures.h"

namespace zolpren::test {
namespace {

using Table = std::vector<uint16_t>;

/// A curved table, whose last entry uses all `bits`.
Table gammaTable(size_t count, int bits) {
  Table table(count);
  for (size_t i = 0; i < count; ++i) {
    const double input = static_cast<double>(i) / static_cast<double>(count - 1);
    table[i] = static_cast<uint16_t>(std::pow(input, 0.7) * (std::exp2(bits) - 1));
  }
  return table;
}

enum class Voi { none, window, lut };

/// One rendering, worked out pixel by pixel in the plainest way.
struct Reference {
  static constexpr int kVoiBits = 10;
  static constexpr int kPresentationBits = 12;

  Voi voi = Voi::none;
  double centre = 0;
  double width = 0;
  int64_t voiFirst = 0;
  Table voiLut = gammaTable(200, kVoiBits);
  Table presentationLut;
  DiDisplayCurve* curve = nullptr;
  double low = 0;
  double high = 0;
  double absMin = 0;
  double absMax = 0;
  int modalityBits = 0;
  int storeBits = 0;
  /// Whether the frame has more than three times as many pixels as there are possible values.
  bool large = false;

  std::span<const uint16_t> display(int depth) const {
    const DiTableBase* table = curve != nullptr ? curve->tableForDepth(depth) : nullptr;
    return table != nullptr ? table->entries() : std::span<const uint16_t>();
  }

  static size_t index(double value) { return static_cast<size_t>(value); }

  double finish(double value, int bits, double factor) const {
    const auto lut = display(bits);
    if (lut.empty()) return value * factor + low;
    return lut[index(low > high ? std::exp2(bits) - 1 - value : value)];
  }

  /// Output values from low toward high: as many inputs to each as there are, or stretched so
  /// that the last input reaches high. Worked in whole numbers, so that the count of steps is
  /// exact: the positions and ranges of these stores are multiples of 1/64.
  double steps(double x, double inputs, double lastInput) const {
    const auto outputs = static_cast<int64_t>(std::abs(high - low)) + 1;
    const int64_t position = sixtyFourths(x);
    const int64_t taken = sixtyFourths(inputs) >= outputs * 64
                              ? position * outputs / sixtyFourths(inputs)
                              : position * (outputs - 1) / sixtyFourths(lastInput);
    return low > high ? low - static_cast<double>(taken) : low + static_cast<double>(taken);
  }

  static int64_t sixtyFourths(double value) {
    const double scaled = value * 64;
    EXPECT_EQ(scaled, std::trunc(scaled)) << value << " is no multiple of 1/64";
    return static_cast<int64_t>(scaled);
  }

  /// An entry of a table of `bits` bits.
  double spread(double entry, int bits) const {
    const auto lut = display(bits);
    if (!lut.empty()) return finish(entry, bits, 0);
    return steps(entry, std::exp2(bits), std::exp2(bits) - 1);
  }

  double throughWindow(double v) const {
    if (large) v = (v - std::trunc(absMin)) + absMin;
    const double w1 = width - 1;
    const double c1 = centre - 0.5;
    const double lower = c1 - w1 * 0.5;
    const double upper = c1 + w1 * 0.5;
    const double span = high - low;
    if (!presentationLut.empty()) {
      const auto last = static_cast<double>(presentationLut.size() - 1);
      const double i = v <= lower ? 0 : (v > upper ? last : (v - lower) * (last / w1));
      return finish(presentationLut[index(i)], kPresentationBits, span / 4095);
    }
    if (const auto lut = display(storeBits); !lut.empty()) {
      const auto last = static_cast<double>(lut.size() - 1);
      const double d = std::clamp(v - lower, 0.0, w1);
      return lut[index(low > high ? -(last / w1) * d + last : last / w1 * d)];
    }
    if (v <= lower) return low;
    if (v > upper) return high;
    return span / w1 * v + (high - (c1 / w1 + 0.5) * span);
  }

  double throughLut(int64_t v) const {
    const double y = voiLut[static_cast<size_t>(std::clamp<int64_t>(v - voiFirst, 0, 199))];
    if (presentationLut.empty()) return spread(y, kVoiBits);
    const double i = y * (static_cast<double>(presentationLut.size()) / 1024);
    return spread(presentationLut[index(i)], kPresentationBits);
  }

  double withoutVoi(double v) const {
    const double values = absMax - absMin + 1;
    const double last = large ? std::trunc(values) - 1 : absMax - absMin;
    const double d = std::clamp(v - (large ? std::trunc(absMin) : absMin), 0.0, last);
    if (!presentationLut.empty()) {
      const double i = d * (static_cast<double>(presentationLut.size()) / values);
      return spread(presentationLut[index(i)], kPresentationBits);
    }
    if (const auto lut = display(modalityBits); !lut.empty()) {
      return lut[std::min(index(low > high ? last - d : d), lut.size() - 1)];
    }
    return steps(d, values, std::max(last, 1.0));
  }

  int64_t operator()(int64_t sample) const {
    const auto v = static_cast<double>(sample);
    return static_cast<int64_t>(voi == Voi::window ? throughWindow(v)
                                : voi == Voi::lut  ? throughLut(sample)
                                                   : withoutVoi(v));
  }
};

struct Store {
  const char* name;
  uint16_t allocated;
  uint16_t stored;
  bool isSigned;
  const char* slope;
  const char* intercept;
  FrameSize size;
  DiRepresentation expected;
};

using enum DiRepresentation;
constexpr Store kStores[] = {
    {"U8_small", 8, 8, false, "1", "0", {16, 16}, Unsigned8},
    {"U8_large", 8, 8, false, "1", "0", {32, 32}, Unsigned8},
    {"S8", 8, 8, true, "1", "0", {32, 32}, Signed8},
    {"U8_fractional_small", 8, 8, false, "0.5", "0.75", {16, 16}, Unsigned8},
    {"U8_fractional_large", 8, 8, false, "0.5", "0.75", {32, 32}, Unsigned8},
    {"U16", 16, 12, false, "1", "0", {32, 32}, Unsigned16},
    {"S16_tabulated", 16, 12, false, "1", "-1024", {257, 256}, Signed16},
    {"S16_fractional", 16, 8, true, "1.5", "-0.25", {40, 40}, Signed16},
    {"U32", 32, 20, false, "1", "0", {16, 16}, Unsigned32},
    {"S32", 16, 16, true, "3", "7", {16, 16}, Signed32},
};

class ToneMapReference : public ::testing::TestWithParam<Store> {};

TEST_P(ToneMapReference, MatchesExactly) {
  const Store& store = GetParam();
  // Both ends of the stored range, and half of the other pixels where the VOI LUT is steep.
  std::mt19937 random(1);
  Values stored(store.size.area());
  for (size_t i = 0; i < stored.size(); ++i) {
    stored[i] = static_cast<int64_t>(random() % (i % 2 == 0 ? 1U << store.stored : 128));
  }
  stored[0] = (int64_t{1} << (store.stored - (store.isSigned ? 1 : 0))) - 1;
  stored[1] = store.isSigned ? stored[0] + 1 : 0;
  ImageBuilder builder(store.size.columns, store.size.rows);
  builder.bits(store.allocated, store.stored, store.isSigned).pixels(stored);
  builder.set(tag::RescaleSlope, store.slope).set(tag::RescaleIntercept, store.intercept);
  OpenImage image(builder);
  ASSERT_EQ(image->sampleStore()->representationCode(), store.expected);
  const Values samples = samplesOf(image);

  Reference reference;
  image->queryValueRange(reference.absMin, reference.absMax, true);
  const double values = reference.absMax - reference.absMin + 1;
  reference.modalityBits = image->bitDepth();
  reference.storeBits = 8 * static_cast<int>(bytesPerSample(store.expected));
  reference.large =
      reference.storeBits < 32 && static_cast<double>(samples.size()) > 3 * std::trunc(values);
  reference.centre = reference.absMin + values * 0.4;
  reference.width = values / 3;
  reference.voiFirst = reference.absMin < 0 ? -50 : 20;
  const LutElements voiLut(static_cast<int>(reference.voiFirst), 10, reference.voiLut);
  const Table presentation = gammaTable(300, 12);
  const LutElements presentationLut(0, 12, presentation);
  DiGsdfCurve monitor8(0.5, 300, 256, DiDeviceType::Monitor);
  DiGsdfCurve monitor12(0.5, 300, 4096, DiDeviceType::Monitor);
  ASSERT_TRUE(monitor8.isValid() && monitor12.isValid());
  const std::pair<int, DiDisplayCurve*> outputs[] = {
      {1, nullptr},     {8, nullptr},  {8, &monitor8}, {12, nullptr},
      {12, &monitor12}, {16, nullptr}, {32, nullptr}};

  for (const Voi voi : {Voi::none, Voi::window, Voi::lut}) {
    reference.voi = voi;
    if (voi == Voi::window) image->useVoiWindow(reference.centre, reference.width);
    if (voi == Voi::lut) image->useVoiTable(*voiLut.data, *voiLut.descriptor);
    for (int variant = 0; variant < 4; ++variant) {
      const bool reverse = variant % 2 != 0;
      image->useOutputPolarity(reverse ? DiPolarity::Reverse : DiPolarity::Normal);
      image->usePresentationShape(DiPresentationShape::Identity);
      reference.presentationLut = variant >= 2 ? presentation : Table();
      if (variant >= 2)
        image->usePresentationTable(*presentationLut.data, *presentationLut.descriptor);
      for (const auto& [bits, curve] : outputs) {
        image->attachDisplayCurve(reference.curve = curve);
        reference.low = reverse ? std::exp2(bits) - 1 : 0;
        reference.high = reverse ? 0 : std::exp2(bits) - 1;
        const Values actual = rendered(image, bits);
        ASSERT_EQ(actual.size(), samples.size());
        // A large frame goes through one table, of which a sample of the pixels tells enough.
        for (size_t i = 0; i < samples.size(); i += 1 + i / 2048 * 2) {
          ASSERT_EQ(actual[i], reference(samples[i]))
              << "sample " << samples[i] << ", VOI " << static_cast<int>(voi) << ", variant "
              << variant << ", " << bits << " bits, display " << (curve != nullptr);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, ToneMapReference, ::testing::ValuesIn(kStores),
                         [](const auto& store) { return store.param.name; });

ImageBuilder row(const Values& values, uint16_t stored = 12, bool isSigned = false) {
  ImageBuilder builder(static_cast<uint16_t>(values.size()), 1);
  builder.bits(stored > 16 ? 32 : 16, stored, isSigned).pixels(values);
  return builder;
}

TEST(ToneMap, WindowsFollowTheStandardsFormula) {
  // PS3.3 C.11.2.1.2.1 in whole numbers: with the centre doubled (c2) and w the width, x is at or
  // below the window when 2x <= c2 - w, beyond it when 2x > c2 + w - 2, and otherwise gives
  // low + (high - low)(2x - c2 + w) / (2(w - 1)), truncated. Some widths make the steps fall
  // between whole numbers, so that truncation, not rounding, decides.
  //
  // The renderer works in doubles, as factor x + offset with factor = (high - low) / (w - 1) and
  // offset = high - ((c - 0.5) / (w - 1) + 0.5)(high - low), and that order decides the last bit:
  // where the formula gives a whole number, the doubles can fall just below it, and the output is
  // one less. The inputs where they do were found by evaluating that order in IEEE doubles apart
  // from this code; for 300/28 at 313, for instance, the doubles give 4094.9999999999927.
  struct Window {
    int64_t c2;
    int64_t w;
    std::vector<int64_t> shortNormal;
    std::vector<int64_t> shortReverse;
  };
  const Window windows[] = {
      {4096, 4096, {}, {}},
      {600, 1500, {}, {}},
      {81, 2, {}, {}},
      {200, 1, {}, {}},
      {4096, 4097, {}, {}},
      {2001, 3000, {}, {}},
      {-301, 9, {}, {}},
      {600, 28, {289, 292, 295, 298, 301, 304, 307, 310, 313}, {}},
      {600, 262, {}, {198, 227, 256, 285, 314, 343, 372, 401}},
  };
  ImageBuilder builder(64, 64);
  OpenImage image(builder);
  for (const auto& [c2, w, shortNormal, shortReverse] : windows) {
    image->useVoiWindow(static_cast<double>(c2) / 2, static_cast<double>(w));
    for (const bool reverse : {false, true}) {
      image->useOutputPolarity(reverse ? DiPolarity::Reverse : DiPolarity::Normal);
      const int64_t low = reverse ? 4095 : 0;
      const int64_t high = reverse ? 0 : 4095;
      Values expected;
      for (int64_t x = 0; x < 4096; ++x) {
        if (2 * x <= c2 - w) {
          expected.push_back(low);
        } else if (2 * x > c2 + w - 2) {
          expected.push_back(high);
        } else {
          const int64_t share = 2 * (w - 1);
          expected.push_back((low * share + (high - low) * (2 * x - c2 + w)) / share);
        }
      }
      for (const int64_t x : reverse ? shortReverse : shortNormal) {
        --expected[static_cast<size_t>(x)];
      }
      EXPECT_EQ(rendered(image, 12), expected)
          << "window " << static_cast<double>(c2) / 2 << "/" << w << ", reverse " << reverse;
    }
  }
}

TEST(ToneMap, WithoutVoiAndThroughATableBothPolaritiesReachBothEnds) {
  // The input runs over 0..4095, as a 12-bit range or as the entries of a 12-bit VOI LUT. Up to
  // 12 bits each output value takes 4096 / 2^bits inputs; 16 bits stretch x to x 65535 / 4095.
  // Either way the steps count from low, to high.
  const Values inputs = {0, 1, 15, 16, 2048, 4094, 4095};
  std::vector<uint16_t> entries(4096);
  for (size_t i = 0; i < entries.size(); ++i)
    entries[i] = static_cast<uint16_t>(i);
  const LutElements identity(0, 12, entries);
  for (const bool throughLut : {false, true}) {
    ImageBuilder builder = row(inputs);
    OpenImage image(builder);
    if (throughLut) image->useVoiTable(*identity.data, *identity.descriptor);
    for (const int bits : {1, 8, 12, 16}) {
      for (const bool reverse : {false, true}) {
        image->useOutputPolarity(reverse ? DiPolarity::Reverse : DiPolarity::Normal);
        const int64_t top = (int64_t{1} << bits) - 1;
        Values expected;
        for (const int64_t x : inputs) {
          const int64_t steps = bits <= 12 ? x * (top + 1) / 4096 : x * top / 4095;
          expected.push_back(reverse ? top - steps : steps);
        }
        EXPECT_EQ(rendered(image, bits), expected)
            << bits << " bits, reverse " << reverse << ", table " << throughLut;
      }
    }
  }
}

TEST(ToneMap, TheSignOfTheFirstLutValueFollowsThePossibleRange) {
  const LutElements lut(-2, 8, {10, 20, 30, 40});
  const auto through = [&](ImageBuilder builder) {
    OpenImage image(builder);
    image->useVoiTable(*lut.data, *lut.descriptor);
    return rendered(image, 8);
  };
  EXPECT_EQ(through(row({-9, -1, 0, 9}, 12, true)), (Values{10, 20, 30, 40}));
  EXPECT_EQ(through(row({0, 9}, 12, true)), (Values{30, 40}));  // Held as unsigned samples.
  EXPECT_EQ(through(row({0, 9, 65535}, 16)), (Values{10, 10, 20}));
}

TEST(ToneMap, SamplesOutsideThePossibleRangeStayAtItsEnds) {
  // The missing third pixel reads as 0, which lies below 1000..5095.
  ImageBuilder builder(3, 1);
  builder.pixels({0, 4095}).set(tag::RescaleSlope, "1").set(tag::RescaleIntercept, "1000");
  OpenImage image(builder);
  EXPECT_EQ(rendered(image, 12), (Values{0, 4095, 0}));
  const auto padded = image.makeClippedCopy(1, 0, 3, 1, 65535);
  EXPECT_EQ(samplesOf(*padded), (Values{5095, 0, 8191}));
  EXPECT_EQ(rendered(*padded, 12), (Values{4095, 0, 4095}));
}

TEST(ToneMap, RoundingNeverLeavesTheOutputDepth) {
  ImageBuilder builder = row({0, 0});
  builder.set(tag::RescaleSlope, "-1e300").set(tag::RescaleIntercept, "0");
  EXPECT_EQ(rendered(OpenImage(builder), 12), (Values{4095, 4095}));
}

TEST(ToneMap, AThresholdWindowKeepsBothEndsOfTheDisplayLut) {
  ImageBuilder builder = row({99, 100});
  OpenImage image(builder);
  DiGsdfCurve monitor(0.5, 300, 256, DiDeviceType::Monitor);
  image->attachDisplayCurve(&monitor);
  image->useVoiWindow(100, 1);
  const auto levels = monitor.tableForDepth(8)->entries();
  EXPECT_EQ(rendered(image, 8), (Values{levels.front(), levels.back()}));
  image->useOutputPolarity(DiPolarity::Reverse);
  EXPECT_EQ(rendered(image, 8), (Values{levels.back(), levels.front()}));
}

TEST(ToneMap, ADisplayFunctionThatCannotApplyIsIgnoredWithAWarning) {
  ImageBuilder builder = row({0, 1 << 19}, 20);
  OpenImage image(builder);
  DiGsdfCurve monitor(0.5, 300, 256, DiDeviceType::Monitor);
  image->attachDisplayCurve(&monitor);
  ImageMessages messages;
  EXPECT_EQ(rendered(image, 8), (Values{0, 128}));
  EXPECT_EQ(messages.take(),
            "WARNING: can't create display LUT ... ignoring display transformation !\n");
  EXPECT_EQ(rendered(image, 12), (Values{0, 2048}));
  EXPECT_EQ(messages.take(),
            "WARNING: selected display function doesn't fit to requested output depth (12)\n"
            "         ... ignoring display transformation !\n");
}

}  // namespace
}  // namespace zolpren::test
