/*
 * Keeps a time range type together with three lists of points in time, and moves them between
 * datasets, plain text, XML and HTML. Output goes through one choice of list: `listing` makes it
 * for the text forms and `writeList` for datasets, and both must test the lists in the same order.
 * `checkCoordinates` is the common judge of validity, used for reading, for assignment and, just
 * for its warnings, after writing.
 */
#include "report/values/temporal_coords.h"

#include <ostream>

#include "data/dict/tags.h"
#include "report/markup/html_writer.h"
#include "report/markup/xml_writer.h"
#include "report/types/attributes.h"
#include "report/types/conditions.h"
#include "report/types/messages.h"
#include "report/types/terms.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

ReportTemporalCoords::Listing ReportTemporalCoords::listing(uint32_t printFlags) const {
  if (!positions_.isEmpty()) {
    return {"SAMPLE POSITION", "Reference Sample Positions", positions_.toText(printFlags)};
  }
  if (!offsets_.isEmpty()) {
    return {"TIME OFFSET", "Referenced Time Offsets", offsets_.toText(printFlags)};
  }
  // Also reached when all three lists are empty; the values are then an empty text, so callers
  // that care ask `hasValues` first.
  return {"DATETIME", "Referenced Datetime", dateTimes_.toText(printFlags)};
}

bool ReportTemporalCoords::hasValues() const {
  return !positions_.isEmpty() || !offsets_.isEmpty() || !dateTimes_.isEmpty();
}

// Fails for an invalid range type or when all lists are empty. More than one filled list only
// causes a warning, because the output forms can still pick the first. An invalid type does not
// end the check early, so one call can report both problems.
bool ReportTemporalCoords::checkCoordinates(ConsoleStreams* log) const {
  const bool hasType = type_ != ReportTemporalRangeType::invalid;
  if (!hasType) printWarningMessage(log, "Invalid TemporalRangeType for TCOORD content item");
  if (!hasValues()) {
    printWarningMessage(
        log, "ReferencedSamplePositions/TimeOffsets/Datetime empty in TCOORD content item");
    return false;
  }
  // Each name comes with a slash before it.
  PlainString filled;
  if (!positions_.isEmpty()) filled += "/SamplePositions";
  if (!offsets_.isEmpty()) filled += "/TimeOffsets";
  if (!dateTimes_.isEmpty()) filled += "/Datetime";
  // The slashes count the filled lists. Sample positions and datetimes together give
  // "/SamplePositions/Datetime", which has two slashes; `substr(1)` drops the first, and the
  // message begins "ReferencedSamplePositions/Datetime present".
  if (std::ranges::count(filled, '/') > 1) {
    printWarningMessage(log,
                        concat("Referenced", filled.substr(1), " present in TCOORD content item"));
  }
  return hasType;
}

bool ReportTemporalCoords::isCompact(uint32_t htmlFlags) const {
  return !hasValues() || !hasFlags(htmlFlags, report_html::fullData);
}

StatusCondition ReportTemporalCoords::assignTemporalRangeType(ReportTemporalRangeType type) {
  if (type == ReportTemporalRangeType::invalid) return StatusIllegalParameter;
  type_ = type;
  return StatusNormal;
}

StatusCondition ReportTemporalCoords::assignValue(const ReportTemporalCoords& other) {
  // The check runs on the source before anything is copied, which is what leaves this object
  // unchanged on failure. The null log is the same one `checkValidity` passes.
  return other.checkCoordinates(nullptr) ? other.copyValueTo(*this) : StatusIllegalParameter;
}

StatusCondition ReportTemporalCoords::copyValueTo(ReportTemporalCoords& target) const {
  target = *this;
  return StatusNormal;
}

StatusCondition ReportTemporalCoords::readDataset(const DcmItem& dataset, ConsoleStreams* log) {
  PlainString term;
  RETURN_IF_BAD(fetchAndVerifyValueString(dataset, tag::TemporalRangeType, term, "1", "1", log,
                                          "TCOORD content item"));
  type_ = temporalRangeTypeOfTerm(term);
  // An unknown term does not stop the reading here. The lists are still read, and
  // `checkCoordinates` then fails because of the invalid type.
  if (type_ == ReportTemporalRangeType::invalid) {
    printUnsupportedValueMessage(log, "TemporalRangeType", term);
  }
  // A single list is enough, so a failed read of one must not end the whole. The statuses are
  // dropped, and `checkCoordinates` decides from what the lists hold afterwards.
  positions_.readAttribute(dataset, log).ignore();
  offsets_.readAttribute(dataset, log).ignore();
  dateTimes_.readAttribute(dataset, log).ignore();
  if (!checkCoordinates(log)) return ReportCondInvalidValue;
  return StatusNormal;
}

StatusCondition ReportTemporalCoords::writeList(DcmItem& dataset, ConsoleStreams* log) const {
  if (!positions_.isEmpty()) return positions_.writeAttribute(dataset, log);
  if (!offsets_.isEmpty()) return offsets_.writeAttribute(dataset, log);
  if (!dateTimes_.isEmpty()) return dateTimes_.writeAttribute(dataset, log);
  return StatusNormal;
}

StatusCondition ReportTemporalCoords::writeDataset(DcmItem& dataset, ConsoleStreams* log) const {
  StatusCondition result =
      putValueString(dataset, tag::TemporalRangeType, termOfTemporalRangeType(type_));
  if (result.good()) result = writeList(dataset, log);
  // Called for its warnings alone: its answer does not change the result, so incomplete
  // coordinates are written and reported.
  checkCoordinates(log);
  return result;
}

StatusCondition ReportTemporalCoords::printText(std::ostream& stream, uint32_t flags) const {
  stream << '(' << termOfTemporalRangeType(type_) << ',' << listing(flags).values << ')';
  return StatusNormal;
}

StatusCondition ReportTemporalCoords::exportXml(std::ostream& stream, uint32_t flags,
                                                ConsoleStreams* /*log*/) const {
  XmlWriter xml(stream, flags);
  if (xml.wants(hasValues())) {
    // If an element is wanted although no list has values, this gives the type DATETIME with no
    // content.
    const Listing list = listing();
    xml << "<data" << MarkupAttribute{"type", list.xmlType} << ">" << list.values << "</data>\n";
  }
  return StatusNormal;
}

StatusCondition ReportTemporalCoords::exportHtml(std::ostream& page, std::ostream& annex,
                                                 uint32_t& annexNumber, uint32_t flags,
                                                 ConsoleStreams* /*log*/) const {
  HtmlWriter(page) << nameOfTemporalRangeType(type_);
  if (!isCompact(flags)) {
    const Listing list = listing();
    writeHtmlDetails(page, annex, annexNumber, flags, list.htmlHeading, list.values);
  }
  return StatusNormal;
}

}  // namespace zolpren
