#include "data/values/text/date_time_elements.h"

#include "tests/data/values/element_io.h"

namespace zolpren::test::values {
namespace {

/// An empty expectation stands for a refusal, which must also clear the output.
void expectConversion(const StatusCondition& result, const PlainString& iso,
                      std::string_view expected) {
  EXPECT_EQ(result, expected.empty() ? StatusIllegalParameter : StatusNormal);
  EXPECT_EQ(iso, expected);
}

TEST(DateElement, ConvertsToISO) {
  const struct {
    const char* text;
    bool oldFormat;
    const char* iso;
  } cases[] = {
      {"20051220", false, "2005-12-20"},
      {"2005.12.20", true, "2005-12-20"},
      {"2005.12.20", false, ""},
      {"2005.1220", true, ""},
      {"20051320", true, ""},
      {"2005121x", true, ""},
      {"", true, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    PlainString iso = "old";
    expectConversion(DcmDateElement::isoDateFromText(row.text, iso, row.oldFormat), iso, row.iso);
  }
}

TEST(TimeElement, ConvertsToISO) {
  const struct {
    const char* text;
    bool createMissingPart;
    const char* iso;
  } cases[] = {
      {"", false, "00:00"},
      {"12", false, "12:00"},
      {"1230", false, "12:30"},
      {"1230", true, "12:30:00.000000"},
      {"123456 ", false, "12:34:56"},
      {"123456.7", false, "12:34:56.700000"},
      {"12:34:56.123456789", false, "12:34:56.123456"},
      {"1230.5", true, "12:30:00.000000"},
      {"abcd", false, ""},
      {"1230xx", false, ""},
      {"123456.<a>", false, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    PlainString iso = "old";
    expectConversion(
        DcmTimeElement::isoTimeFromText(row.text, iso, true, true, row.createMissingPart), iso,
        row.iso);
  }
}

TEST(TimeElement, ParsesInTheLocalZone) {
  const double zone = TimeValue::getLocalTimeZone();
  TimeValue time;
  EXPECT_GOOD(DcmTimeElement::parseTimeText("12", time));
  EXPECT_EQ(time, TimeValue(12, 0, 0, zone));
  EXPECT_GOOD(DcmTimeElement::parseTimeText("12:34:56.5", time));
  EXPECT_EQ(time, TimeValue(12, 34, 56.5, zone));
  for (const char* text : {"", "12:30", "2400", "1260", "123060", "1230xx", "12301e1"}) {
    EXPECT_EQ(DcmTimeElement::parseTimeText(text, time, false), StatusIllegalParameter) << text;
    EXPECT_EQ(time, TimeValue());
  }
}

TEST(TimeElement, ReadsZonesInDecimal) {
  double zone = 0;
  for (const auto& [text, hours] : {std::pair("+0800", 8.0), std::pair("+0900", 9.0),
                                    std::pair("-0530", -5.5), std::pair("-0030", -0.5)}) {
    EXPECT_GOOD(DcmTimeElement::parseTimeZone(text, zone));
    EXPECT_EQ(zone, hours);
  }
  for (const char* text : {"0100", "00100", "+0160", "+01 0", "+01000"}) {
    EXPECT_EQ(DcmTimeElement::parseTimeZone(text, zone), StatusIllegalParameter) << text;
    EXPECT_EQ(zone, 0);
  }
}

TEST(DateTimeElement, ConvertsToISO) {
  const struct {
    const char* text;
    bool createMissingPart;
    const char* iso;
  } cases[] = {
      {"20051220123456+0100", false, "2005-12-20T12:34:56 +01:00"},
      {"20051220123456.5", true, "2005-12-20T12:34:56 +00:00"},
      {"20051220", false, "2005-12-20T00:00"},
      {"20051220-0530", false, "2005-12-20T00:00 -05:30"},
      {"2005", false, ""},
      {"20051220ab", false, ""},
      {"2005122012+<ab>", false, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    PlainString iso = "old";
    expectConversion(DcmDateTimeElement::isoDateTimeFromTextWith(row.text, iso, true, false, true,
                                                                 row.createMissingPart, "T"),
                     iso, row.iso);
  }
}

TEST(DateTimeElement, ParsesWithItsZone) {
  DateTimeValue value;
  EXPECT_GOOD(DcmDateTimeElement::parseDateTimeText("20051220123456.25+0900", value));
  EXPECT_EQ(value, DateTimeValue(DateValue(2005, 12, 20), TimeValue(12, 34, 56.25, 9)));
  for (const char* text : {"2005", "2005+0100", "200512201234xx", "20051220+01"}) {
    EXPECT_EQ(DcmDateTimeElement::parseDateTimeText(text, value), StatusIllegalParameter) << text;
    EXPECT_FALSE(value.isValid());
  }
}

TEST(DateTimeElements, StoreValidValuesAndGiveThemBack) {
  const DateTimeValue moment(DateValue(2005, 2, 3), TimeValue(4, 5, 6.5, 1));
  DcmDateElement date(tag::StudyDate);
  DcmTimeElement time(tag::StudyTime);
  DcmDateTimeElement both(tag::ObservationDateTime);
  ASSERT_GOOD(date.setDateValue(moment.getDate()));
  ASSERT_GOOD(time.setTimeValue(moment.getTime()));
  ASSERT_GOOD(both.setDateTimeValue(moment));
  EXPECT_EQ(date.setDateValue({}), StatusIllegalParameter);
  EXPECT_EQ(both.setDateTimeValue({moment.getDate(), TimeValue(25, 0, 0)}), StatusIllegalParameter);
  EXPECT_EQ(date.text(), "20050203");
  EXPECT_EQ(time.text(), "040506");
  EXPECT_EQ(both.text(), "20050203040506");

  PlainString iso;
  expectConversion(both.getISODateTimeText(iso), iso, "2005-02-03 04:05:06");
  expectConversion(time.getISOTimeText(iso, 0, false), iso, "04:05");
  expectConversion(date.getISODateText(iso, 1), iso, "");

  ASSERT_GOOD(both.assignCurrentDateTime(true, true, true));
  EXPECT_EQ(both.text().size(), 26u);
  DateTimeValue now;
  EXPECT_GOOD(both.getDateTimeValue(now));
}

}  // namespace
}  // namespace zolpren::test::values
