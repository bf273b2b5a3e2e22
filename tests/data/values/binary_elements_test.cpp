#include <filesystem>

#include "data/base/switches.h"
#include "data/values/binary/switchable_binary_element.h"
#include "data/values/numbers/number_elements.h"
#include "tests/data/values/element_io.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren::test::values {
namespace {

using Words = std::vector<uint16_t>;

DcmTagDescriptor overlayAs(DcmVRKind vr) { return {tag::OverlayData, vr}; }

TEST(BinaryElement, TakesOnlyTheWidthOfItsVR) {
  DcmBinaryElement bytes(overlayAs(EVR_OB));
  DcmBinaryElement words(overlayAs(EVR_OW));
  ASSERT_GOOD(bytes.setValueText("1\\AB"));
  ASSERT_GOOD(words.setValueText("a\\1ff"));
  EXPECT_EQ(bytes.setValueText("a\\zz"), DcmCondCorruptedData);
  EXPECT_EQ(bytes.setValueText("1ff"), DcmCondCorruptedData);
  EXPECT_EQ(words.setValueText("10000"), DcmCondCorruptedData);
  EXPECT_EQ(bytes.setArrayU16(Words{1}), DcmCondCorruptedData);
  EXPECT_EQ(words.setArrayU8(asBytes("ab")), DcmCondCorruptedData);
  EXPECT_EQ(allValues(bytes), "01\\ab");
  EXPECT_EQ(allValues(words), "000a\\01ff");
  EXPECT_EQ(bytes.valueString(1), "ab");
  EXPECT_EQ(words.valueString(1), "01ff");

  uint16_t word = 9;
  EXPECT_EQ(bytes.getValueU16(word), DcmCondIllegalCall);
  EXPECT_EQ(words.getValueU16(word, 2), StatusIllegalParameter);
  EXPECT_EQ(word, 0);
}

TEST(BinaryElement, MeasuresThePaddingThatItWillWrite) {
  const ScopedSetting uncorrected(autoCorrectInputData, false);
  auto bytes = loaded<DcmBinaryElement>(overlayAs(EVR_OB), "abc");
  EXPECT_EQ(bytes.length(), 3u);
  EXPECT_EQ(written(bytes), "\0\x60\0\x30OB\0\0\4\0\0\0abc\0"s);

  // Every value has an even length, of words too (PS3.5 7.1.1).
  auto words = loaded<DcmBinaryElement>(overlayAs(EVR_OW), "abc");
  EXPECT_EQ(written(words), "\0\x60\0\x30OW\0\0\4\0\0\0abc\0"s);
  auto bigEndian = loaded<DcmBinaryElement>(overlayAs(EVR_OW), "abc", XS_BigEndianExplicit);
  EXPECT_EQ(written(bigEndian, XS_BigEndianExplicit), "\x60\0\x30\0OW\0\0\0\0\0\4abc\0"s);
}

/// The zero that completes the last word follows its byte as it was read, so that the words do not
/// depend on whether they were looked at before the value is written.
TEST(BinaryElement, CompletesAnOddValueOfWordsAsItWasRead) {
  for (const bool viewedFirst : {false, true}) {
    auto words = loaded<DcmBinaryElement>(overlayAs(EVR_OW), "abc", XS_BigEndianExplicit);
    std::span<const uint16_t> values;
    if (viewedFirst) {
      ASSERT_GOOD(words.getArrayU16(values));
      EXPECT_EQ(Words(values.begin(), values.end()), (Words{0x6162, 0x6300}));
    }
    EXPECT_EQ(written(words, XS_BigEndianExplicit), "\x60\0\x30\0OW\0\0\0\0\0\4abc\0"s)
        << viewedFirst;
    EXPECT_EQ(written(words), "\0\x60\0\x30OW\0\0\4\0\0\0ba\0c"s) << viewedFirst;
  }
}

TEST(BinaryElement, ShortensItsDump) {
  const std::string value(100, '\x11');
  const auto bytes = loaded<DcmBinaryElement>(overlayAs(EVR_OB), value);
  const auto words = loaded<DcmBinaryElement>(overlayAs(EVR_OW), value);
  EXPECT_EQ(dumpedValue(bytes, printShortenValues), allValues(bytes).substr(0, 22 * 3 - 1) + "...");
  EXPECT_EQ(dumpedValue(words, printShortenValues), allValues(words).substr(0, 13 * 5 - 1) + "...");

  const auto fitting = loaded<DcmBinaryElement>(overlayAs(EVR_OW), value.substr(0, 2 * 14));
  EXPECT_EQ(dumpedValue(fitting, printShortenValues), allValues(fitting));
}

TEST(BinaryElement, ShowsItsValueInXmlOnRequest) {
  const auto words = loaded<DcmBinaryElement>(overlayAs(EVR_OW), "badc");
  EXPECT_TRUE(xmlTextOf(words).ends_with(" binary=\"hidden\"></element>\n"));
  EXPECT_TRUE(xmlTextOf(words, xmlWriteBinaryData | xmlEncodeBase64)
                  .ends_with(" binary=\"base64\">YWJjZA==</element>\n"));
  EXPECT_TRUE(
      xmlTextOf(words, xmlWriteBinaryData).ends_with(" binary=\"yes\">6162\\6364</element>\n"));

  const auto large = loaded<DcmBinaryElement>(overlayAs(EVR_OB), std::string(30000, '\0'));
  EXPECT_TRUE(
      xmlTextOf(large, xmlWriteBinaryData).ends_with(">" + allValues(large) + "</element>\n"));
  EXPECT_TRUE(xmlTextOf(large, xmlWriteBinaryData | xmlEncodeBase64)
                  .ends_with(">" + std::string(40000, 'A') + "</element>\n"));
}

TEST(BinaryElement, DumpsIntoNewRawFilesOnly) {
  const TemporaryFolder folder;
  const CapturedConsole console;
  const auto words = loaded<DcmBinaryElement>(overlayAs(EVR_OW), "abcd", XS_BigEndianExplicit);
  const std::string prefix = folder.path("P");
  const std::string taken = folder.write("P.8.raw", "mine");

  std::ostringstream out;
  int32_t counter = 7;
  words.dumpToRawFile(out, 0, 0, prefix.c_str(), &counter);
  words.dumpToRawFile(out, 0, 0, prefix.c_str(), &counter);
  DcmBinaryElement(overlayAs(EVR_OB), 5000).dumpToRawFile(out, 0, 0, prefix.c_str(), nullptr);
  EXPECT_EQ(counter, 9);
  EXPECT_NE(out.str().find("=" + prefix + ".7.raw"), std::string::npos);
  EXPECT_EQ(readFile(prefix + ".7.raw"), "badc");
  EXPECT_EQ(readFile(taken), "mine");
  EXPECT_EQ(folder.list().size(), 2u);
  EXPECT_EQ(console.errors(), "Warning: output file for pixel data already exists: " + taken +
                                  "\nWarning: can't open output file for pixel data: " + prefix +
                                  "..raw\n");
}

TEST(SwitchableElement, BytesAreThoseOfLittleEndianWordsWhateverHappenedBefore) {
  const struct {
    DcmVRKind vr;
    DcmXferSyntax xfer;
    const char* stream;
  } cases[] = {
      {EVR_OB, XS_LittleEndianExplicit, "abcd"},
      {EVR_OB, XS_BigEndianExplicit, "abcd"},
      {EVR_OW, XS_LittleEndianExplicit, "abcd"},
      {EVR_OW, XS_BigEndianExplicit, "badc"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(DcmVRInfo(row.vr).name() + " "s + row.stream);
    const auto fresh = loaded<DcmSwitchableBinaryElement>(overlayAs(row.vr), row.stream, row.xfer);
    auto element = fresh;
    EXPECT_EQ(wordsIn(element), (Words{0x6261, 0x6463}));
    EXPECT_TRUE(
        written(element, XS_BigEndianExplicit).ends_with(row.vr == EVR_OB ? "abcd" : "badc"));
    EXPECT_EQ(bytesIn(element), "abcd");

    element = fresh;
    EXPECT_TRUE(written(element, XS_BigEndianImplicit).ends_with("badc"));
    EXPECT_TRUE(written(element, XS_LittleEndianImplicit).ends_with("abcd"));
    EXPECT_EQ(element.kind(), row.vr);

    element = fresh;
    ASSERT_GOOD(element.changeVR(row.vr == EVR_OB ? EVR_OW : EVR_OB));
    EXPECT_EQ(bytesIn(element), "abcd");
  }
}

TEST(SwitchableElement, KeepsTheWordsOfABigEndianUSWhenItBecomesOW) {
  DcmSwitchableBinaryElement element(tag::LUTData);
  ASSERT_GOOD(element.assignFrom(
      loaded<DcmUShortElement>({tag::LUTData, EVR_US}, "badc", XS_BigEndianExplicit)));
  ASSERT_GOOD(element.changeVR(EVR_OW));
  EXPECT_EQ(bytesIn(element), "abcd");
}

TEST(SwitchableElement, SettersKeepTheVRAndAllocatorsChooseIt) {
  DcmOverlayDataElement element(tag::OverlayData);
  ASSERT_GOOD(element.setArrayU8(asBytes("abc")));
  EXPECT_EQ(element.tag().evr(), EVR_OW);

  std::span<uint16_t> words;
  EXPECT_EQ(element.allocateWordArray(0x80000000, words), StatusIllegalParameter);
  EXPECT_EQ(bytesIn(element), "abc\0"s);

  std::span<uint8_t> bytes;
  ASSERT_GOOD(element.allocateByteArray(2, bytes));
  bytes[1] = 'x';
  EXPECT_EQ(element.tag().evr(), EVR_OB);
  EXPECT_EQ(bytesIn(element), "\0x"s);
  EXPECT_EQ(element.duplicate()->kind(), EVR_OverlayData);
}

TEST(SwitchableElement, LoadsBigEndianWordsFromTheirFileOrSaysThatItCannot) {
  const TemporaryFolder folder;
  const std::string path = folder.write("overlay", "\x60\0\x30\0OW\0\0\0\0\0\4badc"s);
  DcmDataset dataset;
  ASSERT_GOOD(dataset.loadFromFile(path, XS_BigEndianExplicit, groupLengthUnchanged, 0));
  const auto* overlay = dataset.find<DcmOverlayDataElement>(tag::OverlayData);
  ASSERT_TRUE(overlay != nullptr && !overlay->isValueLoaded());
  EXPECT_EQ(bytesIn(DcmOverlayDataElement(*overlay)), "abcd");

  std::filesystem::resize_file(path, 13);
  std::span<const uint8_t> bytes;
  EXPECT_TRUE(overlay->getArrayU8(bytes).bad());
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace zolpren::test::values
