/*
 * Checks the items that carry compressed pixel data: how a sequence of fragments is built, taken
 * apart, read, written, dumped and signed. fragmentOf makes a fragment from a text and contentsOf
 * turns a sequence back into texts, so a test can compare a whole sequence at once. Frames go in
 * through appendFrameAsFragments, which collects their sizes in a list. fillOffsetTable derives
 * the table from that list, so it has to run after the frames have been appended.
 */
#include "data/base/switches.h"
#include "data/values/pixel/fragment_sequence.h"
#include "tests/data/values/element_io.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/scoped_setting.h"

namespace zolpren::test::values {
namespace {

std::unique_ptr<DcmFragmentItem> fragmentOf(std::string_view bytes) {
  auto fragment = std::make_unique<DcmFragmentItem>();
  EXPECT_GOOD(fragment->setArrayU8(asBytes(bytes)));
  return fragment;
}

std::vector<std::string> contentsOf(const DcmFragmentSequence& sequence) {
  std::vector<std::string> contents;
  const DcmFragmentItem* fragment = nullptr;
  // The first index past the end makes fragmentAt fail, which ends the loop, so an empty sequence
  // gives an empty vector.
  for (uint32_t index = 0; sequence.fragmentAt(index, fragment).good(); ++index) {
    contents.push_back(bytesIn(*fragment));
  }
  return contents;
}

TEST(FragmentSequence, SplitsFramesAndTabulatesTheirOffsets) {
  const std::string frame(5000, 'x');
  DcmFragmentSequence sequence;
  LinkedList<uint32_t> sizes;
  // The limit counts units of 1024 bytes: 2 splits 5000 bytes into 2048, 2048 and 904. The limit
  // 0xFFFFFFFF on the next line would overflow 32 bits as a byte count and must still leave the
  // 101 bytes in one fragment, padded to 102.
  ASSERT_GOOD(sequence.appendFrameAsFragments(sizes, asBytes(frame), 2));
  ASSERT_GOOD(sequence.appendFrameAsFragments(sizes, asBytes(frame).first(101), 0xFFFFFFFF));
  ASSERT_GOOD(sequence.appendFrameAsFragments(sizes, asBytes(frame)));
  EXPECT_EQ(sequence.appendFrameAsFragments(sizes, {}), DcmCondIllegalCall);
  EXPECT_EQ(contentsOf(sequence),
            (std::vector{frame.substr(0, 2048), frame.substr(0, 2048), frame.substr(0, 904),
                         frame.substr(0, 101) + '\0', frame}));

  DcmFragmentItem table;
  // A frame's size includes 8 header bytes for each of its fragments: 5000 + 3 * 8 = 5024, then
  // 5024 + 102 + 8 = 5134. The third frame only needs its start, so its own size does not show in
  // the table.
  ASSERT_GOOD(table.fillOffsetTable(sizes));
  // The third offset would be 0xFFFFFFFE + 2, which does not fit 32 bits. The refusal must leave
  // the table filled above untouched.
  EXPECT_EQ(table.fillOffsetTable({0xFFFFFFFE, 2, 2}), StatusIllegalParameter);
  EXPECT_EQ(bytesIn(table), "\0\0\0\0\xa0\x13\0\0\x0e\x14\0\0"s);  // 0, 5024 and 5134.
}

TEST(FragmentSequence, InsertsAfterThePositionAndHandsFragmentsBack) {
  DcmFragmentSequence sequence;
  ASSERT_GOOD(sequence.insertFragment(fragmentOf("aa"), 0));
  ASSERT_GOOD(sequence.insertFragment(fragmentOf("cc")));
  ASSERT_GOOD(sequence.insertFragment(fragmentOf("bb"), 0));
  EXPECT_EQ(sequence.insertFragment(nullptr), DcmCondIllegalCall);
  EXPECT_EQ(sequence.appendItem(std::make_unique<DcmItem>()), DcmCondIllegalCall);
  // The general item methods answer null although three fragments are held, and remove(0) takes
  // none of them out.
  EXPECT_EQ(sequence.itemAt(0), nullptr);
  EXPECT_EQ(sequence.remove(0), nullptr);
  EXPECT_EQ(contentsOf(sequence), (std::vector{"aa"s, "bb"s, "cc"s}));

  std::unique_ptr<DcmFragmentItem> first;
  std::unique_ptr<DcmFragmentItem> second;
  ASSERT_GOOD(sequence.removeFragmentAt(0, first));
  EXPECT_EQ(sequence.removeFragmentAt(2, second), DcmCondIllegalCall);
  // The fragment has already left the sequence, so its address is no longer found there.
  EXPECT_EQ(sequence.removeFragment(first.get(), second), DcmCondIllegalCall);
  DcmFragmentItem* last = nullptr;
  ASSERT_GOOD(sequence.fragmentAt(1, last));
  EXPECT_EQ(sequence.removeFragment(nullptr, second), DcmCondIllegalCall);
  ASSERT_GOOD(sequence.removeFragment(last, second));
  EXPECT_EQ(bytesIn(*first) + bytesIn(*second), "aacc");
  EXPECT_EQ(contentsOf(sequence), std::vector{"bb"s});
}

TEST(FragmentSequence, StaysInItsFirstSyntax) {
  DcmFragmentSequence sequence;
  written(sequence, XS_JPEGProcess1);
  std::string bytes;
  // The first write ties the sequence to its syntax. A second syntax is refused before a single
  // byte goes out.
  EXPECT_EQ(writeTo(bytes, sequence, XS_JPEGProcess14), DcmCondIllegalCall);
  EXPECT_EQ(bytes, "");
}

TEST(FragmentSequence, RefusesWhatIsNoFragment) {
  const CapturedConsole console;
  // The first input starts with tag (0008,0016) instead of an item tag; the second is an item of
  // undefined length, which a fragment cannot have. Its literal is split because "\xff" would
  // otherwise take in "abcd" as further hex digits.
  for (const auto& bytes : {"\x08\0\x16\0\2\0\0\0ab"s,
                            "\xfe\xff\0\xe0\xff\xff\xff\xff"
                            "abcd"s}) {
    DcmFragmentSequence sequence;
    EXPECT_EQ(readFromBytes(sequence, bytes, XS_JPEGProcess1), DcmCondCorruptedData);
  }
}

TEST(FragmentSequence, IsDumpedAndExported) {
  DcmFragmentSequence sequence;
  ASSERT_GOOD(sequence.insertFragment(fragmentOf("ab")));
  EXPECT_EQ(dumpTextOf(sequence),
            "(7fe0,0010) OB (PixelSequence #=1)                      # u/l, 1 PixelData\n"
            "(fffe,e000) pi 61\\62                                    #   2, 1 Item\n"
            "(fffe,e0dd) na (SequenceDelimitationItem)               #   0, 0 "
            "SequenceDelimitationItem\n");
  EXPECT_EQ(xmlTextOf(*fragmentOf("ab"), xmlWriteBinaryData | xmlEncodeBase64),
            "<pixel-item len=\"2\" binary=\"base64\">YWI=</pixel-item>\n");
  EXPECT_EQ(xmlTextOf(DcmFragmentItem(tag::Item, 5000), xmlWriteBinaryData),
            "<pixel-item len=\"5000\" loaded=\"no\" binary=\"yes\"></pixel-item>\n");
}

TEST(FragmentItem, IsSignedWithoutItsLengthAndNeverAsEmpty) {
  const auto signedBytes = [](DcmFragmentItem fragment) {
    std::string bytes;
    const StatusCondition result =
        writeTo(bytes, fragment, XS_JPEGProcess1, DcmWriteForm::signature);
    return result.good() ? bytes : "failed";
  };
  const std::string value(20, 'v');
  EXPECT_EQ(signedBytes(*fragmentOf(value)), "\xfe\xff\0\xe0"s + value);
  EXPECT_EQ(signedBytes(*fragmentOf("")), "\xfe\xff\0\xe0"s);
  // This fragment declares 5000 bytes but has none loaded. Signing fails, whereas the really empty
  // fragment above yields its bare tag.
  EXPECT_EQ(signedBytes(DcmFragmentItem(tag::Item, 5000)), "failed");

  const ScopedSetting legacy(legacyFragmentSignatureFormat, true);
  // With the legacy setting the length follows the tag: 0x14 is the 20 bytes of the value.
  EXPECT_EQ(signedBytes(*fragmentOf(value)), "\xfe\xff\0\xe0\x14\0\0\0"s + value);
}

}  // namespace
}  // namespace zolpren::test::values
