/*
 * Keeps a link from one report item to another as a node ID and a dotted position. Reading turns
 * the dataset's list of numbers into the position and writing turns it back, while XML and HTML
 * output use the ID. Reading leaves the ID at 0 and the target marked as not found, so
 * assignTarget must supply the target before checkValidity can succeed.
 */
#include "report/nodes/by_reference_node.h"

#include <ostream>

#include "data/dict/tags.h"
#include "data/values/elements.h"
#include "report/markup/html_writer.h"
#include "report/types/attributes.h"
#include "report/types/conditions.h"
#include "report/types/terms.h"
#include "report/types/text.h"
#include "support/text/characters.h"

namespace zolpren {

using namespace ReportTypes;

void ReportByReferenceNode::reset() {
  ReportContentNode::reset();
  assignTarget(0, {}, /*exists=*/false);
}

// The concept name has to be blank here, which matches assignConceptName refusing to set one.
bool ReportByReferenceNode::checkValidity() const {
  return ReportContentNode::checkValidity() && conceptName().isBlank() && targetExists_;
}

// Sets the three fields together, but does not check that the ID and the position mean the same
// node.
void ReportByReferenceNode::assignTarget(ReportNodeId id, PlainString position, bool exists) {
  targetId_ = id;
  targetPosition_ = std::move(position);
  targetExists_ = exists;
}

StatusCondition ReportByReferenceNode::assignConceptName(const ReportCodedEntry& /*name*/) {
  return DcmCondIllegalCall;
}

StatusCondition ReportByReferenceNode::assignObservationDateTime(std::string_view /*dateTime*/) {
  return DcmCondIllegalCall;
}

StatusCondition ReportByReferenceNode::assignTemplateIdentification(std::string_view /*identifier*/,
                                                                    std::string_view /*resource*/) {
  return DcmCondIllegalCall;
}

StatusCondition ReportByReferenceNode::printText(std::ostream& stream, uint32_t /*flags*/) const {
  stream << nameOfRelationshipType(relationshipType()) << ' ' << targetPosition_;
  return StatusNormal;
}

StatusCondition ReportByReferenceNode::readItemValue(const DcmItem& dataset, ConsoleStreams* log) {
  // The old target has to go first, because the loop below appends to targetPosition_. After a
  // failed read the node therefore has no target instead of a stale one.
  assignTarget(0, {}, /*exists=*/false);
  DcmULongElement identifier(tag::ReferencedContentItemIdentifier);
  RETURN_IF_BAD(fetchAndVerifyElement(dataset, identifier, "1-n", "1C", log));
  std::span<const uint32_t> components;
  RETURN_IF_BAD(identifier.getArrayU32(components));
  for (const uint32_t component : components) {
    // The dot goes before each component but the first: 1, 2 and 3 become 1.2.3.
    if (!targetPosition_.empty()) targetPosition_ += '.';
    targetPosition_ += numberToText(component);
  }
  return StatusNormal;
}

StatusCondition ReportByReferenceNode::writeItemValue(DcmItem& dataset,
                                                      ConsoleStreams* /*log*/) const {
  // Tested before anything is built, so a malformed position leaves the dataset untouched. 1.2.3
  // gives the components 1, 2 and 3.
  if (!isDottedNumber(targetPosition_)) return ReportCondInvalidValue;
  std::vector<uint32_t> components;
  for (const std::string_view component : splitText(targetPosition_, '.')) {
    components.push_back(textToNumber(component));
  }
  auto identifier = std::make_unique<DcmULongElement>(tag::ReferencedContentItemIdentifier);
  StatusCondition result = identifier->setArrayU32(components);
  return insertElement(result, dataset, std::move(identifier));
}

StatusCondition ReportByReferenceNode::exportXml(std::ostream& stream, uint32_t flags,
                                                 ConsoleStreams* log) const {
  return writeXmlItem(stream, flags, log, MarkupAttribute{"ref", numberToText(targetId_)});
}

StatusCondition ReportByReferenceNode::exportHtmlItemValue(
    std::ostream& page, std::ostream& /*annex*/, uint32_t /*level*/, uint32_t& /*annexNumber*/,
    uint32_t /*flags*/, ConsoleStreams* /*log*/) const {
  // The link needs an anchor of the same name in the page: for ID 7 that is content_item_7.
  HtmlWriter(page) << "Content Item <a href=\"#content_item_" << targetId_
                   << "\">by-reference</a>\n";
  return StatusNormal;
}

}  // namespace zolpren
