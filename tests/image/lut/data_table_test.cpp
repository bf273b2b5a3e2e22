/*
 * Checks how lookup tables are read from a descriptor and a data element, repaired, inverted and
 * compared. Each test stores the three descriptor values (number of entries, first input, bits)
 * and the data words in a pair of elements and builds a table on them. The table may use the
 * element's own words or a copy, so several tests read the words back afterwards to see whether
 * the element was changed. The messages are compared exactly, which also shows that harmless input
 * passes silently.
 */
#include "image/lut/data_table.h"

#include <gtest/gtest.h>

#include "tests/fixtures/image_builder.h"
#include "tests/image/sample_fixtures.h"

namespace zolpren::test {
namespace {

using Words = std::vector<uint16_t>;

// Owns both elements. The tables are built on references to them, so an object of this type is
// kept alive for as long as its table is used.
struct StoredLut {
  StoredLut(const Words& described, const Words& words, DcmVRKind descriptorVr = EVR_US,
            DcmVRKind dataVr = EVR_OW)
      : descriptor(makeWordElement(tag::LUTDescriptor, descriptorVr, described)),
        data(makeWordElement(tag::LUTData, dataVr, words)) {}

  // Returns a copy, so a result taken now does not follow later changes to the element.
  Words storedWords() const {
    std::span<const uint16_t> words;
    EXPECT_GOOD(data->getArrayU16(words));
    return {words.begin(), words.end()};
  }

