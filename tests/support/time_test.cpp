/*
 * Checks date and time values through their ISO text, then the log stream that stamps its entries
 * with such a time. Times carry a zone offset in hours, and the cases centre on where rounding,
 * whole days or that offset could shift a result. The log test reads back a real file in a
 * temporary folder.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "support/log/leveled_log_stream.h"
#include "support/time/date_time_value.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren {
namespace {

PlainString inFull(const TimeValue& time) {
  // Starts as text that is no time, so a formatter that writes nothing cannot match an expected
  // value.
  PlainString text = "invalid";
  time.getISOFormattedTime(text, true, true, true);
  return text;
}

TEST(DateTimeValue, ReadsAndWritesTheIsoForms) {
  const std::pair<const char*, const char*> cases[] = {
      {"20051220123456", "2005-12-2012:34:56"},
      {"200502311234", "2005-02-3112:34:00"},
      {"2005/12/20T12:34", "2005-12-2012:34:00"},
      {"2005-12-20  12.34.56", "2005-12-2012:34:56"},
      {"2005-12-20 12345", "2005-12-2012:45:00"},
      {"200513201234", ""},
      {"200512202400", ""},
      {"2005122012345", ""},
      {"2005-12-20 noon.", ""},
  };
  for (const auto& [text, expected] : cases) {
    DateTimeValue value;
    std::ostringstream written;
    // Rejected text leaves the stream empty, which is what an empty expectation means. Month 13
    // and hour 24 are rejected, but the day is not checked against the month, so 31 February
    // passes.
    if (value.setISOFormattedDateTime(text)) written << value;
    EXPECT_EQ(written.str(), expected) << text;
  }
  EXPECT_LT(DateValue(2005, 12, 20), DateValue(2006, 1, 1));
}

TEST(TimeValue, RoundsRatherThanLosesAUnit) {
  EXPECT_EQ(inFull({12, 34, 5.25, -5.5}), "12:34:05.250000-05:30");
  // Rounding the seconds to six places would print 60.000000, so they stop at 59.999999. The zone
  // is rounded to whole minutes, as truncation could turn 20 into 19.
  EXPECT_EQ(inFull({1, 2, 59.9999996, 1 + 20.0 / 60}), "01:02:59.999999+01:20");
  EXPECT_EQ(inFull(TimeValue(6, 1, 0, 1).getCoordinatedUniversalTime()), "05:01:00.000000+00:00");
  EXPECT_EQ(TimeValue(0, 0, 5.3).getMilliSecond(), 300U);
}

TEST(TimeValue, NormalisesWholeDays) {
  // 23:00 at two hours behind is 25:00 in UTC, or 90000 seconds; taking off a day of 86400 leaves
  // 3600.
  EXPECT_EQ(TimeValue(23, 0, 0, -2).getTimeInSeconds(true, true), 3600);
  EXPECT_EQ(TimeValue(12, 0, 0, 1), TimeValue(11, 0, 0));
  TimeValue time;
  EXPECT_FALSE(time.setTimeInHours(25, 0, /*normalise=*/false));
  EXPECT_FALSE(time.setTimeInSeconds(-1));
  EXPECT_TRUE(time.setTimeInHours(25.5, 14));
  // Fourteen hours is accepted but a minute more is not, and the refused call leaves the earlier
  // zone in place.
  EXPECT_FALSE(time.setTimeZone(14, 1));
  EXPECT_EQ(inFull(time), "01:30:00.000000+14:00");
}

TEST(TimeValue, KeepsAZoneBeyondTwelveHours) {
  // POSIX counts offsets westwards, so -13 means 13 hours ahead of UTC.
  const test::ScopedEnvironment zone("TZ", "XXX-13");
  EXPECT_EQ(DateTimeValue::getCurrentDateTime().getTime().getTimeZone(), 13);
  EXPECT_EQ(inFull(TimeValue(12, 30, 0).getLocalTime()), "01:30:00.000000+13:00");
}

TEST(LeveledLogStream, AppendsTheEntriesThatItsLevelAdmits) {
  const test::TemporaryFolder folder;
  const std::string path = folder.write("log", "old\n");
  LeveledLogStream log(path);
  log.setLogLevel(LogLevel::warning);
  log.writeEntry(LogLevel::info, "M", "too fine");
  log.writeEntry(LogLevel::none, "M", "never");
  log.writeEntry(LogLevel::warning, "M", "a\nb");
  // Without a module the message follows the level on the same line, while the entry above puts
  // each of its lines on an indented line of its own.
  log.writeEntry(LogLevel::error, "", "c");

  const std::string time = "[0-9]{4}-[0-9]{2}-[0-9]{4}:[0-9]{2}:[0-9]{2}";
  // The log is still open here, so entries have to reach the file as they are written.
  EXPECT_THAT(test::readFile(path),
              ::testing::MatchesRegex("old\n" + time + ", Level: WARNING, Module: M\n   a\n   b\n" +
                                      time + ", Level: ERROR   c\n"));
}

}  // namespace
}  // namespace zolpren
