/*
 * Checks the elements that hold text: code strings, numbers written as text, UIDs, person names
 * and free text. stringOf creates an element of the wanted representation on one tag and sets its
 * text, and most tests then read it back as single values, as stream bytes or as a dump. The rules
 * differ by representation in how blanks are stripped, whether a backslash separates values and
 * how long a value may be. The state to watch is the stored text: validation with correction,
 * writing and measuring can change what later calls return.
 */
#include "data/values/text/string_elements.h"

#include "data/base/switches.h"
#include "data/tree/element_factory.h"
#include "data/values/text/person_name_element.h"
#include "tests/data/values/element_io.h"
#include "tests/fixtures/scoped_setting.h"

namespace zolpren::test::values {
namespace {

std::unique_ptr<DcmElement> stringOf(DcmVRKind vr, std::string_view text) {
  auto element = newElementForTagOrNull({tag::PatientID, vr});
  EXPECT_GOOD(element->setValueText(text));
  return element;
}

TEST(StringElement, EachVRStripsItsOwnBlanksAndHasItsOwnLimit) {
  const struct {
    DcmVRKind vr;
    const char* normalised;
    size_t longest;
  } cases[] = {
      {EVR_AE, "A\\B", 16},   {EVR_AS, " A \\ B", 4}, {EVR_CS, "A\\B", 16},
      {EVR_DA, " A\\ B", 10}, {EVR_DS, "A\\B", 16},   {EVR_DT, " A\\ B", 26},
      {EVR_IS, "A\\B", 12},   {EVR_LO, "A\\B", 64},   {EVR_LT, " A \\ B", 10240},
      {EVR_PN, " A\\ B", 64}, {EVR_SH, "A\\B", 16},   {EVR_ST, " A \\ B", 1024},
      {EVR_TM, " A\\ B", 16}, {EVR_UI, "A\\B", 64},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(DcmVRInfo(row.vr).name());
    // The source element is a temporary that is gone after this statement, so the copy must hold
    // its own text.
    const auto copy = duplicateOf(*stringOf(row.vr, " A \\ B "));
    EXPECT_EQ(copy->kind(), row.vr);
    EXPECT_EQ(allValues(*copy), row.normalised);
    EXPECT_GOOD(stringOf(row.vr, std::string(row.longest, '1'))->validateValue());
    EXPECT_EQ(stringOf(row.vr, std::string(row.longest + 1, '1'))->validateValue(),
              DcmCondCorruptedData);
  }
}

TEST(StringElement, GivesValuesInAnyOrder) {
  // Five values, because the leading, doubled and trailing backslashes each mark off an empty one.
  const auto element = stringOf(EVR_CS, "\\CT\\\\ MR\\");
  const char* expected[] = {"", "CT", "", "MR", ""};
  ASSERT_EQ(element->valueMultiplicity(), 5u);
  // The order moves forwards, backwards and stays in place, so no answer may depend on where the
  // previous search ended.
  for (const uint32_t position : {3u, 4u, 2u, 1u, 1u, 4u, 0u, 3u}) {
    PlainString value = "old";
    EXPECT_GOOD(element->getValueString(value, position));
    EXPECT_EQ(value, expected[position]) << position;
  }

  PlainString value = "old";
  EXPECT_EQ(element->getValueString(value, 5), StatusIllegalParameter);
  ASSERT_GOOD(element->setValueText(""));
  // An empty text has no values at all, not one empty value, so position 0 is refused too.
  EXPECT_EQ(element->valueMultiplicity(), 0u);
  EXPECT_EQ(element->getValueString(value, 0), StatusIllegalParameter);
  EXPECT_EQ(value, "old");
}

TEST(StringElement, TextsAreOneValue) {
  const auto element = stringOf(EVR_ST, "a\\" + std::string(1023, 'b'));
  EXPECT_EQ(element->valueMultiplicity(), 1u);
  // The backslash is plain text here, and the position is ignored: 7 still gives the whole text of
  // 2 + 1023 = 1025 characters. Correction then cuts it to 1024.
  EXPECT_EQ(element->valueString(7).size(), 1025u);
  EXPECT_EQ(element->validateValue(true), DcmCondCorruptedData);
  EXPECT_EQ(element->text().size(), 1024u);
}

TEST(StringElement, CorrectionCutsOnlyTheLongValueAndStillReportsIt) {
  const auto element = stringOf(EVR_CS, "A\\0123456789ABCDEFG\\B");
  // The second value has 17 characters and loses its last, the G; its neighbours keep theirs. The
  // correcting call still returns the error, and only the next one succeeds.
  EXPECT_EQ(element->validateValue(true), DcmCondCorruptedData);
  EXPECT_EQ(element->text(), "A\\0123456789ABCDEF\\B");
  EXPECT_GOOD(element->validateValue(true));
}

TEST(StringElement, IsPaddedInTheStreamButNotInMemory) {
  const auto name = stringOf(EVR_LO, "abc");
  // The pointer is taken before writing and read after it, so writing may neither move the text
  // nor add the blank to it.
  const char* held = name->text().data();
  EXPECT_EQ(written(*name), "\x10\0\x20\0LO\4\0abc "s);
  EXPECT_STREQ(held, "abc");
  // A UID is padded with a null byte where LO takes a blank. The length's second byte is spelled
  // \000 with three digits, so that the following 1 is not read as part of the escape.
  EXPECT_EQ(written(*stringOf(EVR_UI, "1.2")), "\x10\0\x20\0UI\4\0001.2\0"s);

  // Surplus blanks are left out on writing: six characters are loaded and a length of 2 is
  // written.
  auto overPadded = loaded<DcmLongStringElement>(tag::PatientID, "ab    ");
  EXPECT_EQ(written(overPadded), "\x10\0\x20\0LO\2\0ab"s);
}

TEST(StringElement, BlanksAloneAreAValueUntilMeasured) {
  const auto element = loaded<DcmCodeStringElement>(tag::Modality, "  ");
  EXPECT_EQ(element.realLength(), 0u);
  EXPECT_EQ(element.valueMultiplicity(), 1u);
  // The order of the checks matters: this call strips the blanks, and the count drops from 1 to 0.
  // Asking for realLength above does not have that effect.
  EXPECT_TRUE(element.isEmpty());
  EXPECT_EQ(element.valueMultiplicity(), 0u);
}

TEST(StringElement, WithoutCorrectionPaddingIsPartOfTheText) {
  const ScopedSetting uncorrected(autoCorrectInputData, false);
  auto element = loaded<DcmLongStringElement>(tag::PatientID, "abc");
  EXPECT_EQ(element.text(), "abc");
  EXPECT_EQ(written(element), "\x10\0\x20\0LO\4\0abc "s);
  // Without correction the blank added for writing stays in memory, so the text is longer after
  // writing than before.
  EXPECT_EQ(element.text(), "abc ");
}

TEST(StringElement, ForgetsTheLayoutOfAReplacedValue) {
  DcmCodeStringElement element(tag::ImageType);
  ASSERT_GOOD(element.setValueText("A\\B\\C\\D"));
  // Reading the last value first makes the element find its way through four values. After the
  // assignment, positions must be worked out from the new text with two.
  EXPECT_EQ(element.valueString(3), "D");
  ASSERT_GOOD(element.assignFrom(*stringOf(EVR_LO, "x\\y")));
  EXPECT_EQ(element.valueMultiplicity(), 2u);
  EXPECT_EQ(element.valueString(1), "y");
}

TEST(StringElement, DumpsInBracketsAndShortens) {
  EXPECT_EQ(dumpedValue(*stringOf(EVR_LO, "")), "(no value available)");
  EXPECT_EQ(dumpedValue(DcmLongTextElement(tag::ImageComments, 5000)), "(not loaded)");
  const std::string fits(68, 'x');
  // 68 characters and two brackets make 70, which still fits. One more is shortened to a bracket,
  // 66 characters and three dots, again 70, and the closing bracket is lost.
  EXPECT_EQ(dumpedValue(*stringOf(EVR_LT, fits), printShortenValues), "[" + fits + "]");
  EXPECT_EQ(dumpedValue(*stringOf(EVR_LT, fits + "x"), printShortenValues),
            "[" + fits.substr(2) + "...");
}

TEST(StringElement, SplitsAndTrimsPlainTexts) {
  PlainString value = "old";
  EXPECT_EQ(DcmByteStringElement::extractBackslashValue(value, "a\\b", 2), StatusIllegalParameter);
  // An empty text has no value to extract, not even at position 0, and the output stays as it was.
  EXPECT_EQ(DcmByteStringElement::extractBackslashValue(value, {}, 0), StatusIllegalParameter);
  EXPECT_EQ(value, "old");
  EXPECT_GOOD(DcmByteStringElement::extractBackslashValue(value, "a\\b", 1));
  EXPECT_EQ(value, "b");

  // Each value between the backslashes is trimmed by itself, so the middle one becomes empty. The
  // tab is kept because only blanks are removed.
  value = " A \\ \\\tB ";
  DcmByteStringElement::trimValueBlanks(value, true, true, true);
  EXPECT_EQ(value, "A\\\\\tB");
}

TEST(CodeString, CountsItsValidCharacters) {
  uint32_t count = 0;
  EXPECT_TRUE(DcmCodeStringElement::checkCodeStringCharacters("RT_DOSE 2"));
  EXPECT_FALSE(DcmCodeStringElement::checkCodeStringCharacters("ABc", &count));
  // The count covers the valid characters at the start: "AB" gives 2 before the small letter. In
  // the next case it stops at the limit of 16, and passing false lifts that limit.
  EXPECT_EQ(count, 2u);
  EXPECT_FALSE(DcmCodeStringElement::checkCodeStringCharacters(std::string(17, 'A'), &count));
  EXPECT_EQ(count, 16u);
  EXPECT_TRUE(DcmCodeStringElement::checkCodeStringCharacters(std::string(17, 'A'), &count, false));
}

TEST(NumberString, ConvertsOrLeavesTheOutputAlone) {
  // Letters after the digits are ignored, so "12ab" gives 12, but a value without a leading number
  // fails. 2147483648 is one too large for 32 bits and fails too. In all failing cases the last
  // good result, INT32_MIN, remains.
  const auto integers = stringOf(EVR_IS, " 42 \\12ab\\-2147483648\\ab\\2147483648");
  const int32_t expected[] = {42, 12, INT32_MIN};
  int32_t integer = 0;
  for (uint32_t position = 0; position < 3; ++position) {
    EXPECT_GOOD(integers->getValueS32(integer, position));
    EXPECT_EQ(integer, expected[position]);
  }
  EXPECT_EQ(integers->getValueS32(integer, 3), DcmCondCorruptedData);
  EXPECT_EQ(integers->getValueS32(integer, 4), DcmCondCorruptedData);
  EXPECT_EQ(integers->getValueS32(integer, 5), StatusIllegalParameter);
  EXPECT_EQ(integer, INT32_MIN);

  const auto reals = stringOf(EVR_DS, "1.5\\-2e3\\x");
  double real = 0;
  EXPECT_GOOD(reals->getValueF64(real, 1));
  EXPECT_EQ(reals->getValueF64(real, 3), StatusIllegalParameter);
  // The wrong position has left the result of the call before untouched.
  EXPECT_EQ(real, -2000);
  EXPECT_EQ(reals->getValueF64(real, 2), DcmCondCorruptedData);

  // A decimal string is a finite number (PS3.5 6.2).
  const auto unbounded = stringOf(EVR_DS, "1e400\\-1e400\\inf\\nan");
  for (uint32_t position = 0; position < 4; ++position) {
    // Starting from 1 shows that a real number that is refused sets the output to 0, unlike the
    // integers above.
    real = 1;
    EXPECT_EQ(unbounded->getValueF64(real, position), DcmCondCorruptedData) << position;
    EXPECT_EQ(real, 0) << position;
  }
}

TEST(UIDElement, KnowsStandardNamesAndDropsWhiteSpace) {
  const auto element = stringOf(EVR_UI, "=LittleEndianImplicit");
  // An unknown name is refused and the UID found for the first name stays.
  EXPECT_EQ(element->setValueText("=NoSuchSyntax"), DcmCondCorruptedData);
  EXPECT_EQ(element->text(), "1.2.840.10008.1.2");
  // The dump gives the name of a known UID and puts others in brackets. Blanks and tabs go even
  // from inside a UID, as the next line shows.
  EXPECT_EQ(dumpedValue(*element), "=LittleEndianImplicit");
  EXPECT_EQ(dumpedValue(loaded<DcmUIDElement>(tag::SOPClassUID, " 1.\t2 .3\0\0"s)), "[1.2.3]");
}

// The display name takes the fourth, second, third and first parts, then a comma and the fifth.
// The comma appears only if something stands before it. Surplus delimiters stay in the last place:
// a sixth component joins the fifth, and a fourth group joins the third. A missing group below 3
// gives empty parts and no error.
TEST(PersonName, SplitsGroupsAndComponents) {
  const struct {
    const char* text;
    uint32_t group;
    const char* parts;
    const char* display;
  } cases[] = {
      {"F^G^M^P^S", 0, "F|G|M|P|S", "P G M F, S"},
      {"F^G^M^P^S^X", 0, "F|G|M|P|S^X", "P G M F, S^X"},
      {"^^^^S", 0, "||||S", "S"},
      {"F^G=I=P", 0, "F|G|||", "G F"},
      {"F^G=I=P", 1, "I||||", "I"},
      {"F^G=I=P=Q", 2, "P=Q||||", "P=Q"},
      {"F^G", 1, "||||", ""},
      {"F=I", 2, "||||", ""},
  };
  for (const auto& row : cases) {
    DcmPersonNameElement name(tag::PatientsName);
    // The name under test is the second value, so the calls below must use position 1.
    ASSERT_GOOD(name.setValueText("Other\\"s + row.text));
    std::array<PlainString, 5> parts;
    EXPECT_GOOD(name.getNameParts(parts[0], parts[1], parts[2], parts[3], parts[4], 1, row.group));
    EXPECT_EQ(parts[0] + '|' + parts[1] + '|' + parts[2] + '|' + parts[3] + '|' + parts[4],
              row.parts);
    PlainString display;
    EXPECT_GOOD(name.getDisplayName(display, 1, row.group));
    EXPECT_EQ(display, row.display);
  }
}

TEST(PersonName, ComposesWithoutTrailingDelimitersAndClearsOnFailure) {
  DcmPersonNameElement name(tag::PatientsName);
  ASSERT_GOOD(name.setNameParts("F", "", "", "P", ""));
  EXPECT_EQ(name.text(), "F^^^P");
  // The name has one value, so position 1 fails, and groups end at 2, so group 3 fails. The old
  // display text must not survive either failure.
  for (const auto& [position, group] : {std::pair(1u, 0u), std::pair(0u, 3u)}) {
    PlainString display = "old";
    EXPECT_EQ(name.getDisplayName(display, position, group), StatusIllegalParameter);
    EXPECT_EQ(display, "");
  }
}

}  // namespace
}  // namespace zolpren::test::values
