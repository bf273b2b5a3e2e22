#pragma once

#include "report/types/enumerations.h"
#include "report/values/value_list.h"
#include "report/xmlread/xml_cursor.h"

namespace zolpren {

class ReportXmlDocument;

/// The value of an SCOORD item: a figure in the coordinates of an image. It is valid when it has a
/// type and at least as many points as that type needs.
class ReportSpatialCoords {
 public:
  ReportSpatialCoords() = default;
  explicit ReportSpatialCoords(ReportGraphicType type) : type_(type) {}
  ReportSpatialCoords(const ReportSpatialCoords&) = default;
  ReportSpatialCoords& operator=(const ReportSpatialCoords&) = default;
  virtual ~ReportSpatialCoords() = default;

  virtual void reset() { *this = ReportSpatialCoords(); }
  virtual bool checkValidity() const { return checkCoordinates(nullptr); }
  /// False when there are points to list and the flags ask for that.
  virtual bool isCompact(uint32_t htmlFlags) const;

  ReportGraphicType graphicType() const { return type_; }
  ReportGraphicDataList& graphicData() { return points_; }
  const ReportGraphicDataList& graphicData() const { return points_; }

  /// Both give `StatusIllegalParameter`, and change nothing, for an invalid argument.
  StatusCondition assignGraphicType(ReportGraphicType type);
  StatusCondition assignValue(const ReportSpatialCoords& other);
  StatusCondition copyValueTo(ReportSpatialCoords& target) const;

  /// An unknown type or a wrong number of points only draws a warning.
  virtual StatusCondition readDataset(const DcmItem& dataset, ConsoleStreams* log);
  virtual StatusCondition writeDataset(DcmItem& dataset, ConsoleStreams* log) const;

  virtual StatusCondition printText(std::ostream& stream, uint32_t flags) const;
  /// The XML form holds the points; the type is an attribute of the content item.
  virtual StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor);
  virtual StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                                    ConsoleStreams* log) const;
  virtual StatusCondition exportHtml(std::ostream& page, std::ostream& annex, uint32_t& annexNumber,
                                     uint32_t flags, ConsoleStreams* log) const;

 private:
  bool checkCoordinates(ConsoleStreams* log) const;

  ReportGraphicType type_ = ReportGraphicType::invalid;
  ReportGraphicDataList points_;
};

}  // namespace zolpren
