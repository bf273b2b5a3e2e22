/*
 * Converts dates, times, combined date-times and person names between their DICOM text and the
 * forms used for display and XML, leaving the parsing and formatting to the matching element and
 * value classes. The functions that fill a caller's string return that same string, so a call can
 * stand inside a larger expression. A date or time that fails to convert ends as an empty text,
 * whereas a person name falls back to its raw form. Nothing is kept between calls.
 */
#include "report/types/readable.h"

#include "data/values/elements.h"

namespace zolpren::ReportTypes {
namespace {

constexpr bool kSeconds = true;
constexpr bool kNoFraction = false;
constexpr bool kNoZone = false;
constexpr bool kFillMissingParts = true;
constexpr bool kAcceptOldForm = true;

// The search starts at index 8, so a sign within the leading date is passed over. In
// "20240131120000+0100" the sign is at index 14 and 19 - 14 = 5 characters remain, enough for the
// sign and four digits; a shorter tail counts as no zone.
bool hasTimeZone(std::string_view dateTime) {
  constexpr size_t kDateLength = 8;
  constexpr size_t kZoneLength = 5;
  const size_t sign = dateTime.find_first_of("+-", kDateLength);
  return sign != std::string_view::npos && dateTime.size() - sign >= kZoneLength;
}

// Clears whatever a failed conversion may have left in the string, so that callers can test for
// failure by emptiness.
const PlainString& emptyUnless(bool succeeded, PlainString& result) {
  if (!succeeded) {
    result.clear();
  }
  return result;
}

}  // namespace

const PlainString& currentDate(PlainString& result) {
  DcmDateElement::currentDateText(result).ignore();
  return result;
}

const PlainString& currentTime(PlainString& result) {
  DcmTimeElement::currentTimeText(result, kSeconds, kNoFraction).ignore();
  return result;
}

const PlainString& currentDateTime(PlainString& result) {
  DcmDateTimeElement::currentDateTimeText(result, kSeconds, kNoFraction, kNoZone).ignore();
  return result;
}

const PlainString& readableDate(std::string_view date, PlainString& result) {
  return emptyUnless(DcmDateElement::isoDateFromText(date, result, kAcceptOldForm).good(), result);
}

const PlainString& readableTime(std::string_view time, PlainString& result) {
  const StatusCondition status = DcmTimeElement::isoTimeFromText(
      time, result, kSeconds, kNoFraction, kFillMissingParts, kAcceptOldForm);
  // Filling in would make midnight of no time at all.
  return emptyUnless(status.good() && !time.empty(), result);
}

const PlainString& readableDateTime(std::string_view dateTime, PlainString& result) {
  // Asking for a zone that is not there would have "+00:00" filled in.
  const StatusCondition status = DcmDateTimeElement::isoDateTimeFromText(
      dateTime, result, kSeconds, kNoFraction, hasTimeZone(dateTime), kFillMissingParts);
  return emptyUnless(status.good(), result);
}

// The zone is left out even if the value carries one, unlike in readableDateTime.
const PlainString& xmlDateTime(std::string_view dateTime, PlainString& result) {
  const StatusCondition status = DcmDateTimeElement::isoDateTimeFromTextWith(
      dateTime, result, kSeconds, kNoFraction, kNoZone, kFillMissingParts, "T");
  return emptyUnless(status.good(), result);
}

const PlainString& readablePersonName(std::string_view name, PlainString& result) {
  // A name that cannot be rearranged is shown as it was stored rather than lost.
  if (DcmPersonNameElement::displayNameFromText(name, result, 0).bad()) {
    result = name;
  }
  return result;
}

PlainString dateFromXml(std::string_view text) {
  PlainString result;
  // Formatting happens only after the text has parsed; otherwise the result stays empty.
  if (DateValue date; date.setISOFormattedDate(text)) {
    DcmDateElement::dateToText(date, result).ignore();
  }
  return result;
}

PlainString timeFromXml(std::string_view text) {
  PlainString result;
  if (TimeValue time; time.setISOFormattedTime(text)) {
    DcmTimeElement::timeToText(time, result, kSeconds, kNoFraction).ignore();
  }
  return result;
}

PlainString dateTimeFromXml(std::string_view text) {
  PlainString result;
  if (DateTimeValue dateTime; dateTime.setISOFormattedDateTime(text)) {
    DcmDateTimeElement::dateTimeToText(dateTime, result, kSeconds, kNoFraction, kNoZone).ignore();
  }
  return result;
}

}  // namespace zolpren::ReportTypes
