/*
 * Handles report items that group others and say whether these stand apart or form running text.
 * The continuity is a term in datasets, printed text and XML; for HTML it becomes a flag for the
 * children. An unknown term leaves the continuity invalid, which checkValidity then refuses. The
 * heading comes from exportHtmlItemValue, with its size taken from the level.
 */
#include "report/nodes/container_node.h"

#include <algorithm>
#include <ostream>

#include "data/dict/tags.h"
#include "report/markup/html_writer.h"
#include "report/types/attributes.h"
#include "report/types/conditions.h"
#include "report/types/messages.h"
#include "report/types/terms.h"

namespace zolpren {

using namespace ReportTypes;

bool ReportContainerNode::checkValidity() const {
  return ReportContentNode::checkValidity() && continuity_ != ReportContinuity::invalid &&
         (relationshipType() != ReportRelationshipType::root || conceptName().checkValidity());
}

// A refused call keeps the former continuity, unlike takeContinuity, which overwrites it.
StatusCondition ReportContainerNode::assignContinuity(ReportContinuity continuity) {
  if (continuity == ReportContinuity::invalid) return StatusIllegalParameter;
  continuity_ = continuity;
  return StatusNormal;
}

StatusCondition ReportContainerNode::takeContinuity(std::string_view term, std::string_view what,
                                                    ConsoleStreams* log) {
  // Stored before the test, so that after an unknown term the node does not keep an earlier
  // continuity that its source never stated.
  continuity_ = continuityOfTerm(term);
  if (continuity_ != ReportContinuity::invalid) return StatusNormal;
  printUnsupportedValueMessage(log, what, term);
  return ReportCondInvalidValue;
}

StatusCondition ReportContainerNode::printText(std::ostream& stream, uint32_t flags) const {
  RETURN_IF_BAD(ReportContentNode::printText(stream, flags));
  stream << '=' << termOfContinuity(continuity_);
  return StatusNormal;
}

StatusCondition ReportContainerNode::readItemValue(const DcmItem& dataset, ConsoleStreams* log) {
  PlainString term;
  RETURN_IF_BAD(fetchAndVerifyValueString(dataset, tag::ContinuityOfContent, term, "1", "1", log,
                                          "CONTAINER content item"));
  return takeContinuity(term, "ContinuityOfContent value", log);
}

StatusCondition ReportContainerNode::writeItemValue(DcmItem& dataset,
                                                    ConsoleStreams* /*log*/) const {
  return putValueString(dataset, tag::ContinuityOfContent, termOfContinuity(continuity_));
}

StatusCondition ReportContainerNode::exportXml(std::ostream& stream, uint32_t flags,
                                               ConsoleStreams* log) const {
  // No callback follows the attribute, since the continuity is all the value a container has.
  return writeXmlItem(stream, flags, log, MarkupAttribute{"flag", termOfContinuity(continuity_)});
}

StatusCondition ReportContainerNode::exportHtml(std::ostream& page, std::ostream& annex,
                                                uint32_t level, uint32_t& annexNumber,
                                                uint32_t flags, ConsoleStreams* log) const {
  // Only the separateParagraphs bit can differ between the two flag words. Every continuity but
  // continuous sets it, the invalid one included. The incoming flags are passed on beside
  // childFlags, so they are not lost.
  const uint32_t childFlags = continuity_ == ReportContinuity::continuous
                                  ? flags & ~report_html::separateParagraphs
                                  : flags | report_html::separateParagraphs;
  return writeHtmlItem(page, annex, level, annexNumber, flags, childFlags, log);
}

StatusCondition ReportContainerNode::exportHtmlItemValue(std::ostream& page,
                                                         std::ostream& /*annex*/, uint32_t level,
                                                         uint32_t& /*annexNumber*/, uint32_t flags,
                                                         ConsoleStreams* log) const {
  // Level 0 gets neither a heading nor the observation time here; it would otherwise ask for an
  // h0, which HTML does not have.
  if (level == 0) return StatusNormal;
  HtmlWriter html(page, flags);
  if (!conceptName().codeMeaning().empty()) {
    constexpr uint32_t kLowestHeading = 6;
    // HTML headings end at h6: level 3 gives h3, and level 9 gives h6.
    const uint32_t heading = std::min(level, kLowestHeading);
    html << "<h" << heading << ">";
    writeHtmlConceptName(page, flags, log);
    html << "</h" << heading << ">\n";
  }
  // Independent of the heading, so a container without a name still shows its time.
  if (!observationDateTime().empty()) {
    writeHtmlObservation(page, flags);
    html << "\n";
  }
  return StatusNormal;
}

}  // namespace zolpren
