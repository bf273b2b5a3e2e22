#pragma once

#include "report/types/enumerations.h"
#include "report/values/value_list.h"
#include "report/xmlread/xml_cursor.h"

namespace zolpren {

class ReportXmlDocument;

/// The value of a TCOORD item: a range of time, given by one of three lists. Should several be
/// filled, every form shows only the first of sample positions, time offsets and datetimes.
class ReportTemporalCoords {
 public:
  ReportTemporalCoords() = default;
  explicit ReportTemporalCoords(ReportTemporalRangeType type) : type_(type) {}
  ReportTemporalCoords(const ReportTemporalCoords&) = default;
  ReportTemporalCoords& operator=(const ReportTemporalCoords&) = default;
  virtual ~ReportTemporalCoords() = default;

  virtual void reset() { *this = ReportTemporalCoords(); }
  virtual bool checkValidity() const { return checkCoordinates(nullptr); }
  /// False when there are values to list and the flags ask for that.
  virtual bool isCompact(uint32_t htmlFlags) const;

  ReportTemporalRangeType temporalRangeType() const { return type_; }
  ReportSamplePositionList& samplePositions() { return positions_; }
  const ReportSamplePositionList& samplePositions() const { return positions_; }
  ReportTimeOffsetList& timeOffsets() { return offsets_; }
  const ReportTimeOffsetList& timeOffsets() const { return offsets_; }
  ReportDateTimeList& dateTimes() { return dateTimes_; }
  const ReportDateTimeList& dateTimes() const { return dateTimes_; }

  /// Both give `StatusIllegalParameter`, and change nothing, for an invalid argument.
  StatusCondition assignTemporalRangeType(ReportTemporalRangeType type);
  StatusCondition assignValue(const ReportTemporalCoords& other);
  StatusCondition copyValueTo(ReportTemporalCoords& target) const;

  virtual StatusCondition readDataset(const DcmItem& dataset, ConsoleStreams* log);
  virtual StatusCondition writeDataset(DcmItem& dataset, ConsoleStreams* log) const;

  virtual StatusCondition printText(std::ostream& stream, uint32_t flags) const;
  /// The XML form holds the list; the type is an attribute of the content item.
  virtual StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor);
  virtual StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                                    ConsoleStreams* log) const;
  virtual StatusCondition exportHtml(std::ostream& page, std::ostream& annex, uint32_t& annexNumber,
                                     uint32_t flags, ConsoleStreams* log) const;

 private:
  /// The list that counts, as the text forms show it.
  struct Listing {
    std::string_view xmlType;
    std::string_view htmlHeading;
    PlainString values;
  };

  Listing listing(uint32_t printFlags = 0) const;
  bool hasValues() const;
  bool checkCoordinates(ConsoleStreams* log) const;
  StatusCondition writeList(DcmItem& dataset, ConsoleStreams* log) const;

  ReportTemporalRangeType type_ = ReportTemporalRangeType::invalid;
  ReportSamplePositionList positions_;
  ReportTimeOffsetList offsets_;
  ReportDateTimeList dateTimes_;
};

}  // namespace zolpren
