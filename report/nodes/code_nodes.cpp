/*
 * Connects CODE and NUM items with the values they hold. A node gets its place in the tree from
 * ReportContentNode and its value from ReportCodedEntry or ReportNumericValue, and the overrides
 * join the two. Both sides have methods of the same name, such as hasExtendedCharacters, so the
 * calls name the base they mean.
 */
#include "report/nodes/code_nodes.h"

#include "data/dict/tags.h"
#include "report/markup/html_writer.h"

namespace zolpren {

using namespace ReportTypes;

// ReportContentNode leaves the concept name out of its own check, so it is tested here.
bool ReportCodeNode::checkValidity() const {
  return ReportValueNode::checkValidity() && conceptName().checkValidity();
}

bool ReportCodeNode::hasExtendedCharacters() const {
  return ReportContentNode::hasExtendedCharacters() || ReportCodedEntry::hasExtendedCharacters();
}

StatusCondition ReportCodeNode::printText(std::ostream& stream, uint32_t flags) const {
  RETURN_IF_BAD(ReportContentNode::printText(stream, flags));
  // The equals sign is sent while the argument is evaluated, so it stands between the node's text
  // and the code.
  ReportCodedEntry::printText(stream << '=', /*printCodeValue=*/true, /*printInvalid=*/true);
  return StatusNormal;
}

StatusCondition ReportCodeNode::readItemValue(const DcmItem& dataset, ConsoleStreams* log) {
  return readSequence(dataset, tag::ConceptCodeSequence, "1", log);
}

StatusCondition ReportCodeNode::writeItemValue(DcmItem& dataset, ConsoleStreams* log) const {
  return writeSequence(dataset, tag::ConceptCodeSequence, log);
}

StatusCondition ReportCodeNode::exportXml(std::ostream& stream, uint32_t flags,
                                          ConsoleStreams* log) const {
  // The nullopt stands for no extra attribute. The callback holds references to the parameters, so
  // it must run before this call returns.
  return writeXmlItem(stream, flags, log, std::nullopt, [&] {
    if (hasFlags(flags, report_xml::codesAsAttributes)) {
      writeXmlCode(stream, "value", flags);
    } else {
      ReportCodedEntry::exportXml(stream, flags, log).ignore();
    }
  });
}

StatusCondition ReportCodeNode::exportHtmlItemValue(std::ostream& page, std::ostream& /*annex*/,
                                                    uint32_t /*level*/, uint32_t& /*annexNumber*/,
                                                    uint32_t flags, ConsoleStreams* log) const {
  StatusCondition result = writeHtmlConceptLine(page, flags, log);
  // Either flag is enough for the full form, which is not underlined; with neither, the shorter
  // form is underlined.
  const bool fullCode =
      hasFlags(flags, report_html::inlineCodes) || hasFlags(flags, report_html::separateParagraphs);
  HtmlWriter html(page);
  // html and exportHtml write to the same page, so the code must be written from within the
  // callback to end up inside the underlining.
  html.underlinedIf(!fullCode,
                    [&] { result = ReportCodedEntry::exportHtml(page, flags, log, fullCode); });
  html << "\n";
  return result;
}

bool ReportNumNode::checkValidity() const {
  return ReportValueNode::checkValidity() && conceptName().checkValidity();
}

bool ReportNumNode::hasExtendedCharacters() const {
  return ReportContentNode::hasExtendedCharacters() || ReportNumericValue::hasExtendedCharacters();
}

StatusCondition ReportNumNode::readItemValue(const DcmItem& dataset, ConsoleStreams* log) {
  return readMeasurementSequence(dataset, log);
}

StatusCondition ReportNumNode::writeItemValue(DcmItem& dataset, ConsoleStreams* log) const {
  return writeMeasurementSequence(dataset, log);
}

StatusCondition ReportNumNode::exportXml(std::ostream& stream, uint32_t flags,
                                         ConsoleStreams* log) const {
  return writeXmlItem(stream, flags, log, std::nullopt,
                      [&] { ReportNumericValue::exportXml(stream, flags, log).ignore(); });
}

}  // namespace zolpren
