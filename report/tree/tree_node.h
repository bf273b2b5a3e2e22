#pragma once

#include <cstdint>
#include <memory>

namespace zolpren {

class ReportTreeNode;

/// Names a node within the process; 0 names none.
using ReportNodeId = uint32_t;

/// Owns the nodes that share a parent, in order. Linking and unlinking take constant time, and
/// destruction does not recurse.
class ReportSiblingList {
 public:
  ReportSiblingList();
  ReportSiblingList(const ReportSiblingList&) = delete;
  ReportSiblingList& operator=(const ReportSiblingList&) = delete;
  ~ReportSiblingList();

  ReportTreeNode* first() const { return first_.get(); }
  ReportTreeNode* last() const { return last_; }
  uint32_t count() const { return count_; }

  /// Links `node` behind `previous`, a member of this list, or at the front when that is null.
  ReportTreeNode& insertAfter(ReportTreeNode* previous, std::unique_ptr<ReportTreeNode> node);
  /// Deletes a member of this list with everything below it.
  void erase(ReportTreeNode& node);
  void clear();

 private:
  /// The link that owns the node behind `previous`.
  std::unique_ptr<ReportTreeNode>& linkAfter(ReportTreeNode* previous);

  std::unique_ptr<ReportTreeNode> first_;
  ReportTreeNode* last_ = nullptr;
  uint32_t count_ = 0;
};

/// A node knows its siblings and its children; only a cursor knows its parent.
class ReportTreeNode {
 public:
  /// Takes the next node ID of the process.
  ReportTreeNode();
  ReportTreeNode(const ReportTreeNode&) = delete;
  ReportTreeNode& operator=(const ReportTreeNode&) = delete;
  virtual ~ReportTreeNode() = default;

  ReportNodeId nodeId() const { return id_; }
  ReportTreeNode* previousSibling() const { return previous_; }
  ReportTreeNode* nextSibling() const { return next_.get(); }
  ReportTreeNode* firstChild() const { return children_.first(); }
  uint32_t childCount() const { return children_.count(); }

 protected:
  ReportTreeNode& linkLastChild(std::unique_ptr<ReportTreeNode> child);

 private:
  friend class ReportGenericTree;
  friend class ReportSiblingList;

  ReportTreeNode* previous_ = nullptr;
  std::unique_ptr<ReportTreeNode> next_;
  ReportSiblingList children_;
  ReportNodeId id_;
};

}  // namespace zolpren
