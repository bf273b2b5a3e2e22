/*
 * Turns the graphic type or temporal range type of a coordinate item into its term and hands it to
 * writeXmlOfType, which writes it as the attribute type of the item's start tag.
 */
#include "report/nodes/coordinate_nodes.h"

#include "report/types/terms.h"

namespace zolpren {

StatusCondition ReportSpatialCoordNode::exportXml(std::ostream& stream, uint32_t flags,
                                                  ConsoleStreams* log) const {
  return writeXmlOfType(ReportTypes::termOfGraphicType(graphicType()), stream, flags, log);
}

StatusCondition ReportTemporalCoordNode::exportXml(std::ostream& stream, uint32_t flags,
                                                   ConsoleStreams* log) const {
  return writeXmlOfType(ReportTypes::termOfTemporalRangeType(temporalRangeType()), stream, flags,
                        log);
}

}  // namespace zolpren
