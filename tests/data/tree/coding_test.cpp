/*
 * Checks that datasets survive reading and writing in the native transfer syntaxes, with handmade
 * bytes as the reference. The usual path is bytes into datasetFrom or readInBlocks, then out
 * through bytesWrittenBy, whose options choose syntax, length encoding, form and buffer size.
 * Small blocks and buffers make the tree stop and resume inside elements, so its transfer state is
 * tested along with the values. Further tests cover detecting the syntax, replacing VRs that
 * cannot be written as they are, and the group lengths and padding computed before a write.
 */
#include <algorithm>
#include <random>

#include "data/base/switches.h"
#include "tests/data/tree/tree_testing.h"

namespace zolpren::test {
namespace {

using namespace encoded;
using namespace std::string_literals;
using ::testing::HasSubstr;

// None of these encapsulates pixel data, so a dataset can go from any of them to any other without
// a codec.
constexpr DcmXferSyntax kNativeSyntaxes[] = {XS_LittleEndianImplicit, XS_LittleEndianExplicit,
                                             XS_BigEndianExplicit, XS_DeflatedLittleEndianExplicit};

TEST(TreeCoding, ReadsTheValuesOfHandWrittenBytes) {
  const CapturedConsole console;
  const DcmDataset dataset = datasetFrom(everyVRDataset());
  const std::pair<DcmTagId, std::string> expected[] = {
      {tag::ImageType, "ORIGINAL\\PRIMARY"},
      {tag::SOPClassUID, "1.2.840.10008.5.1.4.1.1.7"},
      {tag::CodeValue, "T-D1"},
      {{0x0008, 0x9459}, "1.5"},
      {{0x0018, 0x6018}, "16909060"},
      {{0x0018, 0x6020}, "-2"},
      {{0x0018, 0x9087}, "2.5"},
      {{0x0018, 0x9219}, "-5"},
      {{0x0028, 0x0009}, "(0018,1063)"},
      {tag::PixelData, "0102\\0304\\a0b0"},
  };
  // Several values reveal a wrong byte order or sign: 16909060 is 0x01020304, and -2 would turn
  // into a large number if read as unsigned.
  for (const auto& [id, text] : expected) {
    EXPECT_EQ(textIn(dataset, id), text) << id;
  }
  EXPECT_EQ(dataset.count(), everyVRElements(false).size());
  // The creator of (0009,1001) is the text in (0009,0010), which reserves block 10 of the group.
  EXPECT_STREQ(dataset.find({0x0009, 0x1001})->tag().privateCreator(), "ZARVO TEST");
  EXPECT_EQ(console.errors(), "");
}

TEST(TreeCoding, ConvertsAmongAllNativeSyntaxesWithoutLoss) {
  for (const DcmXferSyntax xfer : kNativeSyntaxes) {
    for (const DcmEncodingType encoding : {lengthExplicit, lengthUndefined}) {
      SCOPED_TRACE(DcmTransferSyntaxInfo(xfer).xferName());
      // The source uses the opposite kind of lengths from those about to be written, so they have
      // to be worked out and cannot be carried over.
      DcmDataset source = datasetFrom(everyVRDataset(encoding == lengthExplicit));
      const std::string converted = bytesWrittenBy(source, {xfer, encoding});
      // The size of deflated data is not known until it has been compressed.
      if (xfer != XS_DeflatedLittleEndianExplicit) {
        EXPECT_EQ(source.encodedSizeWithHeader(xfer, encoding), converted.size());
      }
      DcmDataset copy = datasetFrom(converted, xfer);
      // Going back to the handmade bytes in both length encodings shows that the detour lost
      // nothing.
      EXPECT_EQ(bytesWrittenBy(copy, {.encoding = lengthExplicit}), everyVRDataset(false));
      EXPECT_EQ(bytesWrittenBy(copy, {.encoding = lengthUndefined}), everyVRDataset(true));
    }
  }
}

TEST(TreeCoding, WritesBigEndianAndLeavesABorrowedValueAlone) {
  DcmDataset dataset = datasetFrom(
      element(tag::ReferencedImageSequence, "SQ", item(element(tag::Rows, "US", u16(0x0102)))) +
      element(tag::PixelData, "OW", u16(0xA1B2)));
  // Points into the dataset's own value, so bytes left swapped by the write would show up as
  // 0xB2A1 below.
  std::span<const uint16_t> pixels;
  ASSERT_GOOD(dataset.findArrayU16(tag::PixelData, pixels));

  // The sequence length 0x12 is 8 bytes of item header plus the 10 bytes of Rows, and the item
  // length 0x0A is Rows alone.
  EXPECT_EQ(bytesWrittenBy(dataset, {XS_BigEndianExplicit}),
            "\x00\x08\x11\x40SQ\0\0\0\0\0\x12\xFF\xFE\xE0\0\0\0\0\x0A\x00\x28\x00\x10US\0\2\1\2"
            "\x7F\xE0\x00\x10OW\0\0\0\0\0\2\xA1\xB2"s);
  EXPECT_EQ(pixels[0], 0xA1B2);
}

TEST(TreeCoding, BlockSizesMakeNoDifference) {
  // The fixed seed makes a failure repeatable, including the random block sizes further down.
  std::mt19937 random(7);
  std::string noise(70'002, '\0');
  std::ranges::generate(noise, [&] { return static_cast<char>(random()); });
  DcmDataset source = datasetFrom(everyVRDataset() + element({0x7FE1, 0x1001}, "OW", noise));

  for (const DcmXferSyntax xfer : kNativeSyntaxes) {
    for (const DcmEncodingType encoding : {lengthExplicit, lengthUndefined}) {
      SCOPED_TRACE(DcmTransferSyntaxInfo(xfer).xferName());
      const std::string whole = bytesWrittenBy(source, {xfer, encoding});
      DcmDataset atOnce = datasetFrom(whole, xfer);
      // Implicit syntax carries no VRs, so a copy need not equal the source. The reference is
      // therefore the same bytes read without small blocks.
      const std::string expected = bytesWrittenBy(atOnce);

      // Twelve bytes just hold the longest explicit element header; 13 and 37 move the breaks to
      // other places.
      for (const size_t bufferSize : {12U, 13U, 37U}) {
        DcmDataset copy = datasetFrom(
            bytesWrittenBy(source, {xfer, encoding, DcmWriteForm::stored, bufferSize}), xfer);
        EXPECT_TRUE(bytesWrittenBy(copy) == expected) << bufferSize;
      }
      // The random sizes run from 0 to 49, so empty blocks occur too.
      const std::function<size_t()> blockSizes[] = {[] { return 2; },
                                                    [&] { return random() % 50; }};
      for (const auto& nextBlockSize : blockSizes) {
        DcmDataset copy;
        ASSERT_GOOD(readInBlocks(copy, whole, xfer, nextBlockSize));
        EXPECT_TRUE(bytesWrittenBy(copy) == expected);
      }
    }
  }
}

TEST(TreeCoding, DetectsTheSyntaxFromTheFirstBytes) {
  DcmDataset source = datasetFrom(everyVRDataset());
  for (const DcmXferSyntax xfer : {XS_LittleEndianImplicit, XS_BigEndianImplicit,
                                   XS_LittleEndianExplicit, XS_BigEndianExplicit}) {
    DcmDataset copy;
    // With a single byte per block, detection has to wait until enough has arrived instead of
    // deciding on the first one.
    ASSERT_GOOD(readInBlocks(copy, bytesWrittenBy(source, {xfer}), XS_Unknown, [] { return 1; }));
    EXPECT_EQ(copy.originalTransferSyntax(), xfer);
  }

  const CapturedConsole console;
  // From here on a syntax given by the caller is checked against the bytes as well.
  const ScopedSetting detect(detectDatasetTransferSyntax, true);
  EXPECT_EQ(datasetFrom(everyVRDataset(), XS_LittleEndianImplicit).originalTransferSyntax(),
            XS_LittleEndianExplicit);
  // JPEG syntaxes encode their elements as explicit little endian, so the bytes do not contradict
  // the caller and no second warning appears.
  EXPECT_EQ(datasetFrom(everyVRDataset(), XS_JPEGProcess1).originalTransferSyntax(),
            XS_JPEGProcess1);
  EXPECT_EQ(console.errors(),
            "Warning: DcmDataset: wrong transfer syntax specified, detecting from dataset\n");
}

TEST(TreeCoding, AnUndefinedLengthUNIsAnImplicitSequence) {
  // In DICOM, a UN of undefined length holds a sequence in implicit little endian, whatever syntax
  // surrounds it.
  const DcmDataset dataset = datasetFrom(
      delimited({0x0009, 0x1001}, "UN", delimitedItem(implicitElement(tag::PatientID, "ID"))));
  EXPECT_EQ(dataset.elementAt(0)->tag().evr(), EVR_SQ);
  EXPECT_EQ(textIn(dataset, tag::PatientID), "ID");
}

TEST(TreeCoding, AConvertedUNResumesInItsOwnSyntax) {
  const ScopedSetting convert(convertUnknownVRToDictionaryVR, true);
  // The content of the first UN is implicit although the dataset is explicit, and the element
  // after it is explicit again.
  const std::string bytes =
      element(tag::ReferencedImageSequence, "UN", item(implicitElement(tag::PatientID, "ID"))) +
      element(tag::Rows, "UN", u16(7));
  DcmDataset dataset;
  // Blocks of 2 bytes interrupt the read inside the sequence, so each level must remember its own
  // syntax when it resumes.
  ASSERT_GOOD(readInBlocks(dataset, bytes, XS_LittleEndianExplicit, [] { return 2; }));
  EXPECT_EQ(textIn(dataset, tag::PatientID), "ID");
  EXPECT_EQ(textIn(dataset, tag::Rows), "7");
}

TEST(TreeCoding, AValueBeyondTheShortLengthIsWrittenAsLittleEndianUN) {
  const DcmTagId id(0x0018, 0x1310);
  std::string words;
  // Makes 0x8000 words or 65,536 bytes, one more than a 16-bit length can express.
  for (uint32_t i = 0; i < 0x8000; ++i) {
    words += u16(i);
  }
  // Implicit elements have 32-bit lengths, so a value this long can be read.
  DcmDataset dataset = datasetFrom(implicitElement(id, words), XS_LittleEndianImplicit);
  EXPECT_TRUE(bytesWrittenBy(dataset) == element(id, "UN", words));
  // Skips the 12-byte header. The words stay little endian in a big endian file, because a reader
  // cannot know how to swap a UN.
  EXPECT_TRUE(bytesWrittenBy(dataset, {XS_BigEndianExplicit}).substr(12) == words);
  // The result includes the header: 4 bytes of tag, 2 of VR, 2 reserved and 4 of length.
  EXPECT_EQ(dataset.encodedValueLength(XS_LittleEndianExplicit), words.size() + 12);
}

TEST(TreeCoding, UnknownVRsAreRewrittenAsUNInsideCorrectLengths) {
  const CapturedConsole console;
  const DcmTagId first(0x0009, 0x1001);
  const DcmTagId second(0x0009, 0x1002);
  const auto wrapped = [](const std::string& content) {
    return element(tag::ReferencedImageSequence, "SQ", item(content));
  };
  DcmDataset dataset =
      datasetFrom(wrapped(element(first, "zz", "ab") + longHeader(second, "UC", 2) + "cd"));

  // The first element grows from 10 to 14 bytes because UN has the longer header, so the item
  // length must rise from 24 to 28 and the sequence length with it.
  EXPECT_EQ(bytesWrittenBy(dataset),
            wrapped(element(first, "UN", "ab") + element(second, "UN", "cd")));
  EXPECT_EQ(console.errors(),
            "DcmItem: Non-standard VR 'zz' encountered while parsing attribute (0009,1001), "
            "assuming 2 byte length field\n"
            "DcmItem: Non-standard VR 'UC' encountered while parsing attribute (0009,1002), "
            "assuming 4 byte length field\n");
  // Both answers must look inside the sequence, as the unknown VRs sit in its item.
  EXPECT_TRUE(dataset.hasUnknownVR());
  EXPECT_FALSE(dataset.elementAt(0)->mayBeSigned());

  // OB has the same 12-byte header as UN, so only the VR changes and the lengths stay.
  const ScopedSetting noUN(enableUnknownVRWriting, false);
  EXPECT_EQ(bytesWrittenBy(dataset),
            wrapped(element(first, "OB", "ab") + element(second, "OB", "cd")));
}

TEST(TreeCoding, TheSignatureFormHasNoContainerLengths) {
  const std::string id = element(tag::PatientID, "LO", "ID");
  DcmDataset dataset =
      datasetFrom(element(tag::ReferencedImageSequence, "SQ", item(id) + item("")));
  // Items lose their lengths and their own delimiters, but the sequence still ends with its
  // delimitation item. Elements inside keep their lengths.
  const std::string expected = key(tag::ReferencedImageSequence) + "SQ" + u16(0) + key(tag::Item) +
                               id + key(tag::Item) + key(tag::SequenceDelimitationItem);
  // The length encoding must not matter here, or the same dataset would give two different
  // signatures.
  for (const DcmEncodingType encoding : {lengthExplicit, lengthUndefined}) {
    EXPECT_EQ(
        bytesWrittenBy(dataset, {XS_LittleEndianExplicit, encoding, DcmWriteForm::signature, 12}),
        expected);
  }
}

TEST(TreeCoding, AFinishedTransferNeedsAReset) {
  // Reading leaves the dataset at the end of a transfer, and a write begun from there is refused
  // before any byte goes out.
  DcmDataset dataset = datasetFrom(everyVRDataset());
  std::vector<std::byte> buffer(64);
  DcmMemoryWriteStream stream(buffer);
  EXPECT_EQ(dataset.write(stream, XS_LittleEndianExplicit), DcmCondIllegalCall);
  EXPECT_EQ(stream.position(), 0U);
}

TEST(GroupLengths, AreCreatedRecalculatedAndRemovedAtEveryDepth) {
  const auto length = [](uint16_t group, size_t size) {
    return element({group, 0}, "UL", u32(size));
  };
  const std::string id = element(tag::PatientID, "LO", "ID");
  const std::string modality = element(tag::Modality, "CS", "CT");
  const std::string bare = modality + element(tag::ReferencedImageSequence, "SQ", item(id)) + id;
  // PatientID takes 8 bytes of header and 2 of value, hence the group length of 10 inside the
  // item.
  const std::string nested =
      element(tag::ReferencedImageSequence, "SQ", item(length(0x0010, 10) + id));

  DcmDataset dataset = datasetFrom(bare);
  // Lengths inside items have to be created first, since they add to the group around them: 10
  // bytes of Modality and 42 of the sequence make 52 for group 0008.
  ASSERT_GOOD(dataset.updateGroupLengthsAndPadding(groupLengthCreate, paddingUnchanged,
                                                   XS_LittleEndianExplicit, lengthExplicit));
  EXPECT_EQ(bytesWrittenBy(dataset),
            length(0x0008, 10 + nested.size()) + modality + nested + length(0x0010, 10) + id);
  ASSERT_GOOD(dataset.updateGroupLengthsAndPadding(groupLengthRemove));
  EXPECT_EQ(bytesWrittenBy(dataset), bare);

  const CapturedConsole console;
  // The first length has a value of only 2 bytes, the second has the wrong VR and a wrong number,
  // and the group of Rows has none.
  dataset = datasetFrom(element({0x0008, 0}, "UL", u16(1)) + modality +
                        element({0x0010, 0}, "UN", u32(99)) + id + element(tag::Rows, "US", ""));
  // An ordinary write corrects existing group lengths but adds none where a group had none.
  EXPECT_EQ(bytesWrittenBy(dataset),
            length(0x0008, 10) + modality + length(0x0010, 10) + id + element(tag::Rows, "US", ""));
  EXPECT_THAT(console.errors(), HasSubstr("Group Length with VR other than UL found, corrected."));
}

TEST(GroupLengths, PaddingFillsItemsAndDatasetsToTheirOwnMultiples) {
  const std::string id = element(tag::PatientID, "LO", "ID");
  DcmDataset dataset = datasetFrom(element(tag::ReferencedImageSequence, "SQ", item(id)));
  // The final 100 counts as bytes already standing before the dataset, so they are part of the
  // size to be rounded up.
  const auto pad = [&](uint32_t length, uint32_t subLength) {
    return dataset.updateGroupLengthsAndPadding(groupLengthUnchanged, paddingCreate,
                                                XS_LittleEndianExplicit, lengthExplicit, length,
                                                subLength, 100);
  };
  // Takes 12 bytes more than `size` because of its header.
  const auto padding = [](size_t size) {
    return element(tag::DataSetTrailingPadding, "OB", std::string(size, '\0'));
  };

  // An odd multiple is refused, since DICOM elements have even lengths.
  EXPECT_EQ(pad(7, 0), DcmCondIllegalCall);
  ASSERT_GOOD(pad(64, 0));
  // Replaces the padding of the call before it, which would otherwise be counted and written as
  // well.
  ASSERT_GOOD(pad(256, 8));
  // The item holds 10 + 14 = 24 bytes, a multiple of 8. The sequence then takes 44, the padding
  // element 112 and the given offset 100, together 256.
  EXPECT_EQ(bytesWrittenBy(dataset),
            element(tag::ReferencedImageSequence, "SQ", item(id + padding(2))) + padding(100));
}

}  // namespace
}  // namespace zolpren::test