  std::unique_ptr<DcmElement> descriptor;
  std::unique_ptr<DcmElement> data;
};

Words entriesOf(const DiTableBase& table) {
  return {table.entries().begin(), table.entries().end()};
}

TEST(DataTable, RepairsTheFlawsOfStoredTables) {
  const std::string unsuitable = "WARNING: unsuitable value for 'BitsPerTableEntry' ";
  // Two words for three entries mean packed bytes, low byte first: 0x0201 and 0x0903 give 1, 2, 3,
  // and the spare 9 is dropped. Bits above the depth are cut off, so 0x1FFF at 12 bits becomes
  // 0x0FFF. When the bits are ignored, the largest entry decides: 1000 needs 10. A count of 0
  // stands for 65536, and the two words beyond that are left out.
  const struct {
    Words descriptor;
    Words data;
    bool ignoreBits;
    Words entries;
    int bits;
    std::string message;
  } cases[] = {
      {{3, 0, 12}, {0, 300, 4095}, false, {0, 300, 4095}, 12, ""},
      {{3, 0, 12}, {0x0201, 0x0903}, false, {1, 2, 3}, 12, ""},
      {{3, 0, 12}, {1, 0x1FFF, 4096}, false, {1, 0x0FFF, 0}, 12, ""},
      {{2, 0, 16}, {0x1212, 7}, false, {0x12, 7}, 8, unsuitable + "(16) ... assuming 8 !\n"},
      {{2, 0, 8}, {0x1234, 7}, false, {0x1234, 7}, 16, unsuitable + "(8) ... assuming 16 !\n"},
      {{1, 0, 4}, {200}, false, {200}, 8, unsuitable + "(4) ... valid range 8-16, using 8 !\n"},
      {{1, 0, 12},
       {1000},
       true,
       {1000},
       10,
       "INFO: ignoring value for 'BitsPerTableEntry' (12) ... using 10 instead !\n"},
      {{2, 0, 9},
       {5, 6, 7},
       false,
       {5, 6, 7},
       9,
       "WARNING: invalid value for 'NumberOfTableEntries' (2) ... assuming 3 !\n"},
      {{0, 0, 16}, Words(65538, 0x1234), false, Words(65536, 0x1234), 16, ""},
  };
  ImageMessages messages;
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const StoredLut lut(c.descriptor, c.data);
    const DiDataTable table(*lut.data, *lut.descriptor, nullptr, c.ignoreBits);
    EXPECT_EQ(entriesOf(table), c.entries);
    EXPECT_EQ(table.count(), c.entries.size());
    EXPECT_EQ(table.bits(), c.bits);
    EXPECT_EQ(table.minimum(), std::ranges::min(c.entries));
    EXPECT_EQ(table.maximum(), std::ranges::max(c.entries));
    EXPECT_EQ(messages.take(), c.message);
    // Repairs go to the table's own entries; the stored words must stay as they were.
    EXPECT_EQ(lut.storedWords(), c.data);
  }
}

TEST(DataTable, ReadsEveryCodingAlike) {
  const Words words = {1, 0x1234, 0xFEDC};
  for (const DcmVRKind descriptorVr : {EVR_US, EVR_SS}) {
    for (const DcmVRKind dataVr : {EVR_US, EVR_SS, EVR_OW, EVR_OB, EVR_lt}) {
      // The first input is negative and is stored as the same 16 bits whether the descriptor is
      // signed or unsigned, so the check casts it back.
      const StoredLut lut({3, static_cast<uint16_t>(-1024), 16}, words, descriptorVr, dataVr);
      const DiDataTable table(*lut.data, *lut.descriptor);
      EXPECT_EQ(entriesOf(table), words);
      EXPECT_EQ(static_cast<int16_t>(table.firstEntry()), -1024);
    }
  }
}

TEST(DataTable, SaysWhyItIsInvalid) {
  ImageMessages messages;
  // The descriptor lacks its third value, the bits, which counts as a missing attribute; empty
  // data under a full descriptor counts as an invalid value.
  const StoredLut cut({2, 0}, {1, 2});
  const StoredLut empty({2, 0, 8}, {});
  DiStatus status = DiStatus::Normal;
  EXPECT_FALSE(DiDataTable(*cut.data, *cut.descriptor, nullptr, false, -1, &status).isValid());
  EXPECT_EQ(status, DiStatus::MissingAttribute);
  EXPECT_FALSE(DiDataTable(*empty.data, *empty.descriptor, nullptr, false, -1, &status).isValid());
  EXPECT_EQ(status, DiStatus::InvalidValue);
  // Without a status to fill in, the same empty data is only a warning and the table is ignored.
  // An invalid table has no inverse.
  EXPECT_EQ(DiDataTable(*empty.data, *empty.descriptor).makeInverse(), nullptr);
  EXPECT_EQ(messages.take(),
            "ERROR: incomplete or missing 'LookupTableDescriptor' !\n"
            "ERROR: empty 'LookupTableData' attribute !\n"
            "WARNING: empty 'LookupTableData' attribute ... ignoring LUT !\n");
}

TEST(DataTable, CorrectsAnUnexpectedFirstValue) {
  ImageMessages messages;
  const StoredLut lut({2, 5, 8}, {1, 2});
  // The last argument is the first input value the caller expects; the 5 in the descriptor is
  // replaced by it.
  EXPECT_EQ(DiDataTable(*lut.data, *lut.descriptor, nullptr, false, 0).firstEntry(), 0);
  EXPECT_EQ(messages.take(),
            "WARNING: invalid value for 'First input value mapped' (5) ... assuming 0 !\n");
}

TEST(DataTable, ChangesTheElementOnlyWhenAsked) {
  const StoredLut lut({3, 0, 8}, {1, 2, 9});
  DiDataTable copying(*lut.data, *lut.descriptor);
  // The return value tells what was changed. Asked for working entries only, the table changes a
  // copy: 1, 2, 9 is mirrored to 9, 2, 1 and then inverted against 255 to 246, 253, 254, with the
  // minimum following.
  EXPECT_EQ(copying.mirrorEntries(kWorkingEntries), kWorkingEntries);
  EXPECT_EQ(copying.invertEntries(kWorkingEntries), kWorkingEntries);
  EXPECT_EQ(entriesOf(copying), Words({246, 253, 254}));
  EXPECT_EQ(copying.minimum(), 246);
  EXPECT_EQ(lut.storedWords(), Words({1, 2, 9}));

  DiDataTable borrowing(*lut.data, *lut.descriptor);
  // Here the entries are the element's own words, so one change serves both and only
  // kStoredEntries is reported. Mirroring twice would restore the old order.
  EXPECT_EQ(borrowing.mirrorEntries(kWorkingEntries | kStoredEntries), kStoredEntries);
  EXPECT_EQ(entriesOf(borrowing), Words({9, 2, 1}));
  EXPECT_EQ(lut.storedWords(), Words({9, 2, 1}));

  // Packed data is mirrored by entry and not by word: the bytes 1, 2, 3 become 3, 2, 1, while the
  // padding byte stays last.
  const StoredLut packed({3, 0, 8}, {0x0201, 0x0003});
  EXPECT_EQ(DiDataTable(*packed.data, *packed.descriptor).mirrorEntries(kStoredEntries),
            kStoredEntries);
  EXPECT_EQ(packed.storedWords(), Words({0x0203, 0x0001}));
}

TEST(DataTable, InverseTakesTheLowestInputOfTheNearestOutput) {
  // Inputs 200 and 201 both give 2, so output 2 maps back to 200. Output 4 lies as far from 2 as
  // from 6 and goes to the larger, input 202; from 8 on, 9 is nearest.
  const StoredLut lut({4, 200, 8}, {2, 2, 6, 9});
  const auto inverse = DiDataTable(*lut.data, *lut.descriptor).makeInverse();
  Words expected = {200, 200, 200, 200, 202, 202, 202, 202, 203};
  // An 8-bit table has 256 possible outputs; those above the largest entry all map to the last
  // input.
  expected.resize(256, 203);
  EXPECT_EQ(entriesOf(*inverse), expected);
  EXPECT_EQ(inverse->bits(), 8);
  EXPECT_EQ(inverse->firstEntry(), 0);
}

TEST(DataTable, TellsHowTablesDiffer) {
  const StoredLut lut({3, 0, 8}, {1, 2, 9});
  const DiDataTable table(*lut.data, *lut.descriptor);
  const auto compareWith = [&](const StoredLut& other) {
    return table.compareWithElements(*other.data, *other.descriptor);
  };
  // Packed bytes and whole words with the same entries compare as equal, so the coding does not
  // matter.
  EXPECT_EQ(compareWith({{3, 0, 8}, {0x0201, 9}}), TableComparison::Equal);
  EXPECT_EQ(compareWith({{3, 0, 8}, {}}), TableComparison::Invalid);
  EXPECT_EQ(compareWith({{3, 1, 8}, {1, 2, 9}}), TableComparison::DescriptorsDiffer);
  EXPECT_EQ(compareWith({{3, 0, 8}, {1, 3, 9}}), TableComparison::EntriesDiffer);
}

}  // namespace
}  // namespace zolpren::test
