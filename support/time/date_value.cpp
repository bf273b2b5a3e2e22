#include "support/time/date_value.h"

#include <ostream>

#include "support/platform/clock.h"
#include "support/text/format.h"
#include "support/time/digit_fields.h"

namespace zolpren {

DateValue DateValue::getCurrentDate() {
  DateValue date;
  date.setCurrentDate();
  return date;
}

bool DateValue::isDateValid(uint32_t /*year*/, uint32_t month, uint32_t day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool DateValue::setDate(uint32_t year, uint32_t month, uint32_t day) {
  if (!isDateValid(year, month, day)) return false;
  *this = {year, month, day};
  return true;
}

bool DateValue::setCurrentDate() {
  const auto now = readLocalTime();
  return now && setDate(now->year, now->month, now->day);
}

bool DateValue::setISOFormattedDate(std::string_view text) {
  if (text.size() != 8 && text.size() != 10) return false;
  DigitFields fields(text, /*delimited=*/text.size() == 10);
  DateValue read;
  return fields.read(4, read.year_) && fields.read(2, read.month_) && fields.read(2, read.day_) &&
         setDate(read.year_, read.month_, read.day_);
}

bool DateValue::getISOFormattedDate(PlainString& result, bool showDelimiter) const {
  if (!isValid()) return false;
  result = formatText(showDelimiter ? "%04u-%02u-%02u" : "%04u%02u%02u", year_, month_, day_);
  return true;
}

std::ostream& operator<<(std::ostream& out, const DateValue& date) {
  PlainString text;
  date.getISOFormattedDate(text);
  return out << text;
}

}  // namespace zolpren
