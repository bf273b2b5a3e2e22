/*
 * Checks the base of the image code: converting and counting samples, printing messages, and
 * DiSourceDocument, which gives image classes access to a dataset. A document is built on a file
 * name, a dataset or a file object, and its getters report how many values an element has.
 * Problems with the input show up as printed messages and empty answers. The last test follows the
 * ownership of the file object.
 */
#include "image/base/source_document.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/file/file_format.h"
#include "data/values/pixel/fragment_item.h"
#include "data/values/pixel/fragment_sequence.h"
#include "data/values/pixel/pixel_data_element.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/image/sample_fixtures.h"

namespace zolpren::test {
namespace {

// The fraction is cut towards zero, then the low 32 bits remain: -1.9 becomes -1, or 0xFFFFFFFF,
// and 4294967298.5 is 2^32 + 2 and becomes 2. The wild values do not fit a signed 64-bit integer,
// where a plain cast would be undefined, so they must give 0.
TEST(ImageBase, TruncatesAnyDoubleToItsLowBits) {
  EXPECT_EQ(truncLow32(1.9), 1U);
  EXPECT_EQ(truncLow32(-1.9), 0xFFFFFFFFU);
  EXPECT_EQ(truncLow32(4294967298.5), 2U);
  for (const double wild : {1e300, -1e300, 0x1p63, std::nan("")}) {
    EXPECT_EQ(truncLow32(wild), 0U);
  }
}

TEST(ImageBase, RefusesMoreSamplesThanItCanCount) {
  EXPECT_FALSE(SampleBuffer(DiRepresentation::Unsigned8, uint64_t{1} << 32));
  // At four bytes each, these samples need 2^64 + 4 bytes. In 64 bits this wraps to 4, so the
  // count has to be checked before multiplying.
  EXPECT_FALSE(SampleBuffer::zeroed(DiRepresentation::Signed32, (uint64_t{1} << 62) + 1));
}

TEST(ImageBase, PrintsOnlyTheKindsThatTheFlagsAllow) {
  const CapturedConsole console;
  // The flags have not been set yet, and this error must not appear in the output below.
  imageError("silent at first");
  const ScopedSetting flags(imageMessageFlags, kImageWarnings);
  imageError("error");
  imageInfo("info");
  imageWarning("slope ", 1.0 / 3, ", rows ", uint16_t{512});
  EXPECT_EQ(console.errors(), "WARNING: slope 0.333333, rows 512\n");
}

TEST(SourceDocument, GettersCountValuesAndLeaveTheResultAloneOnFailure) {
  DcmDataset dataset;
  ASSERT_GOOD(dataset.setElementText(tag::PixelSpacing, "0.5"));
  ASSERT_GOOD(dataset.setElementText(tag::WindowCenter, ""));
  ASSERT_GOOD(dataset.setElementText(tag::ImageType, "ORIGINAL\\PRIMARY "));
  const DiSourceDocument document(&dataset);

  double number = 7;
  // The result is the number of values in the element and no sign of success: position 1 of a
  // single value still answers 1, and the text of ImageType answers 2. In both cases the number
  // stays 7, so a caller must give it a default first.
  EXPECT_EQ(document.getValueF64(tag::WindowCenter, number), 0U);
  EXPECT_EQ(document.getValueF64(tag::PixelSpacing, number, 1), 1U);
  EXPECT_EQ(document.getValueF64(tag::ImageType, number), 2U);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(document.getValueF64(tag::PixelSpacing, number), 1U);
  EXPECT_EQ(number, 0.5);

  PlainString text;
  EXPECT_EQ(document.getString(tag::ImageType, text, 1), 2U);
  EXPECT_EQ(text, "PRIMARY");
  const DcmSequenceOfItems* sequence = nullptr;
  EXPECT_EQ(document.getSequence(tag::ImageType, sequence), 0U);
  EXPECT_EQ(sequence, nullptr);
}

TEST(SourceDocument, ReportsAnUnreadableFileAndAnswersWithNothing) {
  // The message is issued while the document is constructed, so the capture has to exist before
  // it.
  ImageMessages messages;
  const TemporaryFolder folder;
  const DiSourceDocument document(folder.path("none.dcm"));
  EXPECT_EQ(messages.take(), "ERROR: can't read file '" + folder.path("none.dcm") + "' !\n");
  EXPECT_EQ(document.dataset(), nullptr);
  EXPECT_EQ(document.valueCount(tag::Rows), 0U);
  DcmNodeStack stack;
  EXPECT_FALSE(document.searchInto(tag::PixelData, stack));
}

TEST(SourceDocument, KeepsACompressedSyntaxThatItCannotDecode) {
  auto fragment = std::make_unique<DcmFragmentItem>(DcmTagDescriptor(tag::Item, EVR_OB));
  ASSERT_GOOD(fragment->setArrayU8(std::vector<uint8_t>{1, 2}));
  auto fragments = std::make_unique<DcmFragmentSequence>(DcmTagDescriptor(tag::PixelData, EVR_OB));
  ASSERT_GOOD(fragments->insertFragment(std::move(fragment)));
  auto pixels = std::make_unique<DcmPixelDataElement>(tag::PixelData);
  // The pixels exist only as JPEG and this test registers no codec. The document reports that it
  // cannot decode them and keeps the syntax it was given, which still describes the data.
  pixels->setOriginalEncapsulated(XS_JPEGProcess1, nullptr, std::move(fragments));
  DcmDataset dataset;
  ASSERT_GOOD(dataset.insert(std::move(pixels)));

  ImageMessages messages;
  EXPECT_EQ(DiSourceDocument(&dataset, XS_JPEGProcess1).transferSyntax(), XS_JPEGProcess1);
  EXPECT_EQ(messages.take(),
            "ERROR: cannot change to unencapsulated representation for pixel data !\n");
}

TEST(SourceDocument, DeletesWhatItWasHandedWithItsLastReference) {
  class WatchedFile : public DcmFileFormat {
   public:
    explicit WatchedFile(bool& deleted) : deleted_(deleted) {}
    ~WatchedFile() override { deleted_ = true; }

   private:
    bool& deleted_;
  };
  bool deleted = false;
  auto file = std::make_unique<WatchedFile>(deleted);
  // Without the flag the document only borrows the file: the temporary ends with this statement
  // and the file lives on.
  EXPECT_EQ(DiSourceDocument(file.get()).dataset(), &file->dataset());
  EXPECT_FALSE(deleted);

  // release() hands the file over, so from here on the document alone deletes it. Two references
  // share that document, and only resetting the second one may set the flag.
  auto first = makeRef<DiSourceDocument>(file.release(), XS_Unknown, DiDocumentFlag::TakeOwnership);
  Ref<DiSourceDocument> second = first;
  first.reset();
  EXPECT_FALSE(deleted);
  second.reset();
  EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace zolpren::test
