// The members of the date and time elements; date_time_text.cpp has the conversions of texts.
#include "data/values/text/date_time_elements.h"

namespace zolpren {
namespace {

/// Passes one value of `element` to `convert`, or clears `output` when there is none.
StatusCondition convertValue(const DcmElement& element, uint32_t position, auto& output,
                             auto convert) {
  PlainString value;
  // Positions count from 0: in 0930\1015, position 1 hands 1015 to `convert`.
  if (StatusCondition found = element.getValueString(value, position); found.bad()) {
    // `convert` clears the output for a malformed text, but it does not run on this path, so a
    // missing value has to be dealt with here.
    output.clear();
    return found;
  }
  // `convert` writes through its own captured reference, so callers must pass the same object as
  // `output`; otherwise the two failure paths would clear different objects.
  return convert(value);
}

/// Stores the text that `format` makes.
StatusCondition storeFormatted(DcmElement& element, auto format) {
  PlainString value;
  // A bad status leaves before the store, so the element keeps its old text. This also holds when
  // the clock cannot be read: the text for 1900 that comes with `DcmCondIllegalCall` is dropped
  // here.
  RETURN_IF_BAD(format(value));
  return element.setValueText(value);
}

}  // namespace

StatusCondition DcmDateElement::getDateValue(DateValue& date, uint32_t position,
                                             bool oldFormat) const {
  return convertValue(*this, position, date, [&](std::string_view value) {
    return parseDateText(value, date, oldFormat);
  });
}

StatusCondition DcmDateElement::getISODateText(PlainString& iso, uint32_t position,
                                               bool oldFormat) const {
  return convertValue(*this, position, iso, [&](std::string_view value) {
    return isoDateFromText(value, iso, oldFormat);
  });
}

StatusCondition DcmDateElement::assignCurrentDate() {
  return storeFormatted(*this, currentDateText);
}

StatusCondition DcmDateElement::setDateValue(const DateValue& date) {
  return storeFormatted(*this, [&](PlainString& value) { return dateToText(date, value); });
}

StatusCondition DcmTimeElement::getTimeValue(TimeValue& time, uint32_t position,
                                             bool oldFormat) const {
  // An empty value is refused because it has no hour, while `getISOTimeText` turns it into 00:00.
  // A value of 0930 gives 9 hours, 30 minutes and 0 seconds.
  return convertValue(*this, position, time, [&](std::string_view value) {
    return parseTimeText(value, time, oldFormat);
  });
}

StatusCondition DcmTimeElement::getISOTimeText(PlainString& iso, uint32_t position, bool seconds,
                                               bool fraction, bool createMissingPart,
                                               bool oldFormat) const {
  // With the default switches 1015 becomes 10:15, and `createMissingPart` makes it 10:15:00.
  return convertValue(*this, position, iso, [&](std::string_view value) {
    return isoTimeFromText(value, iso, seconds, fraction, createMissingPart, oldFormat);
  });
}

StatusCondition DcmTimeElement::assignCurrentTime(bool seconds, bool fraction) {
  return storeFormatted(
      *this, [&](PlainString& value) { return currentTimeText(value, seconds, fraction); });
}

StatusCondition DcmTimeElement::setTimeValue(const TimeValue& time) {
  // The defaults of `timeToText` apply, which leave out the fraction. The zone is not stored
  // either, and `getTimeValue` takes the local one when it reads the text back.
  return storeFormatted(*this, [&](PlainString& value) { return timeToText(time, value); });
}

StatusCondition DcmDateTimeElement::getDateTimeValue(DateTimeValue& value,
                                                     uint32_t position) const {
  // There is no `oldFormat` here, since `parseDateTimeText` reads its date and time without the
  // ACR-NEMA delimiters.
  return convertValue(*this, position, value,
                      [&](std::string_view stored) { return parseDateTimeText(stored, value); });
}

StatusCondition DcmDateTimeElement::getISODateTimeText(PlainString& iso, uint32_t position,
                                                       bool seconds, bool fraction, bool timeZone,
                                                       bool createMissingPart) const {
  return getISODateTimeTextWith(iso, position, seconds, fraction, timeZone, createMissingPart, " ");
}

StatusCondition DcmDateTimeElement::getISODateTimeTextWith(PlainString& iso, uint32_t position,
                                                           bool seconds, bool fraction,
                                                           bool timeZone, bool createMissingPart,
                                                           std::string_view separator) const {
  // The separator goes between date and time only; the blank before a zone stays, whatever the
  // separator is.
  return convertValue(*this, position, iso, [&](std::string_view value) {
    return isoDateTimeFromTextWith(value, iso, seconds, fraction, timeZone, createMissingPart,
                                   separator);
  });
}

StatusCondition DcmDateTimeElement::assignCurrentDateTime(bool seconds, bool fraction,
                                                          bool timeZone) {
  return storeFormatted(*this, [&](PlainString& value) {
    return currentDateTimeText(value, seconds, fraction, timeZone);
  });
}

StatusCondition DcmDateTimeElement::setDateTimeValue(const DateTimeValue& value) {
  // With no zone in the text, `getDateTimeValue` reads the value back in the local zone, whichever
  // zone `value` had.
  return storeFormatted(*this, [&](PlainString& stored) { return dateTimeToText(value, stored); });
}

}  // namespace zolpren
