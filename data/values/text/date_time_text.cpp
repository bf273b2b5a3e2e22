// Dates and times between their DICOM text, their ISO text and their value classes.
#include <algorithm>
#include <optional>
#include <string>

#include "data/base/conditions.h"
#include "data/values/text/date_time_elements.h"
#include "support/text/characters.h"
#include "support/text/format.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr size_t kYearWidth = 4;
constexpr size_t kFieldWidth = 2;  // Month, day, hour, minute and second.
constexpr size_t kDateWidth = kYearWidth + 2 * kFieldWidth;
constexpr size_t kTimeWidth = 3 * kFieldWidth;
constexpr size_t kFractionWidth = 6;
// A sign and four digits, 5 characters in all, as in +0130.
constexpr size_t kZoneWidth = 1 + 2 * kFieldWidth;
constexpr uint32_t kMinutesPerHour = 60;
constexpr std::string_view kZoneSigns = "+-";
constexpr bool kWithoutZone = false;
constexpr bool kWithoutDelimiters = false;

/// What stands in for the present when the clock cannot be read.
DateTimeValue fallbackMoment() { return {DateValue(1900, 1, 1), TimeValue()}; }

// The empty text passes too, so callers that need digits must check the length themselves.
bool allDigits(std::string_view text) { return std::ranges::all_of(text, isDigit); }

/// Removes up to `width` characters from the front of `text`, and returns them.
std::string_view takeFront(std::string_view& text, size_t width) {
  // `substr` stops at the end of the text, so a `width` of `npos`, from a search that found
  // nothing, takes everything. The prefix to remove is measured on `front` because removing more
  // than is there would be undefined.
  const std::string_view front = text.substr(0, width);
  text.remove_prefix(front.size());
  return front;
}

/// The same for digits, as a number; 0 when none are left.
uint32_t takeNumber(std::string_view& digits, size_t width) {
  // Callers check for digits first, since a text that is not a number would also come out as 0
  // here.
  return parseWholeInteger<uint32_t>(takeFront(digits, width)).value_or(0);
}

/// Removes `delimiter` if it stands at `position`.
bool dropDelimiter(std::string& text, size_t position, char delimiter) {
  if (position >= text.size() || text[position] != delimiter) return false;
  text.erase(position, 1);
  return true;
}

std::optional<DateValue> readDate(std::string_view text, bool oldFormat) {
  std::string plain(text);
  // Dropping the first point moves the second from position 7 to 6: 2024.03.15 becomes 202403.15
  // and then 20240315. A first point without the second is refused; a text without the first goes
  // on as a plain date.
  if (oldFormat && dropDelimiter(plain, kYearWidth, '.') &&
      !dropDelimiter(plain, kYearWidth + kFieldWidth, '.')) {
    return std::nullopt;
  }
  // The length must match exactly, so a short date or one with a trailing blank is refused.
  if (plain.size() != kDateWidth || !allDigits(plain)) return std::nullopt;

  std::string_view digits = plain;
  // Each call moves `digits` on, so year and month need statements of their own. The constructor's
  // arguments contain just one such call, because their order of evaluation is not fixed.
  const uint32_t year = takeNumber(digits, kYearWidth);
  const uint32_t month = takeNumber(digits, kFieldWidth);
  const DateValue date(year, month, takeNumber(digits, kFieldWidth));
  // Digits alone do not make a date: 20241340 gets this far, and only `isValid` can turn it down.
  return date.isValid() ? std::optional(date) : std::nullopt;
}

/// The digits of a time, before and after the point. Either run may be short or empty.
struct TimeDigits {
  std::string whole;
  std::string fraction;
};

std::optional<TimeDigits> splitTime(std::string_view text, bool oldFormat) {
  text = trimRight(text, " ");
  TimeDigits time;
  // `takeField` leaves in `text` what follows the point, so the fraction must be read second:
  // 103045.25 splits into 103045 and 25. A second point would stay in the fraction and fail the
  // digit check.
  time.whole = takeField(text, '.');
  time.fraction = text;
  if (oldFormat) {
    // Both colons are optional, and the second is sought at 4 because the first is already gone:
    // 10:30:45 becomes 1030:45 and then 103045. A colon anywhere else stays and fails the digit
    // check.
    dropDelimiter(time.whole, kFieldWidth, ':');
    dropDelimiter(time.whole, 2 * kFieldWidth, ':');
  }
  if (!allDigits(time.whole) || !allDigits(time.fraction)) return std::nullopt;
  return time;
}

std::optional<TimeValue> toTime(const TimeDigits& time, double zone) {
  std::string_view digits = time.whole;
  const uint32_t hour = takeNumber(digits, kFieldWidth);
  const uint32_t minute = takeNumber(digits, kFieldWidth);
  // All digits left after the minutes are joined with the fraction into one number, so 45 and 25
  // give 45.25. Without seconds the fraction is ignored, and the result is 0.
  const double second =
      digits.empty() ? 0 : FileAndTextUtil::atof(concat(digits, '.', time.fraction));
  const TimeValue value(hour, minute, second, zone);
  return value.isValid() ? std::optional(value) : std::nullopt;
}

