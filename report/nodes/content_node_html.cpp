/*
 * Renders a content item and everything below it as HTML. An item writes its value first, inside
 * an anchor if it is a reference target, and then hands its children to HtmlChildren, which picks
 * a place for each: small print, the annex, a paragraph of its own, or running text with a
 * footnote. From there the recursion goes on through exportHtml, or through the value and children
 * steps called separately. The flags carry the layout down the tree, while the annex number is one
 * counter passed by reference through all levels. Footnotes and nested annexes are collected in
 * streams of their own and appended once the text before them is complete.
 */
#include <sstream>
#include <utility>

#include "report/markup/html_writer.h"
#include "report/nodes/content_node.h"
#include "report/types/messages.h"
#include "report/types/readable.h"
#include "report/types/terms.h"

namespace zolpren {

using namespace ReportTypes;

/// Lays out the children of one item. Context items share a paragraph in small print, or move to
/// the annex; the others stand in paragraphs of their own, or flow as text with footnotes.
class ReportContentNode::HtmlChildren {
 public:
  // With the footnote flag the small print counts as open from the start, because
  // writeWithFootnote has already written its opening tags. The first context item then begins
  // with a line break instead of a second paragraph.
  HtmlChildren(std::ostream& page, std::ostream& annex, uint32_t level, uint32_t& annexNumber,
               uint32_t flags, ConsoleStreams* log)
      : page_(page),
        annex_(annex),
        html_(page, flags),
        level_(level),
        annexNumber_(annexNumber),
        flags_(flags),
        log_(log),
        inSmallPrint_(hasFlags(flags, report_html::footnote)) {}

  // Stops at the first child that fails, but still closes the small print so that the tags stay
  // balanced. Footnotes follow the last child, and only if all children succeeded.
  StatusCondition writeAll(const ReportContentNode* child) {
    StatusCondition result;
    PlainString relationship;
    for (; child != nullptr && result.good(); child = child->nextContentSibling()) {
      relationshipHtmlText(child->relationshipType_, relationship, flags_);
      result = relationship.empty() ? writeContent(*child) : writeContext(*child, relationship);
    }
    endSmallPrint();
    return result.good() && footnotes_ ? appendCollectedText(page_, *footnotes_) : result;
  }

 private:
  bool isFlowing() const { return !hasFlags(flags_, report_html::separateParagraphs); }

  // Only running text needs footnotes: there, the children of an item would interrupt the
  // sentence. A container is written in place with its children.
  bool getsFootnote(const ReportContentNode& child) const {
    return isFlowing() && child.childCount() > 0 && child.valueType_ != ReportValueType::container;
  }

  // The flag is set or cleared for each child anew, so that a footnote's own flag does not leak
  // into items further down.
  uint32_t flagsFor(const ReportContentNode& child) const {
    return getsFootnote(child) ? flags_ | report_html::footnote : flags_ & ~report_html::footnote;
  }

  void endSmallPrint() {
    if (std::exchange(inSmallPrint_, false)) html_ << "</small></p>\n";
  }

  StatusCondition writeContext(const ReportContentNode& child, std::string_view relationship) {
    // Consecutive context items share one paragraph: the first opens it, and each later one only
    // adds a line break.
    html_.verbatim(std::exchange(inSmallPrint_, true) ? "<br>\n" : "<p><small>\n");
    html_ << "<u>" << relationship << "</u>: ";
    // Only a childless, compact item fits after the label. Anything else would break the line, so
    // the line gets a link and the item goes to the annex.
    if (hasFlags(flags_, report_html::contextInAnnex) || child.childCount() > 0 ||
        !child.isCompact(flags_)) {
      return writeInAnnex(child);
    }
    if (child.valueType_ != ReportValueType::byReference) {
      if (child.conceptName_.codeMeaning().empty()) {
        html_ << nameOfValueType(child.valueType_);
      } else {
        child.writeHtmlConceptName(page_, flags_, log_);
      }
      html_ << " = ";
    }
    // The name is already on the line, as in "name = value", so valueOnly keeps
    // writeHtmlConceptLine from writing it again.
    return child.exportHtml(page_, annex_, /*level=*/0, annexNumber_,
                            flagsFor(child) | report_html::valueOnly, log_);
  }

