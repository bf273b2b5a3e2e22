#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "support/base/plain_string.h"

namespace zolpren {

/// A calendar date. Valid means month 1 to 12 and day 1 to 31, whatever the month's length.
/// A setter whose result would not be valid returns false and changes nothing.
class DateValue {
 public:
  /// All zero, which is not valid.
  DateValue() = default;
  /// Unchecked.
  DateValue(uint32_t year, uint32_t month, uint32_t day) : year_(year), month_(month), day_(day) {}

  static DateValue getCurrentDate();
  static bool isDateValid(uint32_t year, uint32_t month, uint32_t day);

  bool isValid() const { return isDateValid(year_, month_, day_); }
  void clear() { *this = {}; }

  uint32_t getYear() const { return year_; }
  uint32_t getMonth() const { return month_; }
  uint32_t getDay() const { return day_; }

  bool setDate(uint32_t year, uint32_t month, uint32_t day);
  bool setYear(uint32_t year) { return setDate(year, month_, day_); }
  bool setMonth(uint32_t month) { return setDate(year_, month, day_); }
  bool setDay(uint32_t day) { return setDate(year_, month_, day); }
  bool setCurrentDate();

  /// Reads YYYYMMDD, or YYYY-MM-DD with any character for the hyphens.
  bool setISOFormattedDate(std::string_view text);
  /// False, with `result` unchanged, when the date is not valid.
  bool getISOFormattedDate(PlainString& result, bool showDelimiter = true) const;

  auto operator<=>(const DateValue&) const = default;

 private:
  uint32_t year_ = 0;
  uint32_t month_ = 0;
  uint32_t day_ = 0;
};

/// YYYY-MM-DD; nothing when the date is not valid.
std::ostream& operator<<(std::ostream& out, const DateValue& date);

}  // namespace zolpren
