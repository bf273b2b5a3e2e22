#include "report/document/report_tree.h"

#include "report/document/tree_walk.h"
#include "report/nodes/by_reference_node.h"
#include "report/types/conditions.h"
#include "report/types/terms.h"

namespace zolpren {

using namespace ReportTypes;

ReportTree::ReportTree(ReportDocumentType type) { assignDocumentType(type).ignore(); }

ReportContentNode* ReportTree::root() const { return contentNode(rootNode()); }

void ReportTree::reset() {
  accessor_.node_ = nullptr;
  ReportGenericTree::reset();
}

bool ReportTree::checkValidity() const {
  return documentTypeUsable(documentType_) && !isEmpty() &&
         root()->relationshipType() == ReportRelationshipType::root &&
         root()->valueType() == ReportValueType::container;
}

bool ReportTree::hasExtendedCharacters() const {
  bool found = false;
  forEachContentNode(
      rootNode(), [&](ReportContentNode& node) { found = found || node.hasExtendedCharacters(); });
  return found;
}

StatusCondition ReportTree::assignDocumentType(ReportDocumentType type) {
  if (!documentTypeUsable(type)) return ReportCondUnsupportedValue;
  ReportTree::reset();
  documentType_ = type;
  checker_ = createIodChecker(type);
  return StatusNormal;
}

ReportContentItem& ReportTree::contentItemAtCursor() {
  accessor_.node_ = contentNode(currentNode());
  return accessor_;
}

bool ReportTree::hasRoomFor(ReportInsertMode mode) const {
  if (currentNode() == nullptr) return false;
  if (mode != ReportInsertMode::below) return true;
  return depth() < ReportContentNode::kMaxDepth &&
         contentNode(currentNode())->valueType() != ReportValueType::byReference;
}

bool ReportTree::mayAppendContentItem(ReportRelationshipType relationship, ReportValueType type,
                                      ReportInsertMode mode) const {
  if (isEmpty()) {
    return relationship == ReportRelationshipType::root && type == ReportValueType::container;
  }
  if (!hasRoomFor(mode)) return false;
  if (!checker_) return true;
  const ReportContentNode* source =
      contentNode(mode == ReportInsertMode::below ? currentNode() : parentNode());
  return source != nullptr && checker_->permitsRelationship(source->valueType(), relationship, type,
                                                            /*byReference=*/false);
}

ReportNodeId ReportTree::appendContentItem(ReportRelationshipType relationship,
                                           ReportValueType type, ReportInsertMode mode) {
  if (!mayAppendContentItem(relationship, type, mode)) return 0;
  return insertContentNode(createContentNode(relationship, type), mode);
}

bool ReportTree::mayAppendReference(ReportRelationshipType relationship,
                                    ReportValueType targetType) const {
  if (!hasRoomFor(ReportInsertMode::below)) return false;
  return !checker_ || checker_->permitsRelationship(contentNode(currentNode())->valueType(),
                                                    relationship, targetType, /*byReference=*/true);
}

ReportNodeId ReportTree::appendReference(ReportRelationshipType relationship, ReportNodeId target) {
  ReportTreeCursor search(rootNode());
  if (search.seekNodeId(target) == 0 || isWithin(*search.currentNode()) ||
      !mayAppendReference(relationship, contentNode(search.currentNode())->valueType())) {
    return 0;
  }
  const ReportNodeId id = insertContentNode(
      std::make_unique<ReportByReferenceNode>(relationship, target), ReportInsertMode::below);
  if (id != 0) moveToParent();
  return id;
}

ReportNodeId ReportTree::insertContentNode(std::unique_ptr<ReportContentNode> node,
                                           ReportInsertMode mode) {
  const ReportNodeId id = ReportGenericTree::insertNode(std::move(node), mode);
  if (id != 0) contentNode(currentNode())->depth_ = static_cast<uint32_t>(depth());
  return id;
}

ReportNodeId ReportTree::insertNode(std::unique_ptr<ReportTreeNode> /*node*/,
                                    ReportInsertMode /*mode*/) {
  return 0;
}

ReportNodeId ReportTree::deleteNode() {
  accessor_.node_ = nullptr;
  return ReportGenericTree::deleteNode();
}

ReportNodeId ReportTree::moveToConcept(const ReportCodedEntry& name, bool startAtRoot,
                                       bool descend) {
  if (!name.checkValidity()) return 0;
  if (startAtRoot) moveToRoot();
  search_ = {nodeId(), depth()};
  while (search_.hit != 0 && contentNode(currentNode())->conceptName() != name) {
    search_.hit = stepWithin(search_.floor, descend);
  }
  return search_.hit;
}

ReportNodeId ReportTree::moveToNextConcept(const ReportCodedEntry& name, bool descend) {
  const size_t floor = nodeId() == search_.hit ? search_.floor : 1;
  return stepWithin(floor, descend) != 0 ? moveToConcept(name, /*startAtRoot=*/false, descend) : 0;
}

void ReportTree::clearMarks() {
  forEachContentNode(rootNode(),
                     [](ReportContentNode& node) { node.assignMarkFlag(/*marked=*/false); });
}

void ReportTree::dropItemSignatures() {
  forEachContentNode(rootNode(), [](ReportContentNode& node) { node.dropSignatures(); });
}

}  // namespace zolpren
