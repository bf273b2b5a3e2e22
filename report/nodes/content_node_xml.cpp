/*
 * Writes a content item and its subtree as XML. Through writeXmlItem a derived node gets its start
 * tag, the common part from ReportContentNode::exportXml, its own value and the end tag, in that
 * order. The common part includes the children, each written by its own exportXml, so the
 * recursion covers the subtree. The flags choose between attribute and element forms and must stay
 * the same from start tag to end tag.
 */
#include "report/markup/xml_writer.h"
#include "report/nodes/content_node.h"
#include "report/types/messages.h"
#include "report/types/readable.h"
#include "report/types/terms.h"

namespace zolpren {

using namespace ReportTypes;

// Needs an identification and both flags. exportXml tests the negation, so a template is written
// either around the item or inside it, not twice.
bool ReportContentNode::isEnclosedByTemplate(uint32_t xmlFlags) const {
  return hasTemplate() &&
         hasFlags(xmlFlags, report_xml::templateIdentification | report_xml::templateEnclosesItem);
}

void ReportContentNode::writeXmlItemStart(std::ostream& stream, uint32_t flags,
                                          bool closeTag) const {
  XmlWriter xml(stream, flags);
  if (isEnclosedByTemplate(flags)) {
    xml << "<template" << MarkupAttribute{"resource", mappingResource_}
        << MarkupAttribute{"tid", templateId_} << ">\n";
  }
  if (!hasFlags(flags, report_xml::valueTypeAsAttribute)) {
    xml << "<" << xmlNameOfValueType(valueType_);
  } else if (valueType_ == ReportValueType::byReference) {
    xml << "<item";
  } else {
    xml << "<item" << MarkupAttribute{"valType", termOfValueType(valueType_)};
  }
  // exportXml writes the relationship as an element under the opposite flag test, so it appears
  // once; a root has none to state.
  if (hasFlags(flags, report_xml::relationshipAsAttribute) &&
      relationshipType_ != ReportRelationshipType::root) {
    xml << MarkupAttribute{"relType", termOfRelationshipType(relationshipType_)};
  }
  if (referenceTarget_ || hasFlags(flags, report_xml::allItemIds)) {
    xml << " id=\"" << nodeId() << "\"";
  }
  if (closeTag) xml << ">\n";
}

void ReportContentNode::writeXmlItemEnd(std::ostream& stream, uint32_t flags) const {
  const bool isItem = hasFlags(flags, report_xml::valueTypeAsAttribute);
  XmlWriter xml(stream, flags);
  xml << "</" << (isItem ? "item" : xmlNameOfValueType(valueType_)) << ">\n";
  // The wrapper was opened before the item, so it closes last.
  if (isEnclosedByTemplate(flags)) xml << "</template>\n";
}

void ReportContentNode::writeXmlTemplate(std::ostream& stream, uint32_t flags) const {
  XmlWriter xml(stream, flags);
  // importXmlTemplate tells the two forms apart by the attribute tid.
  if (hasFlags(flags, report_xml::templateAsAttributes)) {
    xml << "<template" << MarkupAttribute{"resource", mappingResource_}
        << MarkupAttribute{"tid", templateId_} << "/>\n";
    return;
  }
  xml << "<template>\n";
  xml.textElement("resource", mappingResource_);
  xml.textElement("id", templateId_);
  xml << "</template>\n";
}

StatusCondition ReportContentNode::exportXml(std::ostream& stream, uint32_t flags,
                                             ConsoleStreams* log) const {
  // An invalid item is reported but still written.
  if (!checkValidity()) printInvalidItemMessage(log, "Writing to XML", valueType_);
  if (hasTemplate() && hasFlags(flags, report_xml::templateIdentification) &&
      !isEnclosedByTemplate(flags)) {
    writeXmlTemplate(stream, flags);
  }
  XmlWriter xml(stream, flags);
  if (relationshipType_ != ReportRelationshipType::root &&
      !hasFlags(flags, report_xml::relationshipAsAttribute)) {
    xml.textElement("relationship", termOfRelationshipType(relationshipType_));
  }
  if (conceptName_.checkValidity()) conceptName_.writeXmlCode(stream, "concept", flags);
  if (!observationDateTime_.empty()) {
    PlainString dateTime;
    xml << "<observation>\n";
    xml.textElement("datetime", xmlDateTime(observationDateTime_, dateTime));
    xml << "</observation>\n";
  }
  for (const auto* child = firstContentChild(); child; child = child->nextContentSibling()) {
    RETURN_IF_BAD(child->exportXml(stream, flags, log));
  }
  return StatusNormal;
}

StatusCondition ReportContentNode::writeXmlItem(std::ostream& stream, uint32_t flags,
                                                ConsoleStreams* log,
                                                std::optional<MarkupAttribute> attribute,
                                                const std::function<void()>& writeValue) const {
  // With an extra attribute the start tag stays open, so that the attribute can be appended before
  // the closing bracket.
  writeXmlItemStart(stream, flags, !attribute);
  if (attribute) XmlWriter(stream, flags) << *attribute << ">\n";
  // The qualified name prevents virtual dispatch, which would lead back to the derived exportXml
  // and recurse without end. The result is held so that the value and the end tag are still
  // written when a child fails.
  StatusCondition result = ReportContentNode::exportXml(stream, flags, log);
  if (writeValue) writeValue();
  writeXmlItemEnd(stream, flags);
  return result;
}

}  // namespace zolpren
