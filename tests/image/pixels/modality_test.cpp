/*
 * Checks how stored samples become modality values, through a rescale or a lookup table, and which
 * type and range the result has. A test writes attributes into the fixture's dataset; convert()
 * then builds the document, reader, transform and converter in that order and returns the samples.
 * The converter stays in store_, where the later checks on type and range find it. Attributes also
 * stay in the dataset until they are replaced, so the steps of a test build on each other.
 */
#include <gtest/gtest.h>

#include "image/pixels/modality_converter.h"
#include "tests/fixtures/image_builder.h"
#include "tests/image/sample_fixtures.h"

namespace zolpren::test {
namespace {

using enum DiRepresentation;

class Modality : public testing::Test {
 protected:
  void setRescale(const char* slope, const char* intercept) {
    EXPECT_GOOD(dataset_.setElementText(tag::RescaleSlope, slope));
    EXPECT_GOOD(dataset_.setElementText(tag::RescaleIntercept, intercept));
  }

  void setLut(uint16_t first, const std::vector<uint16_t>& entries) {
    DcmItem* item = nullptr;
    // A failed assertion here leaves only setLut, not the calling test.
    ASSERT_GOOD(dataset_.obtainSequenceItem(tag::ModalityLUTSequence, item));
    const std::vector<uint16_t> descriptor = {static_cast<uint16_t>(entries.size()), first, 12};
    // The last argument replaces an element already present, so a second setLut in the same test
    // takes the place of the first.
    EXPECT_GOOD(item->insert(makeWordElement(tag::LUTDescriptor, EVR_US, descriptor), true));
    EXPECT_GOOD(item->insert(makeWordElement(tag::LUTData, EVR_OW, entries), true));
  }

  /// Converts `count` 12-bit samples from `start` on.
  Values convert(DiRepresentation from, const Values& stored, uint32_t start = 0, size_t count = 0,
                 DiDocumentFlag flags = DiDocumentFlag::None) {
    const DiSourceDocument document(&dataset_, XS_Unknown, flags);
    // Drops what earlier conversions and the opening of the document reported, so that a later
    // take() shows only the messages of this conversion.
    messages_.take();
    // A count of 0 stands for all stored samples. A larger count than the data holds is passed on
    // as it is, which the padding test relies on.
    const auto requested = static_cast<uint32_t>(count != 0 ? count : stored.size());
    DiRawPixelBase reader(bufferOf(from, stored), 12, start, requested);
    const auto transform = makeRef<DiModalityTransform>(document, reader);
    store_ = std::make_unique<DiModalityConverter>(reader, transform);
    return valuesOf(store_->samples());
  }

  // Needs a convert() before it, as store_ is null until then.
  std::pair<double, double> usedRange() const {
    std::pair<double, double> range;
    store_->valueRange(range.first, range.second);
    return range;
  }

