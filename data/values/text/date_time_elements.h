#pragma once

#include <cstdint>
#include <string_view>

#include "data/values/text/byte_string_element.h"
#include "support/time/date_time_value.h"

// Dates and times: as elements, and as conversions of plain texts.
//
// Getters and parsers answer a missing value or a malformed text with `StatusIllegalParameter` and
// clear their output. Formatters answer an invalid value likewise, and leave their output alone.
// When the clock cannot be read, the current date and time are the start of 1900, with
// `DcmCondIllegalCall`.
//
// `oldFormat` also accepts the ACR-NEMA forms, YYYY.MM.DD and HH:MM:SS.FFFFFF. `createMissingPart`
// writes zeros for the seconds, fraction or zone that are asked for but are not in the text.

namespace zolpren {

/// DA: YYYYMMDD.
class DcmDateElement : public DcmElementClass<DcmDateElement, DcmByteStringElement, EVR_DA> {
 public:
  using DcmElementClass::DcmElementClass;

  StatusCondition getDateValue(DateValue& date, uint32_t position = 0, bool oldFormat = true) const;
  StatusCondition getISODateText(PlainString& iso, uint32_t position = 0,
                                 bool oldFormat = true) const;
  StatusCondition assignCurrentDate();
  StatusCondition setDateValue(const DateValue& date);

  static StatusCondition currentDateText(PlainString& text);
  static StatusCondition dateToText(const DateValue& date, PlainString& text);
  static StatusCondition parseDateText(std::string_view text, DateValue& date,
                                       bool oldFormat = true);

  /// YYYY-MM-DD.
  static StatusCondition isoDateFromText(std::string_view text, PlainString& iso,
                                         bool oldFormat = true);
};

/// TM: HH[MM[SS[.FFFFFF]]].
class DcmTimeElement : public DcmElementClass<DcmTimeElement, DcmByteStringElement, EVR_TM> {
 public:
  using DcmElementClass::DcmElementClass;

  StatusCondition getTimeValue(TimeValue& time, uint32_t position = 0, bool oldFormat = true) const;
  StatusCondition getISOTimeText(PlainString& iso, uint32_t position = 0, bool seconds = true,
                                 bool fraction = false, bool createMissingPart = false,
                                 bool oldFormat = true) const;
  StatusCondition assignCurrentTime(bool seconds = true, bool fraction = false);

  /// Stores whole seconds.
  StatusCondition setTimeValue(const TimeValue& time);

  static StatusCondition currentTimeText(PlainString& text, bool seconds = true,
                                         bool fraction = false);
  static StatusCondition timeToText(const TimeValue& time, PlainString& text, bool seconds = true,
                                    bool fraction = false);

  /// The time is taken to be in the local zone.
  static StatusCondition parseTimeText(std::string_view text, TimeValue& time,
                                       bool oldFormat = true);

  /// HH:MM[:SS[.FFFFFF]]. The digits are rearranged, not checked; the empty text gives 00:00.
  static StatusCondition isoTimeFromText(std::string_view text, PlainString& iso,
                                         bool seconds = true, bool fraction = false,
                                         bool createMissingPart = false, bool oldFormat = true);

  /// Reads +HHMM or -HHMM as hours.
  static StatusCondition parseTimeZone(std::string_view text, double& zone);
};

/// DT: YYYYMMDD[HH[MM[SS[.FFFFFF]]]][+HHMM]. The conversions need the whole date.
class DcmDateTimeElement
    : public DcmElementClass<DcmDateTimeElement, DcmByteStringElement, EVR_DT> {
 public:
  using DcmElementClass::DcmElementClass;

  StatusCondition getDateTimeValue(DateTimeValue& value, uint32_t position = 0) const;
  StatusCondition getISODateTimeText(PlainString& iso, uint32_t position = 0, bool seconds = true,
                                     bool fraction = false, bool timeZone = true,
                                     bool createMissingPart = false) const;
  StatusCondition getISODateTimeTextWith(PlainString& iso, uint32_t position, bool seconds,
                                         bool fraction, bool timeZone, bool createMissingPart,
                                         std::string_view separator) const;
  StatusCondition assignCurrentDateTime(bool seconds = true, bool fraction = false,
                                        bool timeZone = false);

  /// Stores whole seconds and no zone.
  StatusCondition setDateTimeValue(const DateTimeValue& value);

  static StatusCondition currentDateTimeText(PlainString& text, bool seconds = true,
                                             bool fraction = false, bool timeZone = false);
  static StatusCondition dateTimeToText(const DateTimeValue& value, PlainString& text,
                                        bool seconds = true, bool fraction = false,
                                        bool timeZone = false);

  /// A text without a zone is taken to be in the local one.
  static StatusCondition parseDateTimeText(std::string_view text, DateTimeValue& value);

  /// YYYY-MM-DD HH:MM[:SS[.FFFFFF]][ +HH:MM].
  static StatusCondition isoDateTimeFromText(std::string_view text, PlainString& iso,
                                             bool seconds = true, bool fraction = false,
                                             bool timeZone = true, bool createMissingPart = false);

  /// The same with `separator` between the date and the time.
  static StatusCondition isoDateTimeFromTextWith(std::string_view text, PlainString& iso,
                                                 bool seconds, bool fraction, bool timeZone,
                                                 bool createMissingPart,
                                                 std::string_view separator);
};

}  // namespace zolpren
