#pragma once

#include <iosfwd>
#include <memory>

#include "report/document/content_item.h"
#include "report/iod/iod_checker.h"
#include "report/tree/generic_tree.h"

namespace zolpren {

class DcmNodeStack;

/// The content of a report: a tree with one CONTAINER at its root, which admits only the
/// relationships that its document type allows and keeps the references between its items in step.
///
/// Whatever adds content returns the new node's ID, or 0 with tree and cursor unchanged. Every
/// output of a tree that is not valid is `ReportCondInvalidDocumentTree`.
class ReportTree : public ReportGenericTree {
 public:
  explicit ReportTree(ReportDocumentType type);

  /// The log is borrowed; null silences the tree.
  void attachLog(ConsoleStreams* log) { log_ = log; }

  void reset() override;
  /// Whether there is a document type and a root container; the items are not looked at.
  bool checkValidity() const override;
  bool hasExtendedCharacters() const;

  ReportDocumentType documentType() const { return documentType_; }
  /// Empties the tree. The invalid type is `ReportCondUnsupportedValue` and changes nothing.
  StatusCondition assignDocumentType(ReportDocumentType type);

  /// The tree's one accessor, bound anew to the current node.
  ReportContentItem& contentItemAtCursor();

  /// The first item must be a CONTAINER with the relationship `root`. The new item becomes current.
  bool mayAppendContentItem(ReportRelationshipType relationship, ReportValueType type,
                            ReportInsertMode mode = ReportInsertMode::after) const;
  ReportNodeId appendContentItem(ReportRelationshipType relationship, ReportValueType type,
                                 ReportInsertMode mode = ReportInsertMode::after);

  /// A reference from the current item, which stays current, to any but itself and its ancestors.
  bool mayAppendReference(ReportRelationshipType relationship, ReportValueType targetType) const;
  ReportNodeId appendReference(ReportRelationshipType relationship, ReportNodeId target);

  ReportNodeId removeContentItemAtCursor() { return deleteNode(); }
  ReportNodeId deleteNode() override;
  /// Always refuses: items enter through the operations above.
  ReportNodeId insertNode(std::unique_ptr<ReportTreeNode> node,
                          ReportInsertMode mode = ReportInsertMode::after) override;

  /// Searches the starting node and the siblings after it, and with `descend` their subtrees.
  ReportNodeId moveToConcept(const ReportCodedEntry& name, bool startAtRoot = true,
                             bool descend = true);
  /// Takes one step, and searches from there.
  ReportNodeId moveToNextConcept(const ReportCodedEntry& name, bool descend = true);

  void clearMarks();
  void dropItemSignatures();

  /// Finds the target of every reference, by its position with `updateNodeIds` and else by its
  /// ID, and warns of those that are dangling, circular or not allowed. Does nothing in a document
  /// type without references. Both flags together are `StatusIllegalParameter`.
  StatusCondition resolveReferences(bool updatePositions = false, bool updateNodeIds = false);

  /// Replaces the content. The items read before a failure stay.
  StatusCondition readDataset(const DcmItem& dataset, ReportDocumentType type, uint32_t flags = 0);
  StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor,
                            ReportDocumentType type, uint32_t flags = 0);

  /// Pushes the dataset items of the marked nodes onto `markedItems`.
  StatusCondition writeDataset(DcmItem& dataset, DcmNodeStack* markedItems = nullptr);
  StatusCondition printText(std::ostream& stream, uint32_t flags = 0);
  StatusCondition exportXml(std::ostream& stream, uint32_t flags = 0);
  StatusCondition exportHtml(std::ostream& page, std::ostream& annex, uint32_t flags = 0);

 protected:
  /// Inserts without asking the checker.
  virtual ReportNodeId insertContentNode(std::unique_ptr<ReportContentNode> node,
                                         ReportInsertMode mode);

 private:
  /// Where the last search by concept ended, and the depth above which it did not climb.
  struct ConceptSearch {
    ReportNodeId hit = 0;
    size_t floor = 1;
  };

  ReportContentNode* root() const;
  /// Whether a node inserted in this mode would have a parent that can take it, or none.
  bool hasRoomFor(ReportInsertMode mode) const;
  StatusCondition beginReading(ReportDocumentType type);
  StatusCondition rejectRoot() const;
  void translateImportedIds();

  ReportDocumentType documentType_ = ReportDocumentType::invalid;
  ConsoleStreams* log_ = nullptr;
  ReportContentItem accessor_;
  std::unique_ptr<ReportIodChecker> checker_;
  ConceptSearch search_;
};

}  // namespace zolpren
