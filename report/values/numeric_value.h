#pragma once

#include "report/values/coded_entry.h"

namespace zolpren {

/// The value of a NUM item: a number as decimal text, its unit and perhaps a qualifier. A blank
/// value, without number and unit, is valid.
///
/// A setter that does not accept its argument gives `StatusIllegalParameter` and changes nothing.
class ReportNumericValue {
 public:
  ReportNumericValue() = default;
  ReportNumericValue(std::string_view number, const ReportCodedEntry& unit,
                     const ReportCodedEntry& qualifier = {});
  ReportNumericValue(const ReportNumericValue&) = default;
  ReportNumericValue& operator=(const ReportNumericValue&) = default;
  virtual ~ReportNumericValue() = default;

  virtual void reset();
  virtual bool checkValidity() const;
  virtual bool isBlank() const { return number_.empty() && unit_.isBlank(); }
  bool hasExtendedCharacters() const;

  const PlainString& numericValue() const { return number_; }
  const ReportCodedEntry& measurementUnit() const { return unit_; }
  const ReportCodedEntry& qualifier() const { return qualifier_; }

  /// Keeps the qualifier.
  StatusCondition assignValue(std::string_view number, const ReportCodedEntry& unit);
  StatusCondition assignValue(std::string_view number, const ReportCodedEntry& unit,
                              const ReportCodedEntry& qualifier);
  StatusCondition assignValue(const ReportNumericValue& other);
  StatusCondition assignNumericValue(std::string_view number);
  StatusCondition assignMeasurementUnit(const ReportCodedEntry& unit);
  StatusCondition assignQualifier(const ReportCodedEntry& qualifier);
  StatusCondition copyValueTo(ReportNumericValue& target) const;
  StatusCondition copyMeasurementUnitTo(ReportCodedEntry& target) const;

  /// The Measured Value Sequence of a content item, and the qualifier beside it.
  virtual StatusCondition readMeasurementSequence(const DcmItem& dataset, ConsoleStreams* log);
  virtual StatusCondition writeMeasurementSequence(DcmItem& dataset, ConsoleStreams* log) const;

  virtual StatusCondition printText(std::ostream& stream, uint32_t flags) const;
  virtual StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor);
  virtual StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                                    ConsoleStreams* log) const;
  virtual StatusCondition exportHtml(std::ostream& page, std::ostream& annex, uint32_t& annexNumber,
                                     uint32_t flags, ConsoleStreams* log) const;

 protected:
  virtual StatusCondition readMeasurementItem(const DcmItem& item, ConsoleStreams* log);
  virtual StatusCondition writeMeasurementItem(DcmItem& item, ConsoleStreams* log) const;

  /// Any number but the empty one makes a valid value, so that a report opens whatever its file
  /// holds there.
  virtual bool isAcceptedNumber(std::string_view number) const { return !number.empty(); }
  virtual bool isAcceptedUnit(const ReportCodedEntry& unit) const { return unit.checkValidity(); }
  virtual bool isAcceptedQualifier(const ReportCodedEntry& qualifier) const;

 private:
  /// A number that is set, as opposed to read, must also be a value of VR DS, which the Numeric
  /// Value is written as.
  bool isAssignableNumber(std::string_view number) const;

  PlainString number_;
  ReportCodedEntry unit_;
  ReportCodedEntry qualifier_;
};

}  // namespace zolpren
