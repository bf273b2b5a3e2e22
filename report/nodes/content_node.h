#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>

#include "data/tree/options.h"
#include "report/markup/markup_writer.h"
#include "report/tree/tree_node.h"
#include "report/types/enumerations.h"
#include "report/values/coded_entry.h"

namespace zolpren {

class DcmNodeStack;
class DcmSequenceOfItems;
class ReportIodChecker;

/// What every content item has, whatever its value type, and the recursion over its children in
/// each form. The derived classes add the value. The children of a content node are content nodes.
class ReportContentNode : public ReportTreeNode {
 public:
  /// How many levels a content tree may have. An item's value nests two more sequences, so whatever
  /// is written can be read back.
  static constexpr uint32_t kMaxDepth = kMaxSequenceNesting - 2;

  ~ReportContentNode() override;

  /// Empties the item; its two types, its ID and its children stay.
  virtual void reset();
  virtual bool checkValidity() const;
  /// Whether the HTML form fits on a line with others.
  virtual bool isCompact(uint32_t htmlFlags) const;
  virtual bool hasExtendedCharacters() const { return conceptName_.hasExtendedCharacters(); }

  ReportRelationshipType relationshipType() const { return relationshipType_; }
  ReportValueType valueType() const { return valueType_; }

  /// A marked item is reported to the caller of `writeDataset`, to be signed.
  bool markFlag() const { return marked_; }
  void assignMarkFlag(bool marked) { marked_ = marked; }
  void dropSignatures();

  /// The target of a reference gets an ID in XML and an anchor in HTML.
  void markReferenceTarget() { referenceTarget_ = true; }
  /// The ID that the item had in the XML it was read from, or 0.
  uint32_t importedId() const { return importedId_; }

  ReportCodedEntry& conceptName() { return conceptName_; }
  const ReportCodedEntry& conceptName() const { return conceptName_; }
  StatusCondition copyConceptName(ReportCodedEntry& target) const;
  /// `StatusIllegalParameter` unless the code is valid or blank.
  virtual StatusCondition assignConceptName(const ReportCodedEntry& name);

  const PlainString& observationDateTime() const { return observationDateTime_; }
  virtual StatusCondition assignObservationDateTime(std::string_view dateTime);

  /// Identifier and mapping resource go together: one without the other is
  /// `ReportCondInvalidValue` when asked for and `StatusIllegalParameter` when assigned.
  StatusCondition templateIdentification(PlainString& identifier, PlainString& resource) const;
  virtual StatusCondition assignTemplateIdentification(std::string_view identifier,
                                                       std::string_view resource);

  /// This item alone, without a line end.
  virtual StatusCondition printText(std::ostream& stream, uint32_t flags) const;

  /// Reads the item as the root, with everything below it. Items read before a failure stay.
  virtual StatusCondition readDataset(const DcmItem& dataset, const ReportIodChecker* checker,
                                      uint32_t flags, ConsoleStreams* log);
  /// Writes the item as the root, with everything below it, and pushes the dataset items of marked
  /// nodes onto `markedItems`. A failure leaves that stack as it was.
  virtual StatusCondition writeDataset(DcmItem& dataset, DcmNodeStack* markedItems,
                                       ConsoleStreams* log) const;