std::optional<PlainString> isoTime(std::string_view text, bool seconds, bool fraction,
                                   bool createMissingPart, bool oldFormat) {
  auto time = splitTime(text, oldFormat);
  if (!time) return std::nullopt;

  std::string_view digits = time->whole;
  // The calls share `digits`, so their order decides which field they yield: hour, minute, then
  // second. A field with fewer than two digits becomes 00.
  const auto takeFieldOrZero = [&digits] {
    const std::string_view field = takeFront(digits, kFieldWidth);
    return field.size() == kFieldWidth ? field : "00";
  };
  PlainString iso = takeFieldOrZero();
  iso.append(':').append(takeFieldOrZero());
  // Missing seconds end the text here: 1030 gives 10:30, unless `createMissingPart` asks for
  // 10:30:00.
  if (!seconds || (time->whole.size() < kTimeWidth && !createMissingPart)) return iso;
  iso.append(':').append(takeFieldOrZero());

  // Only a point right after the seconds starts a fraction.
  if (time->whole.size() != kTimeWidth) time->fraction.clear();
  if (!fraction || (time->fraction.empty() && !createMissingPart)) return iso;
  // Pads or cuts to six digits: 25 becomes 250000, 1234567 becomes 123456, and an empty fraction
  // becomes 000000.
  time->fraction.resize(kFractionWidth, '0');
  return iso.append('.').append(time->fraction);
}

/// What follows the time for `zone`, the rest of a text from its sign on; a cut one counts as none.
std::optional<PlainString> isoZone(std::string_view zone, bool createMissingPart) {
  if (zone.size() < kZoneWidth) return createMissingPart ? " +00:00" : "";
  // Only the four characters after the sign are checked, and anything beyond them is ignored.
  // +0130 gives +01:30 with a blank in front.
  if (!allDigits(zone.substr(1, kZoneWidth - 1))) return std::nullopt;
  // Taken in a statement of its own, because two `takeFront` calls among the arguments of `concat`
  // could run in either order.
  const std::string_view signedHours = takeFront(zone, 1 + kFieldWidth);
  return concat(' ', signedHours, ':', takeFront(zone, kFieldWidth));
}

/// Hands out a result, or clears `output` when there is none.
template <typename T>
StatusCondition deliver(std::optional<T> result, T& output) {
  // The output is assigned on failure too, and only after the result is complete, so the input
  // text may be a view of the output.
  output = result.value_or(T{});
  return result ? StatusNormal : StatusIllegalParameter;
}

}  // namespace

StatusCondition DcmDateElement::currentDateText(PlainString& text) {
  DateValue today;
  if (today.setCurrentDate() && dateToText(today, text).good()) return StatusNormal;
  // The status is ignored because the caller gets `DcmCondIllegalCall` in any case.
  dateToText(fallbackMoment().getDate(), text).ignore();
  return DcmCondIllegalCall;
}

StatusCondition DcmDateElement::dateToText(const DateValue& date, PlainString& text) {
  return date.getISOFormattedDate(text, kWithoutDelimiters) ? StatusNormal : StatusIllegalParameter;
}

StatusCondition DcmDateElement::parseDateText(std::string_view text, DateValue& date,
                                              bool oldFormat) {
  return deliver(readDate(text, oldFormat), date);
}

StatusCondition DcmDateElement::isoDateFromText(std::string_view text, PlainString& iso,
                                                bool oldFormat) {
  const auto date = readDate(text, oldFormat);
  // Cleared only after `readDate` is done with `text`, which may be a view of `iso`.
  iso.clear();
  if (!date) return StatusIllegalParameter;
  return date->getISOFormattedDate(iso) ? StatusNormal : DcmCondCorruptedData;
}

StatusCondition DcmTimeElement::currentTimeText(PlainString& text, bool seconds, bool fraction) {
  TimeValue now;
  if (now.setCurrentTime() && timeToText(now, text, seconds, fraction).good()) return StatusNormal;
  // The same switches are passed on, so the substitute has the fields that the caller asked for.
  timeToText(fallbackMoment().getTime(), text, seconds, fraction).ignore();
  return DcmCondIllegalCall;
}

StatusCondition DcmTimeElement::timeToText(const TimeValue& time, PlainString& text, bool seconds,
                                           bool fraction) {
  const bool written =
      time.getISOFormattedTime(text, seconds, fraction, kWithoutZone, kWithoutDelimiters);
  return written ? StatusNormal : StatusIllegalParameter;
}

StatusCondition DcmTimeElement::parseTimeText(std::string_view text, TimeValue& time,
                                              bool oldFormat) {
  const auto digits = splitTime(text, oldFormat);
  // `splitTime` accepts an empty text, which `toTime` would turn into midnight, so at least one
  // digit of the hour is required here.
  const bool hasHour = digits && !digits->whole.empty();
  return deliver(hasHour ? toTime(*digits, TimeValue::getLocalTimeZone()) : std::nullopt, time);
}

