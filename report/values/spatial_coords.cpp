/*
 * Stores a figure as a graphic type and a list of points, and reads, writes and prints it. One
 * private check decides whether type and points fit together, and it serves two purposes.
 * checkValidity() and assignValue() use its answer and pass no log, while dataset reading and
 * writing pass the log for its warnings and ignore the answer. A figure that does not fit is thus
 * refused on assignment but can still be read and written.
 */
#include "report/values/spatial_coords.h"

#include <ostream>

#include "data/dict/tags.h"
#include "report/markup/html_writer.h"
#include "report/markup/xml_writer.h"
#include "report/types/attributes.h"
#include "report/types/messages.h"
#include "report/types/terms.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

/// Surplus points draw a warning; only missing ones spoil the figure.
bool checkPointCount(size_t count, size_t expected, std::string_view inWords, ConsoleStreams* log) {
  // For a circle, which expects two points, three give "too many" and true, while one gives "too
  // few" and false.
  if (count != expected) {
    printWarningMessage(log, concat("GraphicData has too ", count < expected ? "few" : "many",
                                    " entries, ", inWords, " expected"));
  }
  return count >= expected;
}

}  // namespace

// Stops at the first problem, so a figure without a valid type gets no message about its points.
bool ReportSpatialCoords::checkCoordinates(ConsoleStreams* log) const {
  if (type_ == ReportGraphicType::invalid) {
    printWarningMessage(log, "Invalid GraphicType for SCOORD content item");
    return false;
  }
  if (points_.isEmpty()) {
    printWarningMessage(log, "No GraphicData for SCOORD content item");
    return false;
  }
  switch (type_) {
    // The list is known not to be empty by now, so for a point only surplus entries can draw a
    // warning.
    case ReportGraphicType::point:
      return checkPointCount(points_.count(), 1, "only a single entry", log);
    case ReportGraphicType::multipoint:
    // No count is demanded beyond the test above, so even a polyline with a single point is valid.
    case ReportGraphicType::polyline: return true;
    case ReportGraphicType::circle:
      return checkPointCount(points_.count(), 2, "exactly two entries", log);
    case ReportGraphicType::ellipse:
      return checkPointCount(points_.count(), 4, "exactly four entries", log);
    // Any other type value makes the figure invalid, without a message.
    default: return false;
  }
}

bool ReportSpatialCoords::isCompact(uint32_t htmlFlags) const {
  return points_.isEmpty() || !hasFlags(htmlFlags, report_html::fullData);
}

// The points are neither checked nor changed. Turning a valid circle with two points into an
// ellipse, which needs four, makes the figure invalid until points are added.
StatusCondition ReportSpatialCoords::assignGraphicType(ReportGraphicType type) {
  if (type == ReportGraphicType::invalid) return StatusIllegalParameter;
  type_ = type;
  return StatusNormal;
}

// A default figure has no type and no points, so it is refused as a source; reset() is the way to
// clear a figure.
StatusCondition ReportSpatialCoords::assignValue(const ReportSpatialCoords& other) {
  return other.checkCoordinates(nullptr) ? other.copyValueTo(*this) : StatusIllegalParameter;
}

StatusCondition ReportSpatialCoords::copyValueTo(ReportSpatialCoords& target) const {
  target = *this;
  return StatusNormal;
}

StatusCondition ReportSpatialCoords::readDataset(const DcmItem& dataset, ConsoleStreams* log) {
  PlainString term;
  RETURN_IF_BAD(fetchAndVerifyValueString(dataset, tag::GraphicType, term, "1", "1", log,
                                          "SCOORD content item"));
  type_ = graphicTypeOfTerm(term);
  // The unknown term itself is not kept: the type becomes invalid, and reading goes on with the
  // points.
  if (type_ == ReportGraphicType::invalid) printUnsupportedValueMessage(log, "GraphicType", term);
  StatusCondition result = points_.readAttribute(dataset, log);
  // Must follow both reads, since it compares the type with the number of points. Its answer is
  // dropped, and the status tells only how reading the points went.
  checkCoordinates(log);
  return result;
}

StatusCondition ReportSpatialCoords::writeDataset(DcmItem& dataset, ConsoleStreams* log) const {
  StatusCondition result = putValueString(dataset, tag::GraphicType, termOfGraphicType(type_));
  // The points are written only after the type was stored, and an empty list leaves the attribute
  // out.
  if (result.good() && !points_.isEmpty()) result = points_.writeAttribute(dataset, log);
  // Runs even after a failed write and only adds warnings; the returned status stays that of the
  // writing.
  checkCoordinates(log);
  return result;
}

StatusCondition ReportSpatialCoords::printText(std::ostream& stream, uint32_t flags) const {
  stream << '(' << termOfGraphicType(type_);
  // Without points the comma goes too, so only the type stands between the parentheses.
  if (!points_.isEmpty()) stream << ',' << points_.toText(flags);
  stream << ')';
  return StatusNormal;
}

StatusCondition ReportSpatialCoords::exportXml(std::ostream& stream, uint32_t flags,
                                               ConsoleStreams* /*log*/) const {
  XmlWriter(stream, flags).textElement("data", points_.toText());
  return StatusNormal;
}

StatusCondition ReportSpatialCoords::exportHtml(std::ostream& page, std::ostream& annex,
                                                uint32_t& annexNumber, uint32_t flags,
                                                ConsoleStreams* /*log*/) const {
  HtmlWriter(page) << nameOfGraphicType(type_);
  // The page itself names only the type; the coordinates follow when there are some and the flags
  // ask for full data.
  if (!isCompact(flags)) {
    writeHtmlDetails(page, annex, annexNumber, flags, "Graphic Data", points_.toText());
  }
  return StatusNormal;
}

}  // namespace zolpren