  virtual StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor,
                                    ReportDocumentType documentType, uint32_t flags);
  /// Here only what all items share, children included; the derived classes add tags and value.
  virtual StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                                    ConsoleStreams* log) const;

  /// `level` is that of a container's heading, 0 for none. What is too long for its place goes to
  /// `annex`, under the next `annexNumber`.
  virtual StatusCondition exportHtml(std::ostream& page, std::ostream& annex, uint32_t level,
                                     uint32_t& annexNumber, uint32_t flags,
                                     ConsoleStreams* log) const;

  /// Creates a last child and points `lastChild` at it, if the checker, which may be null, admits
  /// it. References are left for the tree to check. Beyond `kMaxDepth` the result is
  /// `ReportCondInvalidDocumentTree`.
  StatusCondition appendChild(ReportContentNode*& lastChild, ReportRelationshipType relationship,
                              ReportValueType type, const ReportIodChecker* checker);

  /// What introduces a context item in HTML; empty for an item of the running content.
  static const PlainString& relationshipHtmlText(ReportRelationshipType type, PlainString& text,
                                                 uint32_t flags);

 protected:
  ReportContentNode(ReportRelationshipType relationshipType, ReportValueType valueType);

  // The item's value in each form.
  virtual StatusCondition readItemValue(const DcmItem& dataset, ConsoleStreams* log);
  virtual StatusCondition writeItemValue(DcmItem& dataset, ConsoleStreams* log) const;
  virtual StatusCondition importXmlItemValue(const ReportXmlDocument& document,
                                             ReportXmlCursor cursor);
  virtual StatusCondition exportHtmlItemValue(std::ostream& page, std::ostream& annex,
                                              uint32_t level, uint32_t& annexNumber, uint32_t flags,
                                              ConsoleStreams* log) const;

  /// The item's whole element: the start tag, perhaps with one more attribute, what all items
  /// share, and last whatever `writeValue` writes.
  StatusCondition writeXmlItem(std::ostream& stream, uint32_t flags, ConsoleStreams* log,
                               std::optional<MarkupAttribute> attribute,
                               const std::function<void()>& writeValue = {}) const;

  /// `exportHtml` with flags of their own for the children.
  StatusCondition writeHtmlItem(std::ostream& page, std::ostream& annex, uint32_t level,
                                uint32_t& annexNumber, uint32_t flags, uint32_t childFlags,
                                ConsoleStreams* log) const;
  /// The concept name and the time of observation, for an item in a paragraph of its own.
  StatusCondition writeHtmlConceptLine(std::ostream& page, uint32_t flags,
                                       ConsoleStreams* log) const;
  void writeHtmlConceptName(std::ostream& page, uint32_t flags, ConsoleStreams* log) const;
  void writeHtmlObservation(std::ostream& page, uint32_t flags) const;

 private:
  friend class ReportTree;
  class HtmlChildren;

  const ReportContentNode* firstContentChild() const;
  const ReportContentNode* nextContentSibling() const;
  bool hasTemplate() const { return !templateId_.empty() && !mappingResource_.empty(); }
  void printCannotAdd(ReportRelationshipType relationship, ReportValueType type,
                      ReportDocumentType documentType, ConsoleStreams* log) const;

  // An item is read and written in two halves. The first ends with the children.
  StatusCondition readItem(const DcmItem& dataset, const ReportIodChecker* checker,
                           std::string_view position, uint32_t flags, ConsoleStreams* log);
  StatusCondition readItemAttributes(const DcmItem& dataset, const ReportIodChecker* checker,
                                     std::string_view position, uint32_t flags,
                                     ConsoleStreams* log);
  StatusCondition readConceptAndValue(const DcmItem& dataset, std::string_view position,
                                      uint32_t flags, ConsoleStreams* log);
  void readConceptName(const DcmItem& dataset, ConsoleStreams* log);
  StatusCondition writeItemAttributes(DcmItem& dataset, DcmNodeStack* markedItems,
                                      ConsoleStreams* log) const;
  StatusCondition writeConceptAndValue(DcmItem& dataset, ConsoleStreams* log) const;

  void readTemplate(const DcmItem& dataset, std::string_view expectedId, ConsoleStreams* log);
  StatusCondition readContentSequence(const DcmItem& dataset, const ReportIodChecker* checker,
                                      std::string_view position, uint32_t flags,
                                      ConsoleStreams* log);
  StatusCondition readChild(const DcmItem& item, ReportContentNode*& child,
                            const ReportIodChecker* checker, std::string_view position,
                            uint32_t flags, ConsoleStreams* log);
  StatusCondition writeContentSequence(DcmItem& dataset, DcmNodeStack* markedItems,
                                       ConsoleStreams* log) const;
  StatusCondition writeAsChild(DcmItem& item, DcmNodeStack* markedItems, ConsoleStreams* log) const;

  void importXmlAttributes(const ReportXmlDocument& document, ReportXmlCursor cursor,
                           uint32_t flags);
  StatusCondition importXmlTemplate(const ReportXmlDocument& document, ReportXmlCursor cursor);
  bool isEnclosedByTemplate(uint32_t xmlFlags) const;
  void writeXmlItemStart(std::ostream& stream, uint32_t flags, bool closeTag = true) const;
  void writeXmlItemEnd(std::ostream& stream, uint32_t flags) const;
  void writeXmlTemplate(std::ostream& stream, uint32_t flags) const;

  StatusCondition writeHtmlAnchoredValue(std::ostream& page, std::ostream& annex, uint32_t level,
                                         uint32_t& annexNumber, uint32_t flags,
                                         ConsoleStreams* log) const;
  StatusCondition writeHtmlChildren(std::ostream& page, std::ostream& annex, uint32_t level,
                                    uint32_t& annexNumber, uint32_t flags,
                                    ConsoleStreams* log) const;

  bool marked_ = false;
  bool referenceTarget_ = false;
  ReportRelationshipType relationshipType_;
  ReportValueType valueType_;
  uint32_t depth_ = 1;
  uint32_t importedId_ = 0;
  ReportCodedEntry conceptName_;
  PlainString observationDateTime_;
  PlainString templateId_;
  PlainString mappingResource_;
  // Null while they have no items, which is nearly always.
  std::unique_ptr<DcmSequenceOfItems> macParameters_;
  std::unique_ptr<DcmSequenceOfItems> digitalSignatures_;
};

namespace ReportTypes {

/// An empty node of the class for the value type; null when there is none.
std::unique_ptr<ReportContentNode> createContentNode(ReportRelationshipType relationship,
                                                     ReportValueType type);

}  // namespace ReportTypes
}  // namespace zolpren
