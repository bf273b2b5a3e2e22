/*
 * Writes the content tree into a dataset, in the same two halves as it is read: signatures, time,
 * template and children, then value type, name and value. Children are built as separate items and
 * reach the dataset only when the whole sequence is complete. Marked items are collected on a
 * stack as pointers into the dataset, which must therefore outlive the stack's use.
 */
#include "data/dict/tags.h"
#include "report/nodes/content_node.h"
#include "report/types/attributes.h"
#include "report/types/messages.h"
#include "report/types/terms.h"

namespace zolpren {

using namespace ReportTypes;

StatusCondition ReportContentNode::writeDataset(DcmItem& dataset, DcmNodeStack* markedItems,
                                                ConsoleStreams* log) const {
  // If the stack held 2 items and this write pushed 3 before failing, those 3 are popped and the
  // first 2 remain.
  const uint32_t marksBefore = markedItems != nullptr ? markedItems->depth() : 0;
  StatusCondition result = writeItemAttributes(dataset, markedItems, log);
  if (result.good()) result = writeConceptAndValue(dataset, log);
  // The items of a failed write are gone, and must not be signed.
  while (result.bad() && markedItems != nullptr && markedItems->depth() > marksBefore) {
    markedItems->popNode();
  }
  return result;
}

StatusCondition ReportContentNode::writeItemAttributes(DcmItem& dataset, DcmNodeStack* markedItems,
                                                       ConsoleStreams* log) const {
  if (macParameters_) RETURN_IF_BAD(dataset.insertCopy(*macParameters_));
  // The signatures are the ones read earlier, and the content may have changed since, hence the
  // warning.
  if (digitalSignatures_) {
    RETURN_IF_BAD(dataset.insertCopy(*digitalSignatures_));
    printWarningMessage(
        log, "Writing possibly incorrect digital signature - same as read from dataset.");
  }
  // Pushed before the children, so popping yields descendants ahead of their ancestors. The
  // address stays good because child items are moved by pointer.
  if (marked_ && markedItems != nullptr) markedItems->pushNode(&dataset);
  RETURN_IF_BAD(putValueString(dataset, tag::ObservationDateTime, observationDateTime_,
                               /*alsoWhenEmpty=*/false));
  if (hasTemplate()) {
    DcmItem* item = nullptr;
    RETURN_IF_BAD(dataset.obtainSequenceItem(tag::ContentTemplateSequence, item));
    RETURN_IF_BAD(putValueString(*item, tag::TemplateIdentifier, templateId_));
    RETURN_IF_BAD(putValueString(*item, tag::MappingResource, mappingResource_));
  }
  return writeContentSequence(dataset, markedItems, log);
}

StatusCondition ReportContentNode::writeConceptAndValue(DcmItem& dataset,
                                                        ConsoleStreams* log) const {
  RETURN_IF_BAD(putValueString(dataset, tag::ValueType, termOfValueType(valueType_)));
  // An invalid name is left out, while an invalid item is reported and its value still attempted.
  if (conceptName_.checkValidity()) {
    RETURN_IF_BAD(conceptName_.writeSequence(dataset, tag::ConceptNameCodeSequence, log));
  }
  if (!checkValidity()) printInvalidItemMessage(log, "Writing", valueType_);
  return writeItemValue(dataset, log);
}

StatusCondition ReportContentNode::writeContentSequence(DcmItem& dataset, DcmNodeStack* markedItems,
                                                        ConsoleStreams* log) const {
  if (childCount() == 0) {
    // A dataset that is written again must not keep the children of an earlier write.
    dataset.remove(tag::ContentSequence);
    return StatusNormal;
  }
  auto sequence = std::make_unique<DcmSequenceOfItems>(tag::ContentSequence);
  for (const auto* child = firstContentChild(); child; child = child->nextContentSibling()) {
    auto item = std::make_unique<DcmItem>();
    const StatusCondition written = child->writeAsChild(*item, markedItems, log);
    printItemErrorMessage(log, "Writing", written, child->valueType_);
    RETURN_IF_BAD(written);
    RETURN_IF_BAD(sequence->appendItem(std::move(item)));
  }
  return dataset.insert(std::move(sequence), /*replaceOld=*/true);
}

StatusCondition ReportContentNode::writeAsChild(DcmItem& item, DcmNodeStack* markedItems,
                                                ConsoleStreams* log) const {
  // Written here and not with the other attributes, because the root has no relationship.
  RETURN_IF_BAD(
      putValueString(item, tag::RelationshipType, termOfRelationshipType(relationshipType_)));
  // A reference carries no value type, children or mark; readChild recognises it by its identifier
  // alone.
  if (valueType_ == ReportValueType::byReference) return writeItemValue(item, log);
  RETURN_IF_BAD(writeItemAttributes(item, markedItems, log));
  return writeConceptAndValue(item, log);
}

}  // namespace zolpren