  StatusCondition writeInAnnex(const ReportContentNode& child) {
    const std::string_view meaning = child.conceptName_.codeMeaning();
    html_ << (meaning.empty() ? nameOfValueType(child.valueType_) : meaning) << " ";
    writeHtmlAnnexLink(page_, annex_, {}, annexNumber_);
    // The annex serves as the page of this child, so annexes that the child itself needs must wait
    // in another stream. If annex 1 calls for annex 2, the text of 1 is finished before 2 is
    // appended; writing both to one stream would put 2 in the middle of 1.
    std::ostringstream laterAnnexes;
    RETURN_IF_BAD(child.exportHtml(annex_, laterAnnexes, /*level=*/0, annexNumber_,
                                   flagsFor(child) | report_html::insideAnnex, log_));
    return appendCollectedText(annex_, laterAnnexes);
  }

  StatusCondition writeContent(const ReportContentNode& child) {
    // Running content must not end up inside the small paragraph of the context items before it.
    endSmallPrint();
    if (getsFootnote(child)) return writeWithFootnote(child);
    if (!isFlowing()) html_ << "<p>\n";
    StatusCondition result =
        child.exportHtml(page_, annex_, level_ + 1, annexNumber_, flagsFor(child), log_);
    if (!isFlowing()) html_ << "</p>\n";
    return result;
  }

  // Does not call exportHtml, because the value belongs in the running text and the children in
  // the footnote, which are two different streams.
  StatusCondition writeWithFootnote(const ReportContentNode& child) {
    const uint32_t flags = flagsFor(child);
    RETURN_IF_BAD(
        child.writeHtmlAnchoredValue(page_, annex_, /*level=*/0, annexNumber_, flags, log_));
    if (!footnotes_) footnotes_ = std::make_unique<std::ostringstream>();
    // The tags opened here are closed by the HtmlChildren object that writes the child's children.
    // It is sure to be created, since getsFootnote demands at least one child.
    HtmlWriter(*footnotes_) << "<p><small>\n";
    // Numbers start at 1 in each HtmlChildren object, so one page can have several footnotes 1;
    // the node ID is passed along with the number.
    writeHtmlFootnoteLink(page_, *footnotes_, footnoteNumber_, child.nodeId());
    return child.writeHtmlChildren(*footnotes_, annex_, /*level=*/0, annexNumber_, flags, log_);
  }

