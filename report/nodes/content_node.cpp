/*
 * Holds what report items have in common, such as type, relationship, concept name, time and
 * template, and grows the tree. New items come in through appendChild, which checks them against
 * depth and checker, creates the node and links it. The value hooks at the end are defaults that
 * do nothing or refuse, so a kind of item overrides just those it needs.
 */
#include "report/nodes/content_node.h"

#include <ostream>

#include "data/tree/sequence.h"
#include "report/iod/iod_checker.h"
#include "report/types/conditions.h"
#include "report/types/flags.h"
#include "report/types/messages.h"
#include "report/types/terms.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

ReportContentNode::ReportContentNode(ReportRelationshipType relationshipType,
                                     ReportValueType valueType)
    : relationshipType_(relationshipType), valueType_(valueType) {}

ReportContentNode::~ReportContentNode() = default;

// Relationship, value type, depth and children stay, so the node keeps its place in the tree.
void ReportContentNode::reset() {
  marked_ = false;
  referenceTarget_ = false;
  conceptName_.reset();
  observationDateTime_.clear();
  templateId_.clear();
  mappingResource_.clear();
  dropSignatures();
}

bool ReportContentNode::checkValidity() const {
  return relationshipType_ != ReportRelationshipType::invalid &&
         valueType_ != ReportValueType::invalid;
}

bool ReportContentNode::isCompact(uint32_t /*htmlFlags*/) const { return true; }

// In DICOM a signature refers to its MAC parameters by an ID, so the two are dropped together.
void ReportContentNode::dropSignatures() {
  macParameters_.reset();
  digitalSignatures_.reset();
}

const ReportContentNode* ReportContentNode::firstContentChild() const {
  // The cast is unchecked: it relies on every child being a ReportContentNode, as those linked by
  // appendChild are. A null pointer stays null.
  return static_cast<const ReportContentNode*>(firstChild());
}

const ReportContentNode* ReportContentNode::nextContentSibling() const {
  return static_cast<const ReportContentNode*>(nextSibling());
}

StatusCondition ReportContentNode::copyConceptName(ReportCodedEntry& target) const {
  return conceptName_.copyValueTo(target);
}

StatusCondition ReportContentNode::assignConceptName(const ReportCodedEntry& name) {
  // A blank name is let through so that a name can be removed. Any other invalid name is refused,
  // and the old one stays.
  if (!name.checkValidity() && !name.isBlank()) return StatusIllegalParameter;
  return name.copyValueTo(conceptName_);
}

StatusCondition ReportContentNode::assignObservationDateTime(std::string_view dateTime) {
  observationDateTime_ = dateTime;
  return StatusNormal;
}

StatusCondition ReportContentNode::templateIdentification(PlainString& identifier,
                                                          PlainString& resource) const {
  // True when just one of the two is set; both empty is a valid answer. On failure the outputs are
  // not touched.
  if (templateId_.empty() != mappingResource_.empty()) return ReportCondInvalidValue;
  identifier = templateId_;
  resource = mappingResource_;
  return StatusNormal;
}

StatusCondition ReportContentNode::assignTemplateIdentification(std::string_view identifier,
                                                                std::string_view resource) {
  // Two empty strings clear the template, while an identifier without its resource, or the
  // reverse, is refused before anything is stored.
  if (identifier.empty() != resource.empty()) return StatusIllegalParameter;
  templateId_ = identifier;
  mappingResource_ = resource;
  return StatusNormal;
}

StatusCondition ReportContentNode::printText(std::ostream& stream, uint32_t flags) const {
  // The root has no parent to relate to, so its line starts with the value type.
  if (relationshipType_ != ReportRelationshipType::root) {
    stream << nameOfRelationshipType(relationshipType_) << ' ';
  }
  stream << termOfValueType(valueType_) << ':';
  conceptName_.printText(stream, hasFlags(flags, report_print::conceptNameCodes));
  return StatusNormal;
}

StatusCondition ReportContentNode::appendChild(ReportContentNode*& lastChild,
                                               ReportRelationshipType relationship,
                                               ReportValueType type,
                                               const ReportIodChecker* checker) {
  // A node at kMaxDepth may exist but takes no children: a parent at kMaxDepth - 1 still gets a
  // child, and that child refuses the next call.
  if (depth_ >= kMaxDepth) return ReportCondInvalidDocumentTree;
  const bool isRelated = relationship != ReportRelationshipType::invalid;
  // Without a checker everything is admitted. A reference with a valid relationship passes without
  // the checker being asked; for the rest the checker decides whether this node's type may contain
  // the new one by value.
  const bool isAdmitted =
      checker == nullptr || (isRelated && type == ReportValueType::byReference) ||
      checker->permitsRelationship(valueType_, relationship, type, /*byReference=*/false);
  // Tested before isAdmitted is used, so that an unknown value type is reported as such and not as
  // a forbidden relationship.
  if (type == ReportValueType::invalid) return ReportCondUnknownValueType;
  // A reference is written without children, so it must not take any.
  if (!isAdmitted || valueType_ == ReportValueType::byReference) {
    if (!isRelated) return ReportCondUnknownRelationshipType;
    return ReportCondInvalidByValueRelationship;
  }
  std::unique_ptr<ReportContentNode> child = createContentNode(relationship, type);
  if (!child) return ReportCondUnknownValueType;
  child->depth_ = depth_ + 1;
  // Taken while child still holds the node, whose ownership then passes to linkLastChild. The
  // error returns above leave the caller's pointer as it was.
  lastChild = child.get();
  linkLastChild(std::move(child));
  return StatusNormal;
}

void ReportContentNode::printCannotAdd(ReportRelationshipType relationship, ReportValueType type,
                                       ReportDocumentType documentType, ConsoleStreams* log) const {
  printErrorMessage(
      log, concat("Cannot add \"", nameOfRelationshipType(relationship), ' ', termOfValueType(type),
                  "\" to ", termOfValueType(valueType_), " in ", nameOfDocumentType(documentType)));
}

StatusCondition ReportContentNode::readItemValue(const DcmItem& /*dataset*/,
                                                 ConsoleStreams* /*log*/) {
  return StatusNormal;
}

StatusCondition ReportContentNode::writeItemValue(DcmItem& /*dataset*/,
                                                  ConsoleStreams* /*log*/) const {
  return StatusNormal;
}

StatusCondition ReportContentNode::importXmlItemValue(const ReportXmlDocument& /*document*/,
                                                      ReportXmlCursor /*cursor*/) {
  // Unlike the dataset hooks above, which succeed without doing anything, XML import fails for an
  // item that does not override this.
  return DcmCondIllegalCall;
}

StatusCondition ReportContentNode::exportHtmlItemValue(std::ostream& /*page*/,
                                                       std::ostream& /*annex*/, uint32_t /*level*/,
                                                       uint32_t& /*annexNumber*/,
                                                       uint32_t /*flags*/,
                                                       ConsoleStreams* /*log*/) const {
  return StatusNormal;
}

}  // namespace zolpren
