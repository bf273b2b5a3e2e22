#include "support/time/time_value.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "support/platform/clock.h"
#include "support/text/format.h"
#include "support/time/digit_fields.h"

namespace zolpren {
namespace {

constexpr double kSecondsPerHour = 3600;
constexpr double kSecondsPerDay = 24 * kSecondsPerHour;
constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
constexpr int64_t kMicrosPerDay = kMicrosPerMinute * 60 * 24;

/// Rounded, so that 5.3 does not become 5.299999, but never up into the next minute.
int64_t microsOfMinute(double second) {
  if (!(second > 0)) return 0;
  const int64_t micros = std::llround(std::min(second, 60.0) * kMicrosPerSecond);
  return std::min(micros, kMicrosPerMinute - 1);
}

}  // namespace

TimeValue TimeValue::getCurrentTime() {
  TimeValue time;
  time.setCurrentTime();
  return time;
}

double TimeValue::getLocalTimeZone() { return getCurrentTime().getTimeZone(); }

bool TimeValue::isTimeValid(uint32_t hour, uint32_t minute, double second, double zone) {
  return hour < 24 && minute < 60 && second >= 0 && second < 60 && zone >= -12 && zone <= 14;
}

uint32_t TimeValue::getIntSecond() const {
  return static_cast<uint32_t>(microsOfMinute(second_) / kMicrosPerSecond);
}

uint32_t TimeValue::getMilliSecond() const { return getMicroSecond() / 1000; }

uint32_t TimeValue::getMicroSecond() const {
  return static_cast<uint32_t>(microsOfMinute(second_) % kMicrosPerSecond);
}

double TimeValue::getTimeInSeconds(bool useZone, bool normalise) const {
  const double zoneSeconds = useZone ? std::round(zone_ * kSecondsPerHour) : 0;
  const double seconds = (hour_ * 60.0 + minute_) * 60 - zoneSeconds + second_;
  return normalise && seconds > 0 ? std::fmod(seconds, kSecondsPerDay) : seconds;
}

double TimeValue::getTimeInHours(bool useZone, bool normalise) const {
  return getTimeInSeconds(useZone, normalise) / kSecondsPerHour;
}

TimeValue TimeValue::inZone(double zone) const {
  if (zone == zone_) return *this;
  // Zones lie at most 26 hours apart, so two more days keep the sum above zero.
  const double seconds = getTimeInSeconds(/*useZone=*/true) + 2 * kSecondsPerDay;
  TimeValue converted;
  converted.setTimeInSeconds(seconds + std::round(zone * kSecondsPerHour), zone);
  return converted;
}

bool TimeValue::setTime(uint32_t hour, uint32_t minute, double second, double zone) {
  if (!isTimeValid(hour, minute, second, zone)) return false;
  *this = {hour, minute, second, zone};
  return true;
}

bool TimeValue::setTimeZone(int32_t hours, uint32_t minutes) {
  return setTimeZone(hours < 0 ? hours - minutes / 60.0 : hours + minutes / 60.0);
}

bool TimeValue::setTimeInSeconds(double seconds, double zone, bool normalise) {
  if (normalise && seconds > 0) seconds = std::fmod(seconds, kSecondsPerDay);
  if (!(seconds >= 0 && seconds < kSecondsPerDay)) return false;

  const int64_t rounded = std::llround(seconds * kMicrosPerSecond);
  const int64_t micros = normalise ? rounded % kMicrosPerDay : std::min(rounded, kMicrosPerDay - 1);
  const auto minutes = static_cast<uint32_t>(micros / kMicrosPerMinute);
  const double second = static_cast<double>(micros % kMicrosPerMinute) / kMicrosPerSecond;
  return setTime(minutes / 60, minutes % 60, second, zone);
}

bool TimeValue::setTimeInHours(double hours, double zone, bool normalise) {
  return setTimeInSeconds(hours * kSecondsPerHour, zone, normalise);
}

bool TimeValue::setCurrentTime() {
  const auto now = readLocalTime();
  return now && setTime(now->hour, now->minute, now->second, now->zone);
}

bool TimeValue::setISOFormattedTime(std::string_view text) {
  const bool delimited = text.size() == 5 || text.size() == 8;
  if (!delimited && text.size() != 4 && text.size() != 6) return false;
  const bool hasSeconds = text.size() >= 6;

  DigitFields fields(text, delimited);
  uint32_t hour = 0;
  uint32_t minute = 0;
  uint32_t second = 0;
  return fields.read(2, hour) && fields.read(2, minute) &&
         (!hasSeconds || fields.read(2, second)) && setTime(hour, minute, second);
}

bool TimeValue::getISOFormattedTime(PlainString& result, bool showSeconds, bool showFraction,
                                    bool showZone, bool showDelimiter) const {
  if (!isValid()) return false;
  const char* colon = showDelimiter ? ":" : "";
  result = formatText("%02u%s%02u", hour_, colon, minute_);
  if (showSeconds) result += formatText("%s%02u", colon, getIntSecond());
  if (showSeconds && showFraction) result += formatText(".%06u", getMicroSecond());
  if (showZone) {
    const long minutes = std::lround(std::fabs(zone_) * 60);
    result +=
        formatText("%c%02ld%s%02ld", zone_ < 0 ? '-' : '+', minutes / 60, colon, minutes % 60);
  }
  return true;
}

std::partial_ordering TimeValue::operator<=>(const TimeValue& other) const {
  return getTimeInSeconds(/*useZone=*/true, /*normalise=*/false) <=>
         other.getTimeInSeconds(/*useZone=*/true, /*normalise=*/false);
}

std::ostream& operator<<(std::ostream& out, const TimeValue& time) {
  PlainString text;
  time.getISOFormattedTime(text);
  return out << text;
}

}  // namespace zolpren
