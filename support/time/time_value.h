#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "support/base/plain_string.h"

namespace zolpren {

/// A time of day in a zone, which is the offset from UTC in hours, from -12 to +14.
/// A setter whose result would not be valid returns false and changes nothing. To normalise is to
/// drop whole days, towards zero.
class TimeValue {
 public:
  /// Midnight in zone 0.
  TimeValue() = default;
  /// Unchecked.
  TimeValue(uint32_t hour, uint32_t minute, double second, double zone = 0)
      : hour_(hour), minute_(minute), second_(second), zone_(zone) {}

  static TimeValue getCurrentTime();
  /// 0 when it cannot be determined.
  static double getLocalTimeZone();
  static bool isTimeValid(uint32_t hour, uint32_t minute, double second, double zone = 0);

  bool isValid() const { return isTimeValid(hour_, minute_, second_, zone_); }
  void clear() { *this = {}; }

  uint32_t getHour() const { return hour_; }
  uint32_t getMinute() const { return minute_; }
  double getSecond() const { return second_; }
  uint32_t getIntSecond() const;
  /// The fraction of the second.
  uint32_t getMilliSecond() const;
  uint32_t getMicroSecond() const;
  double getTimeZone() const { return zone_; }
  /// Since midnight; with `useZone`, since midnight in UTC, which can be negative.
  double getTimeInSeconds(bool useZone = false, bool normalise = true) const;
  double getTimeInHours(bool useZone = false, bool normalise = true) const;

  /// The same moment in another zone, where it may fall on another day.
  TimeValue getCoordinatedUniversalTime() const { return inZone(0); }
  TimeValue getLocalTime() const { return inZone(getLocalTimeZone()); }

  bool setTime(uint32_t hour, uint32_t minute, double second, double zone = 0);
  bool setHour(uint32_t hour) { return setTime(hour, minute_, second_, zone_); }
  bool setMinute(uint32_t minute) { return setTime(hour_, minute, second_, zone_); }
  bool setSecond(double second) { return setTime(hour_, minute_, second, zone_); }
  bool setTimeZone(double zone) { return setTime(hour_, minute_, second_, zone); }
  /// The minutes take the sign of the hours.
  bool setTimeZone(int32_t hours, uint32_t minutes);
  /// Both round to whole microseconds.
  bool setTimeInSeconds(double seconds, double zone = 0, bool normalise = true);
  bool setTimeInHours(double hours, double zone = 0, bool normalise = true);
  bool setCurrentTime();

  /// Reads HHMM, HHMMSS, HH:MM or HH:MM:SS, with any character for the colons, in zone 0.
  bool setISOFormattedTime(std::string_view text);
  /// HH:MM[:SS[.FFFFFF]][+HH:MM]. False, with `result` unchanged, when the time is not valid.
  bool getISOFormattedTime(PlainString& result, bool showSeconds = true, bool showFraction = false,
                           bool showZone = false, bool showDelimiter = true) const;

  /// Equal moments in different zones are equal.
  std::partial_ordering operator<=>(const TimeValue& other) const;
  bool operator==(const TimeValue& other) const { return std::is_eq(*this <=> other); }

 private:
  TimeValue inZone(double zone) const;

  uint32_t hour_ = 0;
  uint32_t minute_ = 0;
  double second_ = 0;
  double zone_ = 0;
};

/// HH:MM:SS; nothing when the time is not valid.
std::ostream& operator<<(std::ostream& out, const TimeValue& time);

}  // namespace zolpren
