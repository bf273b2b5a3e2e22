#include "data/values/elements.h"
#include "report/markup/xml_writer.h"
#include "report/types/attributes.h"
#include "report/types/readable.h"
#include "report/types/terms.h"
#include "report/types/text.h"
#include "tests/report/report_fixtures.h"

namespace zolpren::test {
namespace {

using namespace ReportTypes;

TEST(Terms, UnknownValuesGiveTheLastRowAndUnknownTextsZero) {
  EXPECT_EQ(termOfValueType(Type{99}), "(by-reference)");
  EXPECT_EQ(xmlEncodingOfCharacterSet(ReportCharacterSet{99}), "UTF-8");
  EXPECT_EQ(htmlCharsetOfCharacterSet(characterSetOfTerm("ISO_IR 126")), "ISO-8859-7");
  EXPECT_EQ(valueTypeOfXmlName("item"), Type::invalid);
  EXPECT_EQ(relationshipTypeOfTerm("contains"), Relation::invalid);
  EXPECT_EQ(relationshipTypeOfTerm(""), Relation::invalid);
}

TEST(Texts, DottedNumbersAndPositions) {
  for (const char* good : {"1", "1.10.2"})
    EXPECT_TRUE(isDottedNumber(good)) << good;
  for (const char* bad : {"", ".", "1.", ".1", "1..2", "1.a", "1 "}) {
    EXPECT_FALSE(isDottedNumber(bad)) << bad;
  }
  EXPECT_EQ(textToNumber("4294967295"), 4294967295U);
  EXPECT_EQ(textToNumber("4294967297"), 0U);
}

TEST(Texts, MarkupKeepsItsTwoNewlineChoicesApart) {
  PlainString result;
  EXPECT_EQ(markupString("<\xE4\r\n", result), "&lt;\xE4&para;");
  EXPECT_EQ(markupString("<\xE4\r\n", result, true, true, false), "&lt;&#228;<br>\n");
  EXPECT_EQ(markupString("<\xE4\r\n", result, false, false, true), "&lt;\xE4&#13;&#10;");
  EXPECT_EQ(personNameXml("D&e^John", result), "<first>John</first>\n<last>D&amp;e</last>");
  EXPECT_EQ(personNameXml("Doe", result, true),
            "<prefix></prefix>\n<first></first>\n<middle></middle>\n<last>Doe</last>\n"
            "<suffix></suffix>");
}

TEST(Texts, ReadableTimesArePaddedButNeverInvented) {
  PlainString result;
  EXPECT_EQ(readableTime("08:15", result), "08:15:00");
  EXPECT_EQ(readableTime("", result), "");
  EXPECT_EQ(readableDate("2024.02.29", result), "2024-02-29");
  EXPECT_EQ(readableDateTime("202402290815", result), "2024-02-29 08:15:00");
  EXPECT_EQ(readableDateTime("20240229081530.25-0530", result), "2024-02-29 08:15:30 -05:30");
  EXPECT_EQ(xmlDateTime("20240229081530.25-0530", result), "2024-02-29T08:15:30");
  EXPECT_EQ(readableDateTime("2024", result), "");
}

TEST(Attributes, ChecksWarnOfTheFirstRuleBroken) {
  const struct {
    const char* value;
    const char* vm;
    const char* type;
    StatusCondition result;
    std::string warning;
  } cases[] = {
      {nullptr, "1", "3", DcmCondTagNotFound, ""},
      {nullptr, "1", "2", ReportCondInvalidValue, "absent in SR document (type 2)"},
      {"", "1", "1", ReportCondInvalidValue, "empty in SR document (type 1)"},
      {"", "1", "1C", StatusNormal, ""},
      {"A\\B", "1", "3", ReportCondInvalidValue, "VM != 1 in SR document"},
      {"A", "2", "1", ReportCondInvalidValue, "VM != 2 in SR document"},
      {"A", "2-2n", "1", ReportCondInvalidValue, "VM != 2-2n in SR document"},
      {"A\\B\\C", "2-2n", "1", StatusNormal, "VM != 2-2n in SR document"},
  };
  for (const auto& [value, vm, type, result, warning] : cases) {
    const CapturedConsole console;
    DcmItem item;
    if (value != nullptr) {
      ASSERT_GOOD(item.setElementString(tag::Modality, value));
    }
    DcmCodeStringElement element(tag::Modality);
    EXPECT_EQ(fetchAndVerifyElement(item, element, vm, type, &ConsoleStreams::shared()), result);
    EXPECT_EQ(console.errors(),
              warning.empty() ? "" : "QUENDA - Warning: Modality " + warning + '\n');
  }
}

TEST(Attributes, AValueKeepsItsOwnVRWhicheverTheInputChose) {
  DcmItem item;
  const uint8_t name[] = {'D', 'o', 'e', '^', 'J', 'o'};
  const uint8_t points[] = {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40};
  ASSERT_GOOD(item.setElementArrayU8({tag::PatientsName, EVR_OB}, name));
  ASSERT_GOOD(item.setElementArrayU8({tag::GraphicData, EVR_OB}, points));
  ASSERT_GOOD(item.addEmptyElement({tag::PatientID, EVR_SQ}));
  ASSERT_GOOD(item.setElementString({tag::ContentSequence, EVR_LO}, "text"));

  DcmPersonNameElement member(tag::PatientsName);
  ASSERT_GOOD(fetchElement(item, member));
  EXPECT_EQ(member.tag().evr(), EVR_PN);
  EXPECT_STREQ(elementText(member), "Doe^Jo");
  PlainString value;
  ASSERT_GOOD(fetchAndVerifyValueString(item, tag::PatientsName, value, "1", "1", nullptr));
  EXPECT_EQ(value, "Doe^Jo");
  ReportGraphicDataList list;
  ASSERT_GOOD(list.readAttribute(item, nullptr));
  EXPECT_EQ(list.toText(), "1/2");

  EXPECT_EQ(fetchAndVerifyValueString(item, tag::PatientID, value, "1", "3", nullptr),
            ReportCondInvalidValue);
  EXPECT_EQ(value, "");
  DcmSequenceOfItems sequence(tag::ContentSequence);
  EXPECT_EQ(fetchSequence(item, sequence), ReportCondInvalidValue);
}

TEST(Attributes, NumbersOfAnotherKindAreRefusedAndNotReinterpreted) {
  for (const DcmVRKind vr : {EVR_FD, EVR_DS, EVR_UL}) {
    DcmItem item;
    ASSERT_GOOD(item.setElementText({tag::GraphicData, vr}, "100\\2000"));
    EXPECT_EQ(ReportGraphicDataList().readAttribute(item, nullptr), ReportCondInvalidValue);
  }
  DcmItem item;
  ASSERT_GOOD(item.setElementText({tag::NumericValue, EVR_US}, "49"));
  PlainString value;
  EXPECT_EQ(fetchAndVerifyValueString(item, tag::NumericValue, value, "1", "1", nullptr),
            ReportCondInvalidValue);
}

}  // namespace
}  // namespace zolpren::test
