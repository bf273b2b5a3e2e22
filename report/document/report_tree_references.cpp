/*
 * Finds the targets of by-reference items and warns of bad ones. `resolveReferences` builds a
 * `TreeIndex` for the call, looks up each target by position or by ID, stores the outcome in the
 * reference and passes it to `checkReference`. The index points into the tree, so it is valid only
 * while no node is added or removed. A bad reference leads to a warning, not to a failed status.
 */
#include <unordered_map>
#include <vector>

#include "report/document/report_tree.h"
#include "report/document/tree_walk.h"
#include "report/nodes/by_reference_node.h"
#include "report/types/messages.h"
#include "report/types/text.h"
#include "support/text/characters.h"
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
    ReportNodeId id = 0;
    uint32_t position = 0;
    std::vector<Entry> children = {};
  };

  explicit TreeIndex(ReportTreeNode* root) {
    uint32_t count = 0;
    for (const ReportTreeNode* node = root; node != nullptr; node = node->nextSibling()) {
      ++count;
    }
    addChildren(top_, root, count);
  }
  // The entries of the top level point to `top_` inside this object, so a copy would hold pointers
  // into the original.
  TreeIndex(const TreeIndex&) = delete;
  TreeIndex& operator=(const TreeIndex&) = delete;

  /// In document order.
  const std::vector<const Entry*>& references() const { return references_; }

  // The first call enters the ID wanted by each reference with null, then walks the tree once and
  // fills in the nodes it meets. Later calls are map lookups. An ID that no node has stays null.
  const Entry* findById(ReportNodeId id) {
    if (targets_.empty()) {
      for (const Entry* reference : references_) {
        targets_.emplace(referenceAt(*reference).targetNodeId(), nullptr);
      }
      findTargetsBelow(top_);
    }
    return targets_[id];
  }

  // Follows one component per level, counted from 1: "1.3.2" takes `children[0]`, then
  // `children[2]`, then `children[1]`. An index of 0 or beyond the last child gives null, and so
  // does ending at `top_`, which has no node.
  const Entry* findByPosition(std::string_view position) const {
    const Entry* entry = &top_;
    for (const std::string_view component : splitText(position, '.')) {
      const uint32_t index = textToNumber(component);
      if (index == 0 || index > entry->children.size()) return nullptr;
      entry = &entry->children[index - 1];
    }
    return entry->node != nullptr ? entry : nullptr;
  }

  // Climbs to the top level and joins the numbers on the way back, so the third child of the first
  // root gives "1.3". Must not be called for `top_`, whose parent is null.
  static PlainString positionOf(const Entry& entry) {
    PlainString text = entry.parent->node != nullptr ? positionOf(*entry.parent) + '.' : "";
    text += numberToText(entry.position);
    return text;
  }

  static bool isAncestor(const Entry& ancestor, const Entry& entry) {
    return entry.parent != nullptr &&
           (entry.parent == &ancestor || isAncestor(ancestor, *entry.parent));
  }

  // The unchecked cast holds only for entries from `references_`, which were picked by their value
  // type.
  static ReportByReferenceNode& referenceAt(const Entry& entry) {
    return static_cast<ReportByReferenceNode&>(*entry.node);
  }

 private:
  void addChildren(Entry& parent, ReportTreeNode* node, uint32_t count) {
    // Entries point at one another, so they must never be moved.
    parent.children.reserve(count);
    for (uint32_t position = 1; position <= count; ++position, node = node->nextSibling()) {
      Entry& entry =
          parent.children.emplace_back(Entry{contentNode(node), &parent, node->nodeId(), position});
      if (entry.node->valueType() == ReportValueType::byReference) references_.push_back(&entry);
      addChildren(entry, node->firstChild(), node->childCount());
    }
  }

  void findTargetsBelow(const Entry& parent) {
    for (const Entry& entry : parent.children) {
      const auto wanted = targets_.find(entry.id);
      if (wanted != targets_.end()) wanted->second = &entry;
      findTargetsBelow(entry);
    }
  }

  /// Has no node, and stands for the parent of the top level.
  Entry top_;
  std::vector<const Entry*> references_;
  std::unordered_map<ReportNodeId, const Entry*> targets_;
};

// The relationship runs from the parent of the reference item to the target, so a reference to its
// own parent is caught by the ancestor test. The tests go from null to loops, and only a target
// that passes them all is marked, even if the checker then refuses the relationship.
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
                                     target->node->valueType(), /*byReference=*/true)) {
      printWarningMessage(log, concat("Invalid by-reference relationship between item \"",
                                      TreeIndex::positionOf(reference), "\" and \"",
                                      TreeIndex::positionOf(*target), '"'));
    }
  }
}

}  // namespace

StatusCondition ReportTree::resolveReferences(bool updatePositions, bool updateNodeIds) {
  // One flag trusts the positions and rewrites the IDs, the other does the reverse, so together
  // they would leave nothing to start from.
  if (updatePositions && updateNodeIds) return StatusIllegalParameter;
  if (!checker_ || !checker_->allowsByReference()) return StatusNormal;

  TreeIndex index(rootNode());
  for (const TreeIndex::Entry* entry : index.references()) {
    ReportByReferenceNode& reference = TreeIndex::referenceAt(*entry);
    const TreeIndex::Entry* target = updateNodeIds
                                         ? index.findByPosition(reference.targetPosition())
                                         : index.findById(reference.targetNodeId());
    if (target != nullptr) {
      reference.assignTarget(target->id, TreeIndex::positionOf(*target), /*exists=*/true);
    } else {
      // The value that served as the key is kept and the one derived from it is cleared: a failed
      // search by position sets the ID to 0, and one by ID empties the position only with
      // `updatePositions`.
      reference.assignTarget(updateNodeIds ? 0 : reference.targetNodeId(),
                             updatePositions ? PlainString() : reference.targetPosition(),
                             /*exists=*/false);
    }
    checkReference(*entry, target, *checker_, log_);
  }
  return StatusNormal;
}

}  // namespace zolpren
