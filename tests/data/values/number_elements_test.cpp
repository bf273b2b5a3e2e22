/*
 * Checks the elements that hold binary numbers, tags and record offsets. Values enter as text, as
 * typed arrays or as stream bytes, and the tests compare what comes out through the other routes.
 * Failed calls get as much attention as good ones: a text or position that is refused must leave
 * the stored values as they were. The element for each value representation comes from
 * newElementForTagOrNull where a table covers several of them, and is built directly where one
 * type has rules of its own.
 */
#include "data/values/numbers/number_elements.h"

#include "data/base/switches.h"
#include "data/tree/element_factory.h"
#include "tests/data/values/element_io.h"
#include "tests/fixtures/scoped_setting.h"

namespace zolpren::test::values {
namespace {

TEST(NumberElement, GoesFromTextToBytesAndBack) {
  // The bytes are big-endian so that they differ from the memory order of a little-endian host.
  // Text and dump may differ from the input: -2 is accepted for an unsigned 16-bit value and
  // stored as 0xFFFE, which reads back as 65534, and 2000000 needs more than six digits and
  // becomes 2e+06.
  const struct {
    DcmVRKind vr;
    const char* text;
    std::string bigEndian;
    const char* shown;
  } cases[] = {
      {EVR_US, "1\\ 65535\\-2", "\0\1\xff\xff\xff\xfe"s, "1\\65535\\65534"},
      {EVR_SS, "-1\\32767", "\xff\xff\x7f\xff"s, "-1\\32767"},
      {EVR_UL, "4294967294", "\xff\xff\xff\xfe"s, "4294967294"},
      {EVR_SL, "-2147483648", "\x80\0\0\0"s, "-2147483648"},
      {EVR_FL, "1.5\\2000000", "\x3f\xc0\0\0\x49\xf4\x24\0"s, "1.5\\2e+06"},
      {EVR_FD, "0.1", "\x3f\xb9\x99\x99\x99\x99\x99\x9a"s, "0.1"},
      {EVR_OF, "1\\-2", "\x3f\x80\0\0\xc0\0\0\0"s, "1\\-2"},
      {EVR_AT, "(10,20)\\(FFFF,ffff)", "\0\x10\0\x20\xff\xff\xff\xff"s, "(0010,0020)\\(ffff,ffff)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    const DcmTagDescriptor tag(0x0011, 0x1001, row.vr);
    const auto element = newElementForTagOrNull(tag);
    ASSERT_GOOD(element->setValueText(row.text));
    // Tag, representation and length come first in the stream, so only its end is compared.
    EXPECT_TRUE(written(*element, XS_BigEndianExplicit).ends_with(row.bigEndian));

    // The bytes read below are the bare value without a header, so the new element has to be given
    // its length here.
    const auto back = newElementForTagOrNull(tag, element->length());
    ASSERT_GOOD(readFromBytes(*back, row.bigEndian, XS_BigEndianExplicit));
    EXPECT_EQ(allValues(*duplicateOf(*back)), row.shown);
    EXPECT_EQ(dumpedValue(*back), row.shown);
  }
}

TEST(NumberElement, KeepsItsValuesWhenATextDoesNotConvert) {
  // An empty value between or after backslashes is refused as well as one out of range. 70000
  // exceeds 65535, 1e39 exceeds the largest float, and 10000 has five hex digits where a tag half
  // has four.
  const std::pair<DcmVRKind, const char*> cases[] = {
      {EVR_US, "1\\\\2"}, {EVR_US, "1\\"}, {EVR_US, "70000"},      {EVR_US, "-32769"},
      {EVR_SS, "32768"},  {EVR_UL, "-1"},  {EVR_UL, "4294967296"}, {EVR_SL, "2147483648"},
      {EVR_FL, "1e39"},   {EVR_FD, "x"},   {EVR_AT, "0010,0020"},  {EVR_AT, "(10000,0)"},
  };
  for (const auto& [vr, text] : cases) {
    const char* old = vr == EVR_AT ? "(0001,0002)" : "7";
    const auto element = newElementForTagOrNull({0x0011, 0x1001, vr});
    ASSERT_GOOD(element->setValueText(old));
    EXPECT_EQ(element->setValueText(text), DcmCondCorruptedData) << text;
    EXPECT_EQ(allValues(*element), old);
  }
}

TEST(NumberElement, IsAccessedByPosition) {
  DcmUShortElement element(tag::Rows);
  uint16_t value = 9;
  // A read from an empty element fails and also sets the output to 0, replacing the 9.
  EXPECT_EQ(element.getValueU16(value), DcmCondIllegalCall);
  EXPECT_EQ(value, 0);

  ASSERT_GOOD(element.setArrayU16(std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(element.getValueU16(value, 3), StatusIllegalParameter);
  // Position 3 is just behind the three values, so the 4 is appended. With four values held,
  // position 5 would leave a gap and is refused.
  EXPECT_GOOD(element.setValueU16(4, 3));
  EXPECT_GOOD(element.setValueU16(5, 1));
  EXPECT_EQ(element.setValueU16(6, 5), DcmCondIllegalCall);
  // 0x80000000 values of two bytes make 2^32 bytes, which would wrap to 0 in a 32-bit length.
  EXPECT_EQ(element.setValueU16(6, 0x80000000), DcmCondIllegalCall);
  EXPECT_EQ(wordsIn(element), (std::vector<uint16_t>{1, 5, 3, 4}));
}

TEST(NumberElement, CorrectionDropsAPartialValue) {
  const ScopedSetting uncorrected(autoCorrectInputData, false);
  // Three bytes are one whole 16-bit number and half of another, and only the whole one counts.
  // validateValue(true) cuts the length to 2 but still reports the damage; the next check passes.
  auto element = loaded<DcmUShortElement>(tag::Rows, "\1\0\2"s);
  EXPECT_EQ(element.valueMultiplicity(), 1u);
  EXPECT_EQ(element.validateValue(true), DcmCondCorruptedData);
  EXPECT_EQ(element.length(), 2u);
  EXPECT_GOOD(element.validateValue());
}

TEST(NumberElement, ShortensItsDumpAtAWholeValue) {
  DcmUShortElement numbers(tag::Rows);
  ASSERT_GOOD(numbers.setArrayU16(std::vector<uint16_t>(12, 12345)));
  const std::string all = allValues(numbers);
  // Each number takes six characters with its backslash, so all twelve need 12 * 6 - 1 = 71. The
  // dump stops after eleven, at 65 characters, and adds the dots instead of cutting the twelfth
  // number in two.
  EXPECT_EQ(dumpedValue(numbers, printShortenValues), all.substr(0, 11 * 6 - 1) + "...");

  DcmTagValueElement tags(tag::FrameIncrementPointer);
  // Two words make one tag, so this sets six tags of eleven characters each, and the dump keeps
  // five.
  ASSERT_GOOD(tags.setArrayU16(std::vector<uint16_t>(2 * 6, 0xab)));
  EXPECT_EQ(dumpedValue(tags, printShortenValues), allValues(tags).substr(0, 5 * 12 - 1) + "...");
}

TEST(TagElement, HoldsTwoWordsForEachTag) {
  DcmTagValueElement element(tag::FrameIncrementPointer);
  DcmTagId value = tag::Rows;
  EXPECT_EQ(element.getValueTag(value), DcmCondIllegalCall);
  // A failed read gives (FFFF,FFFF), not the tag that was passed in.
  EXPECT_EQ(value, DcmTagId(0xFFFF, 0xFFFF));
  ASSERT_GOOD(element.setValueTag(tag::PatientID));
  // Three words would end in half a tag. The array is refused and the tag set before stays.
  EXPECT_EQ(element.setArrayU16(std::vector<uint16_t>{1, 2, 3}), StatusIllegalParameter);
  EXPECT_EQ(wordsIn(element), (std::vector<uint16_t>{0x0010, 0x0020}));
}

TEST(OtherFloat, CountsAsOneValueAndNeverReadsBeyondItsBytes) {
  const DcmTagDescriptor tag(0x0011, 0x1001, EVR_OF);
  float value = 1;
  // Two bytes are less than one float, so even position 0 is refused.
  EXPECT_EQ(loaded<DcmOtherFloatElement>(tag, "ab").getValueF32(value), StatusIllegalParameter);

  DcmOtherFloatElement element(tag);
  ASSERT_GOOD(element.setValueText("1\\2"));
  EXPECT_GOOD(element.getValueF32(value, 0));
  // The element holds two floats in eight bytes, yet counts as one value, so position 1 does not
  // exist although its bytes do.
  EXPECT_EQ(element.getValueF32(value, 1), StatusIllegalParameter);
  EXPECT_NE(xmlTextOf(element).find(R"(vm="1" len="8")"), std::string::npos);
  EXPECT_TRUE(xmlTextOf(element).ends_with(">1\\2</element>\n"));
}

TEST(RecordOffset, NeedsARecordUnlessItIsZero) {
  DcmRecordOffsetElement offset(tag::OffsetOfTheNextDirectoryRecord);
  ASSERT_GOOD(offset.setValueU32(0));
  EXPECT_GOOD(offset.validateValue());
  // No directory record is attached to this offset, so a value other than 0 points to nothing and
  // fails validation.
  ASSERT_GOOD(offset.setValueU32(1234));
  EXPECT_EQ(offset.validateValue(), DcmCondCorruptedData);
}

}  // namespace
}  // namespace zolpren::test::values
