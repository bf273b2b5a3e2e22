#include "image/pixels/raw_pixel_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/fixtures/temporary_folder.h"
#include "tests/image/sample_fixtures.h"

namespace zolpren::test {
namespace {

/// 48 cells fill whole words at any width. The extremes of the layout come first.
Values sourceValues(BitLayout layout, size_t count = 48) {
  const int64_t span = int64_t{1} << layout.bitsStored;
  const int64_t lowest = layout.isSigned ? -span / 2 : 0;
  Values values = {lowest, lowest + span - 1};
  for (std::mt19937 random(1); values.size() < count;) {
    values.push_back(lowest + static_cast<int64_t>(random()) % span);
  }
  return values;
}

/// The range that the reader reports for all its samples is that of the samples it holds.
void expectRangeOfSamples(DiRawPixelBase& reader) {
  ASSERT_TRUE(reader.determineValueRange());
  const auto [minimum, maximum] = std::ranges::minmax(valuesOf(reader.samples()));
  EXPECT_EQ(reader.minimumValue(0), static_cast<double>(minimum));
  EXPECT_EQ(reader.maximumValue(0), static_cast<double>(maximum));
}

/// PS3.5 8.1.1 bit by bit, as little-endian bytes. The unused bits of each cell are set.
std::string packCells(const Values& values, BitLayout layout) {
  std::string bytes(values.size() * layout.bitsAllocated / 8, '\xFF');
  for (size_t cell = 0; cell < values.size(); ++cell) {
    for (size_t bit = 0; bit < layout.bitsStored; ++bit) {
      const size_t at = cell * layout.bitsAllocated + layout.highBit + 1 - layout.bitsStored + bit;
      if ((values[cell] >> bit & 1) == 0) {
        bytes[at / 8] = static_cast<char>(bytes[at / 8] & ~(1 << at % 8));
      }
    }
  }
  return bytes;
}

/// A dataset of nothing but PixelData, in an explicit VR syntax.
std::string encodeDataset(std::string value, const std::string& vr, bool bigEndian) {
  for (size_t i = 0; bigEndian && vr == "OW" && i < value.size(); i += 2) {
    std::swap(value[i], value[i + 1]);
  }
  const std::string tag(bigEndian ? "\x7F\xE0\x00\x10" : "\xE0\x7F\x10\x00", 4);
  std::string length(4, '\0');
  for (size_t i = 0; i < length.size(); ++i) {
    length[bigEndian ? 3 - i : i] = static_cast<char>(value.size() >> 8 * i);
  }
  return tag + vr + std::string(2, '\0') + length + value;
}

/// Values held in memory and values left in their file unpack alike; cells as wide as their
/// samples are read from the file straight into them, so that the element keeps no copy of its
/// own.
TEST(RawPixelReader, UnpacksEveryLayoutInBothByteOrders) {
  const struct {
    const char* vr;
    BitLayout layout;
    size_t sampleSize;
  } cases[] = {
      {"OB", {1, 1, 0}, 1},    {"OW", {1, 1, 0}, 1},    {"OB", {4, 3, 3}, 1},
      {"OB", {8, 8, 7}, 1},    {"OW", {8, 8, 7}, 1},    {"OB", {8, 6, 6}, 1},
      {"OW", {8, 7, 7}, 1},    {"OW", {12, 12, 11}, 2}, {"OB", {12, 10, 10}, 2},
      {"OW", {16, 8, 7}, 1},   {"OW", {16, 12, 11}, 2}, {"OW", {16, 12, 15}, 2},
      {"OW", {16, 16, 15}, 2}, {"OB", {16, 16, 15}, 2}, {"OB", {16, 12, 13}, 2},
      {"OW", {32, 32, 31}, 4}, {"OW", {32, 24, 27}, 4}, {"OW", {32, 16, 15}, 2},
  };
  const TemporaryFolder folder;
  for (auto c : cases) {
    for (const int variant : {0, 1, 2, 3, 4, 5, 6, 7}) {
      c.layout.isSigned = variant % 2 != 0;
      const bool bigEndian = variant % 4 >= 2;
      const bool leftInFile = variant >= 4;
      SCOPED_TRACE(testing::Message() << c.vr << ' ' << c.layout.bitsAllocated << '/'
                                      << c.layout.bitsStored << " variant " << variant);
      const Values values = sourceValues(c.layout);
      const std::string path =
          folder.write("pixels", encodeDataset(packCells(values, c.layout), c.vr, bigEndian));
      DcmDataset dataset;
      ASSERT_GOOD(
          dataset.loadFromFile(path, bigEndian ? XS_BigEndianExplicit : XS_LittleEndianExplicit,
                               groupLengthUnchanged, leftInFile ? 0 : kDefaultMaxReadLength));
      const DcmElement& pixels = *dataset.find(tag::PixelData);
      ASSERT_EQ(pixels.isValueLoaded(), !leftInFile);

      DiRawPixelReader reader(pixels, c.layout, 0, 0);
      EXPECT_EQ(valuesOf(reader.samples()), values);
      expectRangeOfSamples(reader);
      EXPECT_EQ(bytesPerSample(reader.representationCode()), c.sampleSize);
      EXPECT_EQ(reader.absMinimum(), static_cast<double>(values[0]));
      EXPECT_EQ(reader.absMaximum(), static_cast<double>(values[1]));
      const bool cellsFillSamples =
          c.layout.bitsAllocated == 8 * c.sampleSize && c.layout.highBit < c.layout.bitsAllocated;
      EXPECT_EQ(pixels.isValueLoaded(), !leftInFile || !cellsFillSamples);
    }
  }
}

/// A large value is copied and unpacked piece by piece, from its file or from memory; the pieces
/// join seamlessly, also where the last one is short, and the range covers them all. The extremes
/// lie in the last piece.
TEST(RawPixelReader, UnpacksALargeValueWhole) {
  const TemporaryFolder folder;
  for (const BitLayout layout : {BitLayout{16, 12, 15, true}, BitLayout{32, 24, 27}}) {
    SCOPED_TRACE(layout.bitsAllocated);
    Values values = sourceValues(layout, 600'001);
    std::ranges::reverse(values);
    const std::string path =
        folder.write("pixels", encodeDataset(packCells(values, layout), "OW", layout.isSigned));
    for (const uint32_t maxReadLength : {0U, UINT32_MAX}) {
      DcmDataset dataset;
      ASSERT_GOOD(dataset.loadFromFile(
          path, layout.isSigned ? XS_BigEndianExplicit : XS_LittleEndianExplicit,
          groupLengthUnchanged, maxReadLength));
      DiRawPixelReader reader(*dataset.find(tag::PixelData), layout, 0, 0);
      EXPECT_TRUE(valuesOf(reader.samples()) == values) << maxReadLength;
      expectRangeOfSamples(reader);
      EXPECT_EQ(dataset.find(tag::PixelData)->isValueLoaded(), maxReadLength != 0);
    }
  }
}

/// Loading pads an odd value to a whole last word before it is swapped, and a last cell that is cut
/// short is unpacked as far as it goes; a value left in its file is read to the same samples.
TEST(RawPixelReader, ReadsAValueWithAShortEndInItsFileAsOnceLoaded) {
  const TemporaryFolder folder;
  for (const bool bigEndian : {false, true}) {
    for (const size_t length : {5U, 6U}) {
      std::string header = bigEndian ? std::string("\x7F\xE0\x00\x10OW\0\0\0\0\0\0", 12)
                                     : std::string("\xE0\x7F\x10\x00OW\0\0\0\0\0\0", 12);
      header[bigEndian ? 11 : 8] = static_cast<char>(length);
      const std::string path =
          folder.write("pixels", header + std::string("\x81\x82\x83\x84\x85\x86", length));
      for (const BitLayout layout :
           {BitLayout{16, 16, 15}, BitLayout{8, 8, 7}, BitLayout{32, 24, 23}, BitLayout{16, 12, 11},
            BitLayout{32, 32, 31}}) {
        SCOPED_TRACE(testing::Message() << bigEndian << ' ' << length << ' ' << layout.bitsAllocated
                                        << '/' << layout.bitsStored);
        std::vector<Values> samples;
        for (const uint32_t maxReadLength : {kDefaultMaxReadLength, 0U}) {
          DcmDataset dataset;
          ASSERT_GOOD(
              dataset.loadFromFile(path, bigEndian ? XS_BigEndianExplicit : XS_LittleEndianExplicit,
                                   groupLengthUnchanged, maxReadLength));
          DiRawPixelReader reader(*dataset.find(tag::PixelData), layout, 0, 0);
          samples.push_back(valuesOf(reader.samples()));
          expectRangeOfSamples(reader);
        }
        EXPECT_EQ(samples[1], samples[0]);
        EXPECT_EQ(samples[0].size(), (48U + layout.bitsAllocated - 1) / layout.bitsAllocated);
      }
    }
  }
}

TEST(RawPixelReader, ReadsZeroWhereTheDataEndsOrHighBitLeadsOutside) {
  const std::vector<uint16_t> words(3, 0xFFFF);
  const std::pair<BitLayout, Values> cases[] = {
      {{32, 32, 31}, {0xFFFFFFFF, 0xFFFF}},
      {{20, 20, 19}, {0xFFFFF, 0xFFFFF, 0}},
      {{16, 12, 65535}, {0, 0, 0}},
      {{8, 4, 65535}, {0, 0, 0, 0, 0, 0}},
      {{12, 12, 65535}, {0, 0, 0, 0}},
      {{16, 16, 65535}, {0xFFFF, 0xFFFF, 0xFFFF}},
      {{65535, 32, 31}, {0xFFFFFFFF}},
      {{0, 0, 0}, {}},
      {{64, 33, 32}, {}},
  };
  for (const auto& [layout, expected] : cases) {
    EXPECT_EQ(valuesOf(unpackSamples(words, layout)), expected) << layout.bitsAllocated;
  }
}

TEST(RawPixelReader, KeepsTheRangeOfTheSelectedFramesApart) {
  const Values values = {-90, 5, 7, -3, 100, 0};
  DiRawPixelBase reader(bufferOf(DiRepresentation::Signed8, values), 8, 2, 2);
  ASSERT_TRUE(reader.determineValueRange());
  EXPECT_EQ(std::pair(reader.minimumValue(0), reader.maximumValue(0)), std::pair(-90.0, 100.0));
  EXPECT_EQ(std::pair(reader.minimumValue(1), reader.maximumValue(1)), std::pair(-3.0, 7.0));

  EXPECT_EQ(DiRawPixelBase(bufferOf(DiRepresentation::Signed8, values), 8, 4, 9).count(), 2U);
  DiRawPixelBase beyond(bufferOf(DiRepresentation::Signed8, values), 8, 9, 9);
  EXPECT_EQ(beyond.count(), 0U);
  EXPECT_TRUE(beyond.determineValueRange());
}

TEST(ImageRangeUtil, ChoosesBitsAndTypeAtTheBoundaries) {
  using enum DiRepresentation;
  const struct {
    double a, b;
    uint32_t bits;
    DiRepresentation representation;
  } cases[] = {
      {0, 0, 0, Unsigned8},   {255.5, 0, 8, Unsigned16},     {0, 65536, 17, Unsigned32},
      {-0.5, 0, 1, Signed8},  {-128, 127, 9, Signed8},       {-129, 0, 9, Signed16},
      {-1, 128, 9, Signed16}, {-32768, 32768, 17, Signed32},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ImageRangeUtil::bitsForRange(c.a, c.b), c.bits) << c.a << ' ' << c.b;
    EXPECT_EQ(ImageRangeUtil::representationForRange(c.a, c.b), c.representation) << c.a;
  }
}

}  // namespace
}  // namespace zolpren::test
