#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "support/time/date_value.h"
#include "support/time/time_value.h"

namespace zolpren {

/// A date with a time of day. A setter whose result would not be valid returns false and changes
/// nothing, unless it says otherwise.
class DateTimeValue {
 public:
  DateTimeValue() = default;
  DateTimeValue(const DateValue& date, const TimeValue& time) : date_(date), time_(time) {}

  static DateTimeValue getCurrentDateTime();

  bool isValid() const { return date_.isValid() && time_.isValid(); }
  void clear() { *this = {}; }

  const DateValue& getDate() const { return date_; }
  const TimeValue& getTime() const { return time_; }

  bool setDateTime(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
                   double second, double zone = 0);
  bool setDate(const DateValue& date);
  bool setTime(const TimeValue& time);
  /// Both parts come from one reading of the clock.
  bool setCurrentDateTime();

  /// Reads YYYYMMDDHHMM[SS], or a date with delimiters and then a time. When only the time is
  /// wrong, the date is set all the same.
  bool setISOFormattedDateTime(std::string_view text);
  /// The date, `separator` (only with delimiters) and the time. By default nothing stands between
  /// the day and the hour. False, with `result` empty, when the date is not valid.
  bool getISOFormattedDateTime(PlainString& result, bool showSeconds = true,
                               bool showFraction = false, bool showZone = false,
                               bool showDelimiter = true, std::string_view separator = {}) const;

  bool operator==(const DateTimeValue&) const = default;

 private:
  DateValue date_;
  TimeValue time_;
};

/// YYYY-MM-DDHH:MM:SS; nothing when the value is not valid.
std::ostream& operator<<(std::ostream& out, const DateTimeValue& value);

}  // namespace zolpren
