/*
 * Gives access to the content of one bound tree node whose class is known only at run time. The
 * typed accessors ask `as` for the node class they need, and three helpers settle what happens
 * when that yields null. Getters lend the node's own value, while copies and setters return a
 * status. Nothing here changes the binding, so each call depends on what `ReportTree` has bound at
 * that moment.
 */
#include "report/document/content_item.h"

#include "data/base/conditions.h"
#include "report/nodes/by_reference_node.h"
#include "report/nodes/code_nodes.h"
#include "report/nodes/container_node.h"
#include "report/nodes/coordinate_nodes.h"
#include "report/nodes/object_nodes.h"
#include "report/nodes/string_nodes.h"

namespace zolpren {
namespace {

template <typename Value>
const Value& orEmpty(const Value* value) {
  // One empty value per type is shared by all callers and lasts to the program's end, so a
  // reference to it stays valid whatever becomes of the node.
  static const Value empty;
  return value != nullptr ? *value : empty;
}

template <typename Value>
StatusCondition copyFrom(const Value* value, Value& target) {
  if (value != nullptr) return value->copyValueTo(target);
  // The reset keeps a caller who ignores the status from reading what an earlier copy left behind.
  target.reset();
  return DcmCondIllegalCall;
}

// `Target` is deduced from the pointer, so its static type picks the `assignValue` that is looked
// up: the node class for string values, the value class for codes, numbers, coordinates and
// references.
template <typename Target, typename Value>
StatusCondition assignTo(Target* target, const Value& value) {
  return target != nullptr ? target->assignValue(value) : DcmCondIllegalCall;
}

}  // namespace

// `dynamic_cast` gives null both for a null pointer and for a node of another class, so callers
// need a single test. The method is const yet yields a mutable node, since constness covers the
// pointer held here and not what it points to.
template <typename Node>
Node* ReportContentItem::as() const {
  return dynamic_cast<Node*>(node_);
}

bool ReportContentItem::nodeValid() const { return node_ != nullptr && node_->checkValidity(); }

ReportValueType ReportContentItem::valueType() const {
  return node_ != nullptr ? node_->valueType() : ReportValueType::invalid;
}

ReportRelationshipType ReportContentItem::relationshipType() const {
  return node_ != nullptr ? node_->relationshipType() : ReportRelationshipType::invalid;
}

ReportNodeId ReportContentItem::targetNodeId() const {
  const auto* reference = as<ReportByReferenceNode>();
  // Zero is the answer both for an unbound item and for a node that is no reference.
  return reference != nullptr ? reference->targetNodeId() : 0;
}

bool ReportContentItem::markFlag() const { return node_ != nullptr && node_->markFlag(); }

// Without a node the call has no effect, and there is no status to tell the caller so.
void ReportContentItem::assignMarkFlag(bool marked) {
  if (node_ != nullptr) node_->assignMarkFlag(marked);
}

// Points into the node: edits made through it change the bound item directly and do not pass
// through `assignConceptName`.
ReportCodedEntry* ReportContentItem::conceptNameOrNull() {
  return node_ != nullptr ? &node_->conceptName() : nullptr;
}

const ReportCodedEntry& ReportContentItem::conceptName() const {
  return orEmpty(node_ != nullptr ? &node_->conceptName() : nullptr);
}

StatusCondition ReportContentItem::copyConceptName(ReportCodedEntry& target) const {
  return copyFrom(node_ != nullptr ? &node_->conceptName() : nullptr, target);
}

StatusCondition ReportContentItem::assignConceptName(const ReportCodedEntry& name) {
  // Goes to the node's own method and not through `assignTo`, so the node supplies the status.
  return node_ != nullptr ? node_->assignConceptName(name) : DcmCondIllegalCall;
}

const PlainString& ReportContentItem::observationDateTime() const {
  return orEmpty(node_ != nullptr ? &node_->observationDateTime() : nullptr);
}

StatusCondition ReportContentItem::assignObservationDateTime(std::string_view dateTime) {
  return node_ != nullptr ? node_->assignObservationDateTime(dateTime) : DcmCondIllegalCall;
}

StatusCondition ReportContentItem::templateIdentification(PlainString& identifier,
                                                          PlainString& resource) const {
  // Without a node both texts stay as they were, unlike the targets of the copy methods.
  if (node_ == nullptr) return DcmCondIllegalCall;
  return node_->templateIdentification(identifier, resource);
}

StatusCondition ReportContentItem::assignTemplateIdentification(std::string_view identifier,
                                                                std::string_view resource) {
  if (node_ == nullptr) return DcmCondIllegalCall;
  return node_->assignTemplateIdentification(identifier, resource);
}

const PlainString& ReportContentItem::stringValue() const {
  // The type is named because deduction would take the node class and build an empty node. Named,
  // it converts the node pointer to its value base, and without a string node the result is the
  // `value()` of the shared empty one.
  return orEmpty<ReportStringValue>(as<ReportStringNode>()).value();
}

StatusCondition ReportContentItem::assignStringValue(std::string_view value) {
  return assignTo(as<ReportStringNode>(), value);
}

ReportContinuity ReportContentItem::continuity() const {
  const auto* container = as<ReportContainerNode>();
  return container != nullptr ? container->continuity() : ReportContinuity::invalid;
}

StatusCondition ReportContentItem::assignContinuity(ReportContinuity continuity) {
  auto* container = as<ReportContainerNode>();
  return container != nullptr ? container->assignContinuity(continuity) : DcmCondIllegalCall;
}

// The node is itself a coded entry by inheritance, so this pointer is the node seen as its value,
// not a copy. The other value types below rest on the same relation.
ReportCodedEntry* ReportContentItem::codeValueOrNull() { return as<ReportCodeNode>(); }

const ReportCodedEntry& ReportContentItem::codeValue() const {
  return orEmpty<ReportCodedEntry>(as<ReportCodeNode>());
}

StatusCondition ReportContentItem::copyCodeValue(ReportCodedEntry& target) const {
  return copyFrom<ReportCodedEntry>(as<ReportCodeNode>(), target);
}

StatusCondition ReportContentItem::assignCodeValue(const ReportCodedEntry& value) {
  // Reuses the mutable accessor, so the node class is chosen in one place and the null case falls
  // to `assignTo`.
  return assignTo(codeValueOrNull(), value);
}

ReportNumericValue* ReportContentItem::numericValueOrNull() { return as<ReportNumNode>(); }

const ReportNumericValue& ReportContentItem::numericValue() const {
  return orEmpty<ReportNumericValue>(as<ReportNumNode>());
}

StatusCondition ReportContentItem::copyNumericValue(ReportNumericValue& target) const {
  return copyFrom<ReportNumericValue>(as<ReportNumNode>(), target);
}

StatusCondition ReportContentItem::assignNumericValue(const ReportNumericValue& value) {
  return assignTo(numericValueOrNull(), value);
}

ReportSpatialCoords* ReportContentItem::spatialCoordsOrNull() {
  return as<ReportSpatialCoordNode>();
}

const ReportSpatialCoords& ReportContentItem::spatialCoords() const {
  return orEmpty<ReportSpatialCoords>(as<ReportSpatialCoordNode>());
}

StatusCondition ReportContentItem::copySpatialCoords(ReportSpatialCoords& target) const {
  return copyFrom<ReportSpatialCoords>(as<ReportSpatialCoordNode>(), target);
}

StatusCondition ReportContentItem::assignSpatialCoords(const ReportSpatialCoords& value) {
  return assignTo(spatialCoordsOrNull(), value);
}

ReportTemporalCoords* ReportContentItem::temporalCoordsOrNull() {
  return as<ReportTemporalCoordNode>();
}

const ReportTemporalCoords& ReportContentItem::temporalCoords() const {
  return orEmpty<ReportTemporalCoords>(as<ReportTemporalCoordNode>());
}

StatusCondition ReportContentItem::copyTemporalCoords(ReportTemporalCoords& target) const {
  return copyFrom<ReportTemporalCoords>(as<ReportTemporalCoordNode>(), target);
}

StatusCondition ReportContentItem::assignTemporalCoords(const ReportTemporalCoords& value) {
  return assignTo(temporalCoordsOrNull(), value);
}

// The cast goes by class: it matches `ReportCompositeNode` and whatever derives from it, whatever
// value type the node reports.
ReportCompositeRef* ReportContentItem::compositeRefOrNull() { return as<ReportCompositeNode>(); }

const ReportCompositeRef& ReportContentItem::compositeRef() const {
  return orEmpty<ReportCompositeRef>(as<ReportCompositeNode>());
}

StatusCondition ReportContentItem::copyCompositeRef(ReportCompositeRef& target) const {
  return copyFrom<ReportCompositeRef>(as<ReportCompositeNode>(), target);
}

StatusCondition ReportContentItem::assignCompositeRef(const ReportCompositeRef& value) {
  return assignTo(compositeRefOrNull(), value);
}

ReportImageRef* ReportContentItem::imageRefOrNull() { return as<ReportImageNode>(); }

const ReportImageRef& ReportContentItem::imageRef() const {
  return orEmpty<ReportImageRef>(as<ReportImageNode>());
}

StatusCondition ReportContentItem::copyImageRef(ReportImageRef& target) const {
  return copyFrom<ReportImageRef>(as<ReportImageNode>(), target);
}

StatusCondition ReportContentItem::assignImageRef(const ReportImageRef& value) {
  return assignTo(imageRefOrNull(), value);
}

ReportWaveformRef* ReportContentItem::waveformRefOrNull() { return as<ReportWaveformNode>(); }

const ReportWaveformRef& ReportContentItem::waveformRef() const {
  // An empty result may be the node's own value or the shared one; `waveformRefOrNull` tells the
  // two apart, as it is null without a waveform node.
  return orEmpty<ReportWaveformRef>(as<ReportWaveformNode>());
}

StatusCondition ReportContentItem::copyWaveformRef(ReportWaveformRef& target) const {
  return copyFrom<ReportWaveformRef>(as<ReportWaveformNode>(), target);
}

StatusCondition ReportContentItem::assignWaveformRef(const ReportWaveformRef& value) {
  return assignTo(waveformRefOrNull(), value);
}

}  // namespace zolpren
