#pragma once

#include <string_view>

#include "support/base/plain_string.h"

/// Dates, times and names, between their DICOM form and the forms for people and for XML. A date or
/// time that is empty or cannot be read gives an empty text. The digits of a time are not checked.
namespace zolpren::ReportTypes {

/// The present moment in DICOM form, to the second and without a time zone.
const PlainString& currentDate(PlainString& result);
const PlainString& currentTime(PlainString& result);
const PlainString& currentDateTime(PlainString& result);

/// "YYYY-MM-DD".
const PlainString& readableDate(std::string_view date, PlainString& result);
/// "HH:MM:SS".
const PlainString& readableTime(std::string_view time, PlainString& result);
/// "YYYY-MM-DD HH:MM:SS", followed by " +HH:MM" when the value has a time zone.
const PlainString& readableDateTime(std::string_view dateTime, PlainString& result);
/// "YYYY-MM-DDTHH:MM:SS".
const PlainString& xmlDateTime(std::string_view dateTime, PlainString& result);
/// "Prefix First Middle Last, Suffix".
const PlainString& readablePersonName(std::string_view name, PlainString& result);

PlainString dateFromXml(std::string_view text);
PlainString timeFromXml(std::string_view text);
PlainString dateTimeFromXml(std::string_view text);

}  // namespace zolpren::ReportTypes
