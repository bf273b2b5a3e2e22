// How content items are read from their XML form.

#include "report/nodes/by_reference_node.h"
#include "report/nodes/code_nodes.h"
#include "report/nodes/container_node.h"
#include "report/nodes/coordinate_nodes.h"
#include "report/nodes/string_nodes.h"
#include "report/types/conditions.h"
#include "report/types/flags.h"
#include "report/types/messages.h"
#include "report/types/readable.h"
#include "report/types/terms.h"
#include "report/types/text.h"
#include "report/xmlread/xml_document.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

constexpr std::string_view kFaultyTemplate =
    "Content item has invalid/incomplete template identification";

PlainString requiredAttribute(const ReportXmlDocument& document, ReportXmlCursor cursor,
                              std::string_view name) {
  PlainString value;
  document.attributeString(cursor, value, name);
  return value;
}

}  // namespace

// The attribute tid marks the attribute form; without it, resource and id are read from child
// elements. assignTemplateIdentification takes the identifier first and the resource second.
StatusCondition ReportContentNode::importXmlTemplate(const ReportXmlDocument& document,
                                                     ReportXmlCursor cursor) {
  if (!document.hasAttribute(cursor, "tid")) {
    const PlainString resource = document.childText(cursor, "resource", /*required=*/true);
    return assignTemplateIdentification(document.childText(cursor, "id", /*required=*/true),
                                        resource);
  }
  const PlainString resource = requiredAttribute(document, cursor, "resource");
  return assignTemplateIdentification(requiredAttribute(document, cursor, "tid"), resource);
}

// Faults found here cause at most a warning, so importXml goes on to the value regardless.
void ReportContentNode::importXmlAttributes(const ReportXmlDocument& document,
                                            ReportXmlCursor cursor, uint32_t flags) {
  PlainString id;
  // Keeps the document's own number, the one that the attribute ref of a by-reference item uses,
  // apart from nodeId(). With id 7 on node 5, importedId_ becomes 7 and a warning is logged;
  // without an id there is no warning.
  importedId_ = textToNumber(
      document.attributeString(cursor, id, "id", /*encode=*/false, /*required=*/false));
  if (!id.empty() && importedId_ != nodeId()) {
    printWarningMessage(
        document.log(),
        concat("XML attribute 'id' (", id, ") deviates from current node number (", nodeId(), ')'));
  }
  const auto child = [&](std::string_view name) {
    return document.namedChildNode(cursor.childNode(), name, /*required=*/false);
  };
  // In the enclosing form the template element is the item's parent, not its child, so the loop in
  // importXml reads it instead.
  if (!hasFlags(flags, report_xml::templateEnclosesItem)) {
    const ReportXmlCursor identification = child("template");
    if (identification.isValid() && importXmlTemplate(document, identification).bad()) {
      printWarningMessage(document.log(), kFaultyTemplate);
    }
  }
  conceptName_.importXml(document, child("concept")).ignore();
  observationDateTime_ = dateTimeFromXml(document.childText(child("observation"), "datetime"));
}

// Reads the common attributes, then the value, then the children depth first. A bad status from a
// value or a child ends the whole import through the recursion; children added before that stay in
// the tree.
StatusCondition ReportContentNode::importXml(const ReportXmlDocument& document,
                                             ReportXmlCursor cursor,
                                             ReportDocumentType documentType, uint32_t flags) {
  if (!cursor.isValid()) return ReportCondCorruptedXMLStructure;
  importXmlAttributes(document, cursor, flags);
  RETURN_IF_BAD(importXmlItemValue(document, cursor));

  ReportContentNode* child = nullptr;
  for (ReportXmlCursor element = cursor.childNode(); element.isValid(); element.gotoNext()) {
    const bool isEnclosed = hasFlags(flags, report_xml::templateEnclosesItem) &&
                            document.matchesNode(element, "template");
    // Steps through a wrapper to the item inside it; element still points to the wrapper, whose
    // identification is needed below.
    const ReportXmlCursor item = isEnclosed ? element.childNode() : element;
    const ReportValueType type = document.valueTypeOfNode(item);
    // The loop also meets elements that are not items, such as concept and value, and passes over
    // them.
    if (type == ReportValueType::invalid) continue;

    const ReportRelationshipType relationship = document.relationshipTypeOfNode(item);
    // appendChild must set child to the new node, since the lines below work on it. A refusal is
    // logged and ends the import.
    if (StatusCondition added = appendChild(child, relationship, type, nullptr); added.bad()) {
      printCannotAdd(relationship, type, documentType, document.log());
      return added;
    }
    // The wrapper's identification goes to the item it encloses. By-reference items are left
    // without one, and a faulty one costs only a warning.
    if (isEnclosed && type != ReportValueType::byReference &&
        child->importXmlTemplate(document, element).bad()) {
      printWarningMessage(document.log(), kFaultyTemplate);
    }
    RETURN_IF_BAD(child->importXml(document, item, documentType, flags));
  }
  return StatusNormal;
}

