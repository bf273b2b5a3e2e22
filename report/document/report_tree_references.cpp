#include <span>
#include <unordered_map>

#include "report/document/report_tree.h"
#include "report/document/tree_walk.h"
#include "report/nodes/by_reference_node.h"
#include "report/types/messages.h"
#include "report/types/text.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

/// Every node of a tree with its place, so that a reference costs its depth and not a search.
class TreeIndex {
 public:
  struct Entry {
    ReportContentNode* node = nullptr;
    const Entry* parent = nullptr;
    uint32_t position = 0;
    /// Where the entries of the children begin; they follow one another.
    size_t firstChild = 0;
    uint32_t childCount = 0;
  };

  explicit TreeIndex(ReportTreeNode* root) {
    size_t count = 0;
    forEachContentNode(root, [&](ReportContentNode& /*node*/) { ++count; });
    // Entries point at one another, so the vector must never grow beyond this.
    entries_.reserve(count + 1);
    addChildren(entries_.emplace_back(), root);
  }

  /// In document order.
  const std::vector<const Entry*>& references() const { return references_; }

  const Entry* findById(ReportNodeId id) {
    if (targets_.empty()) indexTargets();
    return targets_[id];
  }

  const Entry* findByPosition(std::string_view position) const {
    const Entry* entry = &entries_.front();
    for (const std::string_view component : splitText(position, '.')) {
      const uint32_t index = textToNumber(component);
      if (index == 0 || index > entry->childCount) return nullptr;
      entry = &entries_[entry->firstChild + index - 1];
    }
    return entry->node != nullptr ? entry : nullptr;
  }

  static PlainString positionOf(const Entry& entry) {
    PlainString text = entry.parent->node != nullptr ? positionOf(*entry.parent) + '.' : "";
    text += numberToText(entry.position);
    return text;
  }

  static bool isAncestor(const Entry& ancestor, const Entry& entry) {
    return entry.parent != nullptr &&
           (entry.parent == &ancestor || isAncestor(ancestor, *entry.parent));
  }

  static ReportByReferenceNode& referenceAt(const Entry& entry) {
    return static_cast<ReportByReferenceNode&>(*entry.node);
  }

 private:
  void addChildren(Entry& parent, ReportTreeNode* node) {
    parent.firstChild = entries_.size();
    for (; node != nullptr; node = node->nextSibling()) {
      entries_.push_back({contentNode(node), &parent, ++parent.childCount});
    }
    for (Entry& child : std::span(entries_).subspan(parent.firstChild)) {
      if (child.node->valueType() == ReportValueType::byReference) references_.push_back(&child);
      addChildren(child, child.node->firstChild());
    }
  }

  void indexTargets() {
    targets_.reserve(references_.size());
    for (const Entry* reference : references_) {
      targets_.emplace(referenceAt(*reference).targetNodeId(), nullptr);
    }
    for (const Entry& entry : std::span(entries_).subspan(1)) {
      const auto wanted = targets_.find(entry.node->nodeId());
      if (wanted != targets_.end()) wanted->second = &entry;
    }
  }

  /// The first entry has no node, and stands for the parent of the top level.
  std::vector<Entry> entries_;
  std::vector<const Entry*> references_;
  std::unordered_map<ReportNodeId, const Entry*> targets_;
};

void checkReference(const TreeIndex::Entry& reference, const TreeIndex::Entry* target,
                    const ReportIodChecker& checker, ConsoleStreams* log) {
  const ReportContentNode* source = reference.parent->node;
  if (target == nullptr) {
    printWarningMessage(log, "Target content item of by-reference relationship does not exist");
  } else if (target == &reference) {
    printWarningMessage(
        log, "Source and target content item of by-reference relationship are identical");
  } else if (TreeIndex::isAncestor(*target, reference)) {
    printWarningMessage(log, "By-reference relationship to ancestor content item (loop check)");
  } else if (source == nullptr) {
    printWarningMessage(log, "Corrupted data structures while checking by-reference relationships");
  } else {
    target->node->markReferenceTarget();
    if (!checker.permitsRelationship(source->valueType(), reference.node->relationshipType(),
                                     target->node->valueType(), true)) {
      printWarningMessage(log, concat("Invalid by-reference relationship between item \"",
                                      TreeIndex::positionOf(reference), "\" and \"",
                                      TreeIndex::positionOf(*target), '"'));
    }
  }
}

}  // namespace

StatusCondition ReportTree::resolveReferences(bool updatePositions, bool updateNodeIds) {
  if (updatePositions && updateNodeIds) return StatusIllegalParameter;
  if (!checker_ || !checker_->allowsByReference()) return StatusNormal;

  TreeIndex index(rootNode());
  for (const TreeIndex::Entry* entry : index.references()) {
    ReportByReferenceNode& reference = TreeIndex::referenceAt(*entry);
    const TreeIndex::Entry* target = updateNodeIds
                                         ? index.findByPosition(reference.targetPosition())
                                         : index.findById(reference.targetNodeId());
    if (target != nullptr) {
      reference.assignTarget(target->node->nodeId(), TreeIndex::positionOf(*target), true);
    } else {
      reference.assignTarget(updateNodeIds ? 0 : reference.targetNodeId(),
                             updatePositions ? PlainString() : reference.targetPosition(), false);
    }
    checkReference(*entry, target, *checker_, log_);
  }
  return StatusNormal;
}

}  // namespace zolpren