StatusCondition DcmTimeElement::isoTimeFromText(std::string_view text, PlainString& iso,
                                                bool seconds, bool fraction, bool createMissingPart,
                                                bool oldFormat) {
  return deliver(isoTime(text, seconds, fraction, createMissingPart, oldFormat), iso);
}

StatusCondition DcmTimeElement::parseTimeZone(std::string_view text, double& zone) {
  // Set first, so that each refusal below leaves 0 behind.
  zone = 0;
  if (text.size() != kZoneWidth || text.find_first_of(kZoneSigns) != 0) {
    return StatusIllegalParameter;
  }
  std::string_view digits = text.substr(1);
  if (!allDigits(digits)) return StatusIllegalParameter;
  const uint32_t hours = takeNumber(digits, kFieldWidth);
  const uint32_t minutes = takeNumber(digits, kFieldWidth);
  if (minutes >= kMinutesPerHour) return StatusIllegalParameter;

  const double distance = hours + static_cast<double>(minutes) / kMinutesPerHour;
  // The sign applies to the whole distance, not to the hours, or -0030 would lose it. That text
  // gives -0.5, and -0330 gives 3 + 30/60 = 3.5, hence -3.5.
  zone = text.front() == '-' ? -distance : distance;
  return StatusNormal;
}

StatusCondition DcmDateTimeElement::currentDateTimeText(PlainString& text, bool seconds,
                                                        bool fraction, bool timeZone) {
  DateTimeValue now;
  if (now.setCurrentDateTime() && dateTimeToText(now, text, seconds, fraction, timeZone).good()) {
    return StatusNormal;
  }
  dateTimeToText(fallbackMoment(), text, seconds, fraction, timeZone).ignore();
  return DcmCondIllegalCall;
}

StatusCondition DcmDateTimeElement::dateTimeToText(const DateTimeValue& value, PlainString& text,
                                                   bool seconds, bool fraction, bool timeZone) {
  const bool written =
      value.isValid() &&
      value.getISOFormattedDateTime(text, seconds, fraction, timeZone, kWithoutDelimiters);
  return written ? StatusNormal : StatusIllegalParameter;
}

StatusCondition DcmDateTimeElement::parseDateTimeText(std::string_view text, DateTimeValue& value) {
  value.clear();
  // Padding has to go before the zone is looked at, since `parseTimeZone` insists on exactly five
  // characters.
  text = trimRight(text, " ");
  // Each step consumes its part, so the order is fixed: 20240315103045.5-0500 yields the date
  // 20240315, then the time 103045.5 up to the sign, and leaves -0500 as the zone.
  const auto date = readDate(takeFront(text, kDateWidth), /*oldFormat=*/false);
  const auto digits =
      splitTime(takeFront(text, text.find_first_of(kZoneSigns)), /*oldFormat=*/false);
  // The digits of the time may be empty, so a date alone is accepted and means midnight.
  if (!date || !digits) return StatusIllegalParameter;

  double zone = 0;
  if (text.empty()) {
    zone = TimeValue::getLocalTimeZone();
  } else {
    // A cut zone such as +01 is refused here, whereas `isoZone` counts it as none. `value` is
    // already clear at this point.
    RETURN_IF_BAD(DcmTimeElement::parseTimeZone(text, zone));
  }
  const auto time = toTime(*digits, zone);
  if (!time) return StatusIllegalParameter;
  value = DateTimeValue(*date, *time);
  return StatusNormal;
}

StatusCondition DcmDateTimeElement::isoDateTimeFromText(std::string_view text, PlainString& iso,
                                                        bool seconds, bool fraction, bool timeZone,
                                                        bool createMissingPart) {
  return isoDateTimeFromTextWith(text, iso, seconds, fraction, timeZone, createMissingPart, " ");
}

StatusCondition DcmDateTimeElement::isoDateTimeFromTextWith(std::string_view text, PlainString& iso,
                                                            bool seconds, bool fraction,
                                                            bool timeZone, bool createMissingPart,
                                                            std::string_view separator) {
  PlainString date;
  const bool hasDate = DcmDateElement::isoDateFromText(takeFront(text, kDateWidth), date).good();
  // Runs even when the date has failed, because `isoZone` needs `text` to start at the sign.
  // Without a sign the time takes all the rest, and the zone is empty.
  const auto time = isoTime(takeFront(text, text.find_first_of(kZoneSigns)), seconds, fraction,
                            createMissingPart, /*oldFormat=*/false);
  // An unwanted zone is an empty text, not a missing result, so it does not count as a failure
  // below.
  const auto zone = timeZone ? isoZone(text, createMissingPart) : PlainString();
  if (!hasDate || !time || !zone) {
    iso.clear();
    return StatusIllegalParameter;
  }
  // With a blank as separator, 20240315103045+0100 gives 2024-03-15 10:30:45 +01:00 if seconds and
  // zone are asked for.
  iso = concat(date, separator, *time, *zone);
  return StatusNormal;
}

}  // namespace zolpren