  std::ostream& page_;
  std::ostream& annex_;
  HtmlWriter html_;
  uint32_t level_;
  uint32_t& annexNumber_;
  uint32_t flags_;
  ConsoleStreams* log_;
  bool inSmallPrint_;
  std::unique_ptr<std::ostringstream> footnotes_;
  uint32_t footnoteNumber_ = 1;
};

const PlainString& ReportContentNode::relationshipHtmlText(ReportRelationshipType type,
                                                           PlainString& text, uint32_t flags) {
  using enum ReportRelationshipType;
  switch (type) {
    // An empty text makes writeAll treat the child as running content. Inside a footnote,
    // contained items get a label instead and are listed like context items.
    case contains: return text = hasFlags(flags, report_html::footnote) ? "Contains" : "";
    case hasObsContext: return text = "Observation Context";
    case hasAcqContext: return text = "Acquisition Context";
    case hasConceptMod: return text = "Concept Modifier";
    case hasProperties: return text = "Properties";
    case inferredFrom: return text = "Inferred from";
    case selectedFrom: return text = "Selected from";
    default: return text = "";
  }
}

// By default the children stand in paragraphs of their own, whatever layout the item itself was
// given.
StatusCondition ReportContentNode::exportHtml(std::ostream& page, std::ostream& annex,
                                              uint32_t level, uint32_t& annexNumber, uint32_t flags,
                                              ConsoleStreams* log) const {
  return writeHtmlItem(page, annex, level, annexNumber, flags,
                       flags | report_html::separateParagraphs, log);
}

StatusCondition ReportContentNode::writeHtmlItem(std::ostream& page, std::ostream& annex,
                                                 uint32_t level, uint32_t& annexNumber,
                                                 uint32_t flags, uint32_t childFlags,
                                                 ConsoleStreams* log) const {
  // An invalid item is reported but still rendered. Only a failure to write the value ends the
  // export, and then the children are left out.
  if (!checkValidity()) printInvalidItemMessage(log, "Rendering", valueType_);
  const StatusCondition value = writeHtmlAnchoredValue(page, annex, level, annexNumber, flags, log);
  printItemErrorMessage(log, "Rendering", value, valueType_);
  RETURN_IF_BAD(value);
  return writeHtmlChildren(page, annex, level, annexNumber, childFlags, log);
}

StatusCondition ReportContentNode::writeHtmlAnchoredValue(std::ostream& page, std::ostream& annex,
                                                          uint32_t level, uint32_t& annexNumber,
                                                          uint32_t flags,
                                                          ConsoleStreams* log) const {
  HtmlWriter html(page);
  if (referenceTarget_) html << "<a name=\"content_item_" << nodeId() << "\">\n";
  StatusCondition result = exportHtmlItemValue(page, annex, level, annexNumber, flags, log);
  // Closed even when the value failed, so that the anchor does not run on over what follows.
  if (referenceTarget_) html << "</a>\n";
  return result;
}

StatusCondition ReportContentNode::writeHtmlChildren(std::ostream& page, std::ostream& annex,
                                                     uint32_t level, uint32_t& annexNumber,
                                                     uint32_t flags, ConsoleStreams* log) const {
  if (childCount() == 0) return StatusNormal;
  return HtmlChildren(page, annex, level, annexNumber, flags, log).writeAll(firstContentChild());
}

void ReportContentNode::writeHtmlConceptName(std::ostream& page, uint32_t flags,
                                             ConsoleStreams* log) const {
  // An invalid name is written without its full code, even if the codes were asked for. A failure
  // here does not fail the item.
  const bool fullCode =
      hasFlags(flags, report_html::conceptNameCodes) && conceptName_.checkValidity();
  conceptName_.exportHtml(page, flags, log, fullCode).ignore();
}

void ReportContentNode::writeHtmlObservation(std::ostream& page, uint32_t flags) const {
  PlainString dateTime;
  HtmlWriter(page, flags) << "<small>(observed: "
                          << readableDateTime(observationDateTime_, dateTime) << ")</small>";
}

StatusCondition ReportContentNode::writeHtmlConceptLine(std::ostream& page, uint32_t flags,
                                                        ConsoleStreams* log) const {
  // In running text, or where the caller has written the name, no line is due.
  if (!hasFlags(flags, report_html::separateParagraphs) ||
      hasFlags(flags, report_html::valueOnly)) {
    return StatusNormal;
  }
  HtmlWriter html(page, flags);
  const bool hasName = !conceptName_.codeMeaning().empty();
  // A nameless item has no heading on the page, but in the annex the name of its value type stands
  // in. With a name and a time the line reads "name: (observed: time)"; with neither, not even the
  // line break is written.
  const bool hasHeading = hasName || hasFlags(flags, report_html::insideAnnex);
  if (hasName) {
    html << "<b>";
    writeHtmlConceptName(page, flags, log);
    html << ":</b>";
  } else if (hasHeading) {
    html << "<b>" << nameOfValueType(valueType_) << ":</b>";
  }
  if (!observationDateTime_.empty()) {
    if (hasHeading) html << " ";
    writeHtmlObservation(page, flags);
  }
  if (hasHeading || !observationDateTime_.empty()) html << "<br>\n";
  return StatusNormal;
}

}  // namespace zolpren