// Dates and times are converted from their XML form before they are assigned, names are put
// together from child elements, and the remaining types leave the reading to ReportStringValue.
StatusCondition ReportStringNode::importXmlItemValue(const ReportXmlDocument& document,
                                                     ReportXmlCursor cursor) {
  const ReportXmlCursor element = document.namedChildNode(cursor.childNode(), "value");
  // A failure to assign becomes ReportCondInvalidValue, whatever status assignValue gave.
  const auto assignConverted = [&](PlainString (*convert)(std::string_view)) -> StatusCondition {
    PlainString text;
    if (assignValue(convert(document.contentString(element, text))).bad()) {
      return ReportCondInvalidValue;
    }
    return StatusNormal;
  };
  switch (valueType()) {
    case ReportValueType::dateTime: return assignConverted(dateTimeFromXml);
    case ReportValueType::date: return assignConverted(dateFromXml);
    case ReportValueType::time: return assignConverted(timeFromXml);
    case ReportValueType::personName:
      // A name is held in child elements, so a value element without children is refused before
      // personName reads it.
      if (!element.childNode().isValid()) return ReportCondCorruptedXMLStructure;
      return assignValue(document.personName(element));
    default: return ReportStringValue::importXml(document, element, isText());
  }
}

StatusCondition ReportCodeNode::importXmlItemValue(const ReportXmlDocument& document,
                                                   ReportXmlCursor cursor) {
  const ReportXmlCursor element = document.namedChildNode(cursor.childNode(), "value");
  if (!element.isValid()) return ReportCondCorruptedXMLStructure;
  // In the attribute form the value element carries codValue and is read itself; otherwise the
  // entry is read from the item. The value element must exist in both cases.
  return ReportCodedEntry::importXml(document,
                                     document.hasAttribute(element, "codValue") ? element : cursor);
}

StatusCondition ReportNumNode::importXmlItemValue(const ReportXmlDocument& document,
                                                  ReportXmlCursor cursor) {
  return ReportNumericValue::importXml(document, cursor);
}

// The type comes first: an unsupported term is logged and returned as a failure before the
// coordinates are read.
StatusCondition ReportSpatialCoordNode::importXmlItemValue(const ReportXmlDocument& document,
                                                           ReportXmlCursor cursor) {
  const PlainString term = requiredAttribute(document, cursor, "type");
  if (StatusCondition assigned = assignGraphicType(graphicTypeOfTerm(term)); assigned.bad()) {
    printUnsupportedValueMessage(document.log(), "SCOORD type", term);
    return assigned;
  }
  return ReportSpatialCoords::importXml(document, cursor);
}

StatusCondition ReportTemporalCoordNode::importXmlItemValue(const ReportXmlDocument& document,
                                                            ReportXmlCursor cursor) {
  const PlainString term = requiredAttribute(document, cursor, "type");
  // As with spatial coordinates, the range type must be accepted before the values are read.
  if (StatusCondition assigned = assignTemporalRangeType(temporalRangeTypeOfTerm(term));
      assigned.bad()) {
    printUnsupportedValueMessage(document.log(), "TCOORD type", term);
    return assigned;
  }
  return ReportTemporalCoords::importXml(document, cursor);
}

// Only the attribute flag is read as the value. A bad result from takeContinuity keeps importXml
// from reaching the container's children.
StatusCondition ReportContainerNode::importXmlItemValue(const ReportXmlDocument& document,
                                                        ReportXmlCursor cursor) {
  return takeContinuity(requiredAttribute(document, cursor, "flag"), "CONTAINER flag",
                        document.log());
}

StatusCondition ReportByReferenceNode::importXmlItemValue(const ReportXmlDocument& document,
                                                          ReportXmlCursor cursor) {
  const PlainString target = requiredAttribute(document, cursor, "ref");
  // An empty reference is refused before targetId_ is changed.
  if (target.empty()) return ReportCondInvalidValue;
  // This is the writer's ID of the target, until the tree has been read whole.
  targetId_ = textToNumber(target);
  return StatusNormal;
}

}  // namespace zolpren
