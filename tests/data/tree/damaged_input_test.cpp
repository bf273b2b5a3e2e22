/*
 * Feeds malformed and merely irregular byte strings to the dataset reader and checks the condition
 * returned, the console text, the memory taken and what the tree still holds. Inputs are put
 * together from the byte helpers of the encoded namespace, then read whole or block by block, and
 * the outcome is judged through lookups, dumps and rewritten bytes. The memory checks read
 * process-wide figures from the Linux proc file system, so a baseline has to be taken before the
 * reading starts. Later tests cover input that is tolerated and put in order, and assignment
 * between elements of differing VRs.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>

#include "data/base/switches.h"
#include "data/values/elements.h"
#include "tests/data/tree/tree_testing.h"

namespace zolpren::test {
namespace {

using namespace encoded;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr DcmTagId kSequence = tag::ReferencedImageSequence;

std::string patientId(const std::string& value = "ID") {
  return element(tag::PatientID, "LO", value);
}

// Collects openings and closings apart and joins them at the end, which nests the levels instead
// of placing them side by side. Depth 2 gives sequence, item, sequence, item, then item end,
// sequence end, item end, sequence end. The closings are alike on every level, so appending them
// in loop order is enough, and the innermost item stays empty.
std::string nestedSequences(size_t depth) {
  std::string opening;
  std::string closing;
  for (size_t level = 0; level < depth; ++level) {
    opening += longHeader(kSequence, "SQ", kUndefinedLength) + itemStart();
    closing += itemEnd() + sequenceEnd();
  }
  return opening + closing;
}

/// A figure in KiB from the process's status; -1 when unknown.
long statusKilobytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The field has to include its colon, because the rest of the line goes straight to stol,
    // which skips the blanks before the number and stops at the unit after it.
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  }
  return -1;
}

/// The process's resident peak, as the kernel counts it since the last reset.
long peakKilobytes() { return statusKilobytes("VmHWM:"); }

/// Lowers the peak to what the process holds now, so that a later peak is the caller's own and not
/// that of an earlier, larger test.
bool resetPeakMemory() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  // The stream buffers its output, so the write reaches the kernel only here. Without the flush,
  // good() would report on the buffer and miss a refused write.
  clearRefs.flush();
  return clearRefs.good();
}

TEST(DamagedInput, IsRefusedWithLittleMemoryAndLeavesAUsableTree) {
  const std::string filler(64, 'x');
  const struct {
    const char* name;
    std::string bytes;
    StatusCondition condition;
    const char* message = "";
  } cases[] = {
      {"undefined text", longHeader({0x0040, 0xA160}, "UT", kUndefinedLength) + filler,
       DcmCondCorruptedData},
      {"undefined floats", longHeader({0x5600, 0x0020}, "OF", kUndefinedLength) + filler,
       DcmCondCorruptedData},
      {"undefined overlay", longHeader(tag::OverlayData, "OW", kUndefinedLength) + filler,
       DcmCondCorruptedData},
      {"undefined fragment", delimited(tag::PixelData, "OB", itemStart() + filler),
       DcmCondCorruptedData},
      {"4 GiB claim", longHeader(tag::PixelData, "OW", 0xFFFFFFFE) + filler, DcmCondInvalidStream},
      {"one level too deep", nestedSequences(kMaxSequenceNesting + 1), DcmCondCorruptedData},
      {"far too deep", nestedSequences(100'000), DcmCondCorruptedData},
      {"open sequence", longHeader(kSequence, "SQ", kUndefinedLength) + delimitedItem(""),
       DcmCondInvalidStream},
      {"stray item delimiter", itemEnd() + patientId(), DcmCondInvalidTag},
      {"delimiter between items", delimited(kSequence, "SQ", item("") + itemEnd()) + patientId(),
       DcmCondInvalidTag},
      {"stray sequence delimiter", sequenceEnd() + patientId(), DcmCondSequenceEnd,
       "DcmItem: Parse error in sequence item, found (fffe,e0dd) instead of an item delimiter\n"},
      {"item without a sequence", item(patientId()), DcmCondInvalidTag,
       "DcmItem: Parse error while parsing attribute (fffe,e000)\n"},
      {"element without an item", delimited(kSequence, "SQ", patientId("")), DcmCondCorruptedData,
       "DcmSequenceOfItems: Parse error in sequence, found (0010,0020) instead of a sequence "
       "delimiter\n"},
  };

  // The table is complete before the peak is reset, so its own strings, the one with 100,000
  // levels included, belong to the baseline and not to the measured growth.
  ASSERT_TRUE(resetPeakMemory());
  const long before = peakKilobytes();
  // An unknown figure is -1. Two of them would differ by 0 and let the limit at the end pass
  // without anything having been measured.
  ASSERT_GT(before, 0);
  for (const auto& [name, bytes, condition, message] : cases) {
    // Blocks of two bytes split even a tag or a length field, so the reader has to stop and resume
    // in the middle of a header. SIZE_MAX offers the whole input at once. Both ways must end in
    // the same condition.
    for (const size_t blockSize : {size_t{2}, SIZE_MAX}) {
      SCOPED_TRACE(name);
      // A new capture for each pass keeps the message of one case from satisfying the check of
      // another.
      const CapturedConsole console;
      DcmDataset dataset;
      EXPECT_EQ(readInBlocks(dataset, bytes, XS_LittleEndianExplicit, [=] { return blockSize; }),
                condition);
      EXPECT_THAT(console.errors(), HasSubstr(message));
      // What was read before the damage stays: a copy holds the same, and the tree takes more.
      DcmDataset copy(dataset);
      EXPECT_EQ(dumpTextOf(copy), dumpTextOf(dataset));
      EXPECT_GOOD(copy.setElementString(tag::StudyID, "AFTER"));
      PlainString added;
      EXPECT_GOOD(copy.findValueString(tag::StudyID, added));
      EXPECT_EQ(added, "AFTER");
    }
  }
  // The peak covers all passes together, and the limit is 100 MiB. Reserving the nearly 4 GiB
  // claimed by one case and touching those pages would exceed it by far.
  EXPECT_LT(peakKilobytes() - before, 100 * 1024);
}

TEST(DamagedInput, TakesNoRoomForALengthBeforeItsBytesArrive) {
  // A buffer that is never filled costs no resident pages, so what counts is the address space
  // that the value holds while it waits for more.
  const std::string bytes =
      longHeader(tag::PixelData, "OW", 0xFFFFFFFE) + std::string(1 << 20, 'p');
  // VmSize is a current figure and not a peak, so a single look after the read could miss a buffer
  // that has been released by then. The baseline is taken once the input string exists.
  const long before = statusKilobytes("VmSize:");
  ASSERT_GT(before, 0);
  long largest = before;
  DcmDataset dataset;
  // The block size callback doubles as a probe: it samples the address space whenever a block is
  // asked for and keeps the largest figure. The 1 MiB that really follows the header arrives in
  // steps of 64 KiB.
  EXPECT_EQ(readInBlocks(dataset, bytes, XS_LittleEndianExplicit,
                         [&] {
                           largest = std::max(largest, statusKilobytes("VmSize:"));
                           return size_t{64 * 1024};
                         }),
            DcmCondInvalidStream);
  EXPECT_LT(largest - before, 100 * 1024);
}

// Counterpart of the refused input that is one level deeper; together they fix the limit at
// exactly kMaxSequenceNesting.
TEST(DamagedInput, TheDeepestAllowedNestingRoundTrips) {
  const std::string bytes = nestedSequences(kMaxSequenceNesting);
  DcmDataset dataset = datasetFrom(bytes);
  // The input uses undefined lengths throughout, so the writer has to be asked for them too;
  // explicit lengths would give other bytes for the same tree. Comparing inside EXPECT_TRUE keeps
  // a failure from printing both long strings.
  EXPECT_TRUE(bytesWrittenBy(dataset, {.encoding = lengthUndefined}) == bytes);
}

TEST(DamagedInput, ALongPrivateCreatorIsNotCopiedForEachElementOfItsBlock) {
  const DcmDataset dataset =
      datasetFrom(element({0x0009, 0x0010}, "LO", std::string(60'000, 'c')) +
                  element({0x0009, 0x1000}, "LO", "") + element({0x0009, 0x1001}, "LO", ""));
  // Elements 1 and 2 lie in the block that element 0 reserves, since 0x1000 and 0x1001 both have
  // the high byte 0x10. Equal addresses prove that they share one text of 60,000 characters. The
  // null check is needed because two missing creators would compare equal as well.
  const void* creator = dataset.elementAt(1)->tag().privateCreator();
  EXPECT_NE(creator, nullptr);
  EXPECT_EQ(dataset.elementAt(2)->tag().privateCreator(), creator);
}

TEST(DamagedInput, AValueCutShortFailsOnEveryAccess) {
  DcmDataset dataset;
  // Ten bytes are the 8-byte header (tag 4, VR 2, length 2) and "AB", while the header promises
  // six value bytes. The element stays in the tree, and both a lookup and a write repeat the
  // failure instead of passing on the two bytes.
  EXPECT_EQ(readFromBytes(dataset, patientId("ABCDEF").substr(0, 10)), DcmCondInvalidStream);
  PlainString value;
  EXPECT_EQ(dataset.findValueString(tag::PatientID, value), DcmCondInvalidStream);
  EXPECT_EQ(bytesWrittenBy(dataset), DcmCondInvalidStream.text());
}

TEST(DamagedInput, ADamagedDeflateStreamIsNeverASuspensionOrASuccess) {
  DcmDataset source = datasetFrom(everyVRDataset());
  const std::string deflated = bytesWrittenBy(source, {XS_DeflatedLittleEndianExplicit});
  // Cuts the stream at each length from 1 up to one byte short of complete. Wherever the cut
  // falls, the end of the input has to be reported as an invalid stream, not as a wish for more
  // data.
  for (size_t size = 1; size < deflated.size(); ++size) {
    DcmDataset dataset;
    EXPECT_EQ(readFromBytes(dataset, deflated.substr(0, size), XS_DeflatedLittleEndianExplicit),
              DcmCondInvalidStream)
        << size;
  }
  DcmDataset dataset;
  // With all bits set, the first block header names the reserved block type, so inflating fails on
  // the content itself and gives a different condition from a stream that merely ends early.
  EXPECT_EQ(readFromBytes(dataset, std::string(20, '\xFF'), XS_DeflatedLittleEndianExplicit),
            DcmCondZlibError);
}

TEST(DamagedInput, InternalVRNamesCannotPassALeafOffAsAContainer) {
  const CapturedConsole console;
  // These spellings must be read as an unknown VR with a short length field. The sequence tag then
  // holds a plain leaf, which both finding and obtaining an item refuse, and the pixel data tag
  // does not get an element with selectable representations.
  for (const char* vr : {"ps", "Pi", "ds", "it", "pi", "Ov"}) {
    DcmDataset dataset =
        datasetFrom(element(kSequence, vr, "abcd") + element(tag::PixelData, vr, "abcd"));
    DcmItem* found = nullptr;
    EXPECT_EQ(dataset.elementAt(0)->kind(), EVR_unknownShortLength) << vr;
    EXPECT_EQ(dataset.findSequenceItem(kSequence, found), DcmCondInvalidVR);
    EXPECT_EQ(dataset.obtainSequenceItem(kSequence, found), DcmCondInvalidVR);
    EXPECT_EQ(dataset.selectRepresentation(XS_LittleEndianExplicit), DcmCondRepresentationFixed);
    EXPECT_FALSE(dataset.holdsRepresentation(XS_LittleEndianExplicit));
  }
}

TEST(TolerantReading, DisorderIsSortedAndTheFirstDuplicateWins) {
  // Modality sorts before PatientID, so its first entry is out of order, while the second entries
  // are reported as duplicates only. The values have even lengths, which keeps the odd length
  // warning out of the exact console text expected below.
  const std::string bytes = patientId("1ST.") + element(tag::Modality, "CS", "CT") +
                            patientId("SECOND") + element(tag::Modality, "CS", "MR") +
                            element(tag::Rows, "US", u16(1));
  for (const size_t blockSize : {size_t{2}, SIZE_MAX}) {
    const CapturedConsole console;
    DcmDataset dataset;
    ASSERT_GOOD(readInBlocks(dataset, bytes, XS_LittleEndianExplicit, [=] { return blockSize; }));
    EXPECT_THAT(tagsIn(dataset), ElementsAre(tag::Modality, tag::PatientID, tag::Rows));
    EXPECT_EQ(textIn(dataset, tag::PatientID) + textIn(dataset, tag::Modality), "1ST.CT");
    EXPECT_EQ(
        console.errors(),
        "DcmItem: Dataset not in ascending tag order, at element (0008,0060)\n"
        "DcmItem: Element (0010,0020) found twice in one dataset/item, ignoring second entry\n"
        "DcmItem: Element (0008,0060) found twice in one dataset/item, ignoring second "
        "entry\n");
  }
}

TEST(TolerantReading, SloppyContainersStillLoad) {
  const std::string rows = element(tag::Rows, "US", u16(1));
  const std::string tidy = element(kSequence, "SQ", item(patientId())) + rows;
  // Three deviations come out as the same tidy bytes: an item that claims 2 bytes although its
  // element takes 10, an item of undefined length that ends at the sequence delimiter without its
  // own, and an item delimiter after the last element. With more data behind it, such a delimiter
  // is refused.
  const std::string sloppy[] = {
      delimited(kSequence, "SQ", key(tag::Item) + u32(2) + patientId()) + rows,
      delimited(kSequence, "SQ", itemStart() + patientId()) + rows,
      tidy + itemEnd(),
  };
  const CapturedConsole console;
  for (const std::string& bytes : sloppy) {
    DcmDataset dataset = datasetFrom(bytes);
    EXPECT_EQ(bytesWrittenBy(dataset), tidy);
  }
}

TEST(TolerantReading, AnOddLengthWarnsAndIsPadded) {
  const CapturedConsole console;
  DcmDataset dataset = datasetFrom(patientId("ABC"));
  EXPECT_EQ(bytesWrittenBy(dataset), patientId("ABC "));
  EXPECT_EQ(console.errors(), "DcmItem: Length of attribute (0010,0020) is odd\n");

  // With the setting off, the length 3 is taken as 4, so the "D" behind the value becomes its last
  // character. The first read has to come before this line, as it relies on odd lengths being
  // accepted.
  const ScopedSetting strict(acceptOddValueLength, false);
  EXPECT_EQ(textIn(datasetFrom(patientId("ABC") + "D"), tag::PatientID), "ABCD");
}

TEST(CheckedAssignment, TakesAnyLeafButNoContainer) {
  const DcmDataset dataset =
      datasetFrom(element(tag::Modality, "SQ", item("")) + element(kSequence, "CS", "NO") +
                  element(tag::PatientID, "UN", "ABCD"));

  // Starts with three values, so the multiplicity of 1 afterwards shows that the old text was
  // replaced as a whole. The source has the VR UN, which is no obstacle between leaves.
  DcmLongStringElement id(tag::PatientID);
  ASSERT_GOOD(id.setValueText("a\\b\\c"));
  ASSERT_GOOD(dataset.copyElementInto(id));
  EXPECT_EQ(id.text(), "ABCD");
  EXPECT_EQ(id.valueMultiplicity(), 1U);

  DcmCodeStringElement modality(tag::Modality);
  ASSERT_GOOD(modality.setValueText("CT"));
  // The dataset stores Modality as a sequence, which no leaf can take over. The refusal also
  // empties the target, so the earlier "CT" cannot be mistaken for the copied value.
  EXPECT_EQ(dataset.copyElementInto(modality), DcmCondInvalidVR);
  EXPECT_TRUE(modality.isEmpty());

  DcmSequenceOfItems sequence(kSequence);
  // The source sequence has another tag than the target, and only its being a sequence counts. The
  // leaf stored under the sequence tag is refused next, and that clears the item just taken over.
  ASSERT_GOOD(sequence.assignFrom(*dataset.find(tag::Modality)));
  EXPECT_EQ(sequence.count(), 1U);
  EXPECT_EQ(sequence.assignFrom(*dataset.find(kSequence)), DcmCondInvalidVR);
  EXPECT_EQ(sequence.count(), 0U);
}

}  // namespace
}  // namespace zolpren::test