  ImageMessages messages_;
  DcmDataset dataset_;
  std::unique_ptr<DiMonoSampleStore> store_;
};

TEST_F(Modality, RescalesIntoTheNarrowestTypeAndTruncates) {
  const struct {
    const char* slope;
    const char* intercept;
    DiRepresentation from;
    Values stored;
    DiRepresentation to;
    Values expected;
  } cases[] = {
      {"1", "-1024", Unsigned16, {0, 4095}, Signed16, {-1024, 3071}},
      {"1", "0", Unsigned16, {3, 255}, Unsigned8, {3, 255}},
      {"1", "-0.5", Unsigned16, {0, 9}, Signed8, {0, 8}},
      {"-1", "0", Unsigned16, {100, 10}, Signed8, {-100, -10}},
      {"0.5", "0", Unsigned16, {3, 511}, Unsigned16, {1, 255}},
      {"0.5", "0", Signed16, {-3, 3}, Signed8, {-1, 1}},
      {"1000", "1", Signed32, {-2048, 2047}, Signed32, {-2047999, 2047001}},
      {"1e300", "0", Unsigned16, {0, 1}, Unsigned32, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    setRescale(c.slope, c.intercept);
    EXPECT_EQ(convert(c.from, c.stored), c.expected);
    EXPECT_EQ(store_->representationCode(), c.to);
    // The expected values are listed in ascending order, so the first and last are the minimum and
    // maximum. That is why the case with slope -1 stores 100 before 10.
    EXPECT_EQ(usedRange(), (std::pair<double, double>(c.expected.front(), c.expected.back())));
  }
}

TEST_F(Modality, ANegativeSlopeSwapsThePossibleRange) {
  setRescale("-2", "10");
  convert(Unsigned16, {1, 2});
  // The possible range comes from the 12 bits, not from the samples 1 and 2: 4095 * -2 + 10 =
  // -8180 and 0 * -2 + 10 = 10. A signed type needs 14 bits to reach -8180.
  EXPECT_EQ(store_->modality()->absMinimum(), -8180);
  EXPECT_EQ(store_->modality()->absMaximum(), 10);
  EXPECT_EQ(store_->modality()->bitCount(), 14U);
}

TEST_F(Modality, AnImageLargeEnoughForATableGetsTheSameValues) {
  Values stored;
  Values expected;
  // 70000 samples repeat the 4096 possible values about 17 times, so a table takes less work than
  // converting each sample.
  for (int64_t i = 0; i < 70000; ++i) {
    stored.push_back(i % 4096 - 2048);
    // Equals 1.5 * x - 0.25 in integers, and the division truncates towards zero like the
    // conversion: for x = -1, -7 / 4 and -1.75 both give -1.
    expected.push_back((stored.back() * 6 - 1) / 4);
  }
  setRescale("1.5", "-0.25");
  EXPECT_EQ(convert(Signed16, stored), expected);
}

TEST_F(Modality, ALutClampsAtItsEndsAndWinsOverTheRescale) {
  setRescale("2", "5");
  setLut(100, {10, 20, 3000});
  for (const DiRepresentation from : {Unsigned16, Unsigned32}) {
    // Entry 0 belongs to sample 100, so 0 and 100 give 10, and everything from 102 on gives 3000.
    EXPECT_EQ(convert(from, {0, 100, 101, 102, 4095}), Values({10, 10, 20, 3000, 3000}));
    EXPECT_EQ(messages_.take(),
              "WARNING: redundant values for 'RescaleSlope/Intercept' ... using modality LUT "
              "transformation !\n");
  }
  // For signed samples 0xFFFF means -1, so -1 maps to the first entry and 0 to the second.
  setLut(0xFFFF, {10, 20, 3000});
  EXPECT_EQ(convert(Signed16, {-5, -1, 0}), Values({10, 10, 20}));
  EXPECT_EQ(usedRange(), std::pair(10.0, 20.0));
  // The possible maximum comes from the descriptor's 12 bits, not from the largest entry, 3000.
  EXPECT_EQ(store_->modality()->absMaximum(), 4095);
}

TEST_F(Modality, LeavesTheSamplesAloneWhereNoTransformApplies) {
  const Values stored = {1, 300};
  setRescale("0", "5");
  EXPECT_EQ(convert(Unsigned16, stored), stored);
  EXPECT_EQ(messages_.take(),
            "WARNING: invalid value for 'RescaleSlope' (0) ... ignoring modality "
            "transformation !\n");
  setRescale("2", "");
  EXPECT_EQ(convert(Unsigned16, stored), stored);
  EXPECT_EQ(messages_.take(), "");

  // A valid rescale, which would give 12 and 610, so unchanged samples show that the flags switch
  // it off.
  setRescale("2", "10");
  EXPECT_EQ(convert(Unsigned16, stored, 0, 0, DiDocumentFlag::PresentationStateMode), stored);
  EXPECT_EQ(convert(Unsigned16, stored, 0, 0, DiDocumentFlag::IgnoreModalityTransform), stored);
  // Set last because it stays in the dataset and would switch off the transform for any later
  // conversion in this test.
  ASSERT_GOOD(dataset_.setElementText(tag::SOPClassUID, "1.2.840.10008.5.1.4.1.1.12.1"));
  EXPECT_EQ(convert(Unsigned16, stored), stored);
  EXPECT_EQ(messages_.take(),
            "INFO: processing XA or XRF image ... ignoring possible modality transform !\n");
}

TEST_F(Modality, ConvertsOnlyTheSelectedFramesAndPadsShortData) {
  const Values stored = {1000, 2000, 3000, 4000};
  setRescale("1", "1");
  EXPECT_EQ(convert(Unsigned16, stored, 0, 2), Values({1001, 2001}));
  // Only two samples are left from index 2 on. The padding stays 0 instead of being rescaled to 1,
  // and it does not count towards the used range checked below.
  EXPECT_EQ(convert(Unsigned16, stored, 2, 4), Values({3001, 4001, 0, 0}));
  EXPECT_EQ(store_->inputCount(), 4U);
  EXPECT_EQ(usedRange(), std::pair(3001.0, 4001.0));
}

}  // namespace
}  // namespace zolpren::test
