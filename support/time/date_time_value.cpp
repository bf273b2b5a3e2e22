#include "support/time/date_time_value.h"

#include <algorithm>
#include <ostream>

#include "support/platform/clock.h"
#include "support/text/characters.h"

namespace zolpren {

DateTimeValue DateTimeValue::getCurrentDateTime() {
  DateTimeValue value;
  value.setCurrentDateTime();
  return value;
}

bool DateTimeValue::setDateTime(uint32_t year, uint32_t month, uint32_t day, uint32_t hour,
                                uint32_t minute, double second, double zone) {
  const DateTimeValue value({year, month, day}, {hour, minute, second, zone});
  if (!value.isValid()) return false;
  *this = value;
  return true;
}

bool DateTimeValue::setDate(const DateValue& date) {
  if (!date.isValid()) return false;
  date_ = date;
  return true;
}

bool DateTimeValue::setTime(const TimeValue& time) {
  if (!time.isValid()) return false;
  time_ = time;
  return true;
}

bool DateTimeValue::setCurrentDateTime() {
  const auto now = readLocalTime();
  return now && setDateTime(now->year, now->month, now->day, now->hour, now->minute, now->second,
                            now->zone);
}

bool DateTimeValue::setISOFormattedDateTime(std::string_view text) {
  if (text.size() == 12 || text.size() == 14) {
    return date_.setISOFormattedDate(text.substr(0, 8)) &&
           time_.setISOFormattedTime(text.substr(8));
  }
  if (text.size() <= 15) return false;
  const std::string_view time(std::find_if(text.begin() + 10, text.end(), isDigit), text.end());
  return date_.setISOFormattedDate(text.substr(0, 10)) && time_.setISOFormattedTime(time);
}

bool DateTimeValue::getISOFormattedDateTime(PlainString& result, bool showSeconds,
                                            bool showFraction, bool showZone, bool showDelimiter,
                                            std::string_view separator) const {
  result.clear();
  if (!date_.getISOFormattedDate(result, showDelimiter)) return false;
  PlainString time;
  if (time_.getISOFormattedTime(time, showSeconds, showFraction, showZone, showDelimiter)) {
    if (showDelimiter) result += separator;
    result += time;
  }
  return true;
}

std::ostream& operator<<(std::ostream& out, const DateTimeValue& value) {
  PlainString text;
  if (value.isValid()) value.getISOFormattedDateTime(text);
  return out << text;
}

}  // namespace zolpren
