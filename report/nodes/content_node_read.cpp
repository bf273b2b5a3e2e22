/*
 * Builds the content tree from a dataset by recursion. For each item, readItem takes signatures,
 * time, template and children first, and the concept name and value after them; readChild decides
 * whether a sequence item is a reference or a value, appends a node for it and descends. The
 * position string, such as 1.2.3, grows with the depth and serves only the messages. Flags decide
 * whether constraints, invalid values and failed items stop the reading. Problems with the time,
 * the template or the name do not by themselves stop it.
 */
#include <sstream>

#include "data/dict/tags.h"
#include "data/values/numbers/number_elements.h"
#include "report/iod/iod_checker.h"
#include "report/nodes/content_node.h"
#include "report/types/attributes.h"
#include "report/types/conditions.h"
#include "report/types/flags.h"
#include "report/types/messages.h"
#include "report/types/terms.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

// Gives the node a copy of its own, so it does not depend on the dataset afterwards. A missing and
// an empty sequence both become null, which the writing code takes as nothing to write.
std::unique_ptr<DcmSequenceOfItems> copyUnlessEmpty(const DcmItem& dataset, DcmTagId id) {
  const auto* sequence = dataset.find<DcmSequenceOfItems>(id);
  return sequence != nullptr && sequence->count() > 0 ? duplicateOf(*sequence) : nullptr;
}

/// An item whose identifier cannot be read counts as one by value.
bool isReference(const DcmItem& item) {
  if (!item.containsTag(tag::ReferencedContentItemIdentifier)) return false;
  DcmULongElement identifier(tag::ReferencedContentItemIdentifier);
  return fetchElement(item, identifier).good();
}

// There is no type as long as no child has been created, for example when the first item fails
// before its node is appended.
std::optional<ReportValueType> typeOf(const ReportContentNode* node) {
  return node != nullptr ? std::optional(node->valueType()) : std::nullopt;
}

void dumpItem(const DcmItem& item, ConsoleStreams* log) {
  constexpr std::string_view kTitle = " DICOM DATA SET ";
  // The title has 16 characters, so the first line is 31 + 16 + 31 = 78 wide, and the closing line
  // is built from the same parts to match.
  constexpr size_t kDashesBesideTitle = 31;
  const PlainString dashes(kDashesBesideTitle, '-');
  std::ostringstream text;
  text << dashes << kTitle << dashes << '\n';
  item.dump(text, /*flags=*/0, /*level=*/1);
  text << dashes << PlainString(kTitle.size(), '-') << dashes;
  printPlainMessage(log, text.view());
}

}  // namespace

StatusCondition ReportContentNode::readDataset(const DcmItem& dataset,
                                               const ReportIodChecker* checker, uint32_t flags,
                                               ConsoleStreams* log) {
  // The root is position 1, its second child 1.2, and the third child of that one 1.2.3.
  return readItem(dataset, checker, "1", flags, log);
}

StatusCondition ReportContentNode::readItem(const DcmItem& dataset, const ReportIodChecker* checker,
                                            std::string_view position, uint32_t flags,
                                            ConsoleStreams* log) {
  StatusCondition children = readItemAttributes(dataset, checker, position, flags, log);
  if (children.good()) return readConceptAndValue(dataset, position, flags, log);
  // An item whose children failed gets no value, but it keeps its name, so that a reader who goes
  // on after the failure does not write the ancestors of the faulty item without theirs.
  readConceptName(dataset, log);
  return children;
}

StatusCondition ReportContentNode::readItemAttributes(const DcmItem& dataset,
                                                      const ReportIodChecker* checker,
                                                      std::string_view position, uint32_t flags,
                                                      ConsoleStreams* log) {
  // Without this flag the signatures are not kept, and a later write leaves them out.
  if (hasFlags(flags, report_read::digitalSignatures)) {
    macParameters_ = copyUnlessEmpty(dataset, tag::MACParametersSequence);
    digitalSignatures_ = copyUnlessEmpty(dataset, tag::DigitalSignaturesSequence);
  }
  fetchAndVerifyValueString(dataset, tag::ObservationDateTime, observationDateTime_, "1", "1C", log)
      .ignore();
  // A checker knows the template for the document as a whole, so only the root is compared with
  // it. Other items pass an empty ID, which means that nothing is expected.
  const bool isCheckedRoot =
      checker != nullptr && relationshipType_ == ReportRelationshipType::root;
  readTemplate(dataset, isCheckedRoot ? checker->rootTemplateId() : "", log);
  return readContentSequence(dataset, checker, position, flags, log);
}

// Nothing here makes the reading fail. A template that differs from the expected one is only
// warned about, and the values read are kept as they are: with 2000 expected and 2010 found, the
// node holds 2010.
void ReportContentNode::readTemplate(const DcmItem& dataset, std::string_view expectedId,
                                     ConsoleStreams* log) {
  const DcmItem* item = nullptr;
  if (dataset.findSequenceItem(tag::ContentTemplateSequence, item).bad()) {
    if (expectedId.empty()) return;
    printWarningMessage(log, concat("ContentTemplateSequence missing or empty, TemplateIdentifier ",
                                    expectedId, " (DCMR) expected"));
    return;
  }
  const auto read = [&](DcmTagId id, PlainString& value) {
    fetchAndVerifyValueString(*item, id, value, "1", "1", log, "ContentTemplateSequence").ignore();
  };
  read(tag::MappingResource, mappingResource_);
  read(tag::TemplateIdentifier, templateId_);

  // The ID has a meaning only within its mapping resource, so the two IDs are compared only under
  // DCMR.
  if (expectedId.empty() || mappingResource_.empty()) return;
  if (mappingResource_ != "DCMR") {
    printUnsupportedValueMessage(log, "MappingResource", mappingResource_);
  } else if (templateId_ != expectedId) {
    printWarningMessage(log, concat("Incorrect value for TemplateIdentifier (",
                                    templateId_.empty() ? "<empty>" : templateId_.view(), "), ",
                                    expectedId, " expected"));
  }
}

StatusCondition ReportContentNode::readConceptAndValue(const DcmItem& dataset,
                                                       std::string_view position, uint32_t flags,
                                                       ConsoleStreams* log) {
  readConceptName(dataset, log);
  // The name is read before the value, because the validity check below may look at both.
  const StatusCondition result = readItemValue(dataset, log);
  if (result.good() && checkValidity()) return StatusNormal;

  printInvalidItemMessage(log, "Reading", valueType_, position);
  // Covers both cases: a value that could not be read and one that was read but is not valid. The
  // node stays in the tree either way.
  if (hasFlags(flags, report_read::acceptInvalidValues)) return StatusNormal;
  return result.bad() ? result : ReportCondInvalidValue;
}

void ReportContentNode::readConceptName(const DcmItem& dataset, ConsoleStreams* log) {
  // A name that is missing or faulty does not end the reading here; checkValidity decides whether
  // the item can do without it.
  conceptName_.readSequence(dataset, tag::ConceptNameCodeSequence, "1C", log).ignore();
}

StatusCondition ReportContentNode::readContentSequence(const DcmItem& dataset,
                                                       const ReportIodChecker* checker,
                                                       std::string_view position, uint32_t flags,
                                                       ConsoleStreams* log) {
  const DcmSequenceOfItems* sequence = nullptr;
  StatusCondition result = borrowSequence(dataset, tag::ContentSequence, sequence);
  // An item without a content sequence is a leaf, not an error. With any other failure the
  // sequence pointer may still be null, and the loop condition tests the result before it touches
  // the pointer.
  if (result == DcmCondTagNotFound) return StatusNormal;

  ReportContentNode* child = nullptr;
  for (uint32_t index = 0; result.good() && index < sequence->count(); ++index) {
    const DcmItem& item = *sequence->itemAt(index);
    const PlainString childPosition = concat(position, '.', index + 1);
    if (hasFlags(flags, report_read::showProgress)) {
      printPlainMessage(log, concat("Processing content item ", childPosition));
    }
    result = readChild(item, child, checker, childPosition, flags, log);
    printItemErrorMessage(log, "Reading", result, typeOf(child), childPosition);
    if (result.bad() && log != nullptr && hasFlags(flags, report_read::dumpInvalidItems)) {
      dumpItem(item, log);
    }
  }
  // The first failure ends the loop, so later siblings are not read. With skipInvalidItems the
  // failure stops at this level: the parent goes on to read its own name and value. If the second
  // of three items fails, the first stays and the third is not read.
  if (result.good() || !hasFlags(flags, report_read::skipInvalidItems)) return result;
  printInvalidItemMessage(log, "Skipping", typeOf(child));
  return StatusNormal;
}

StatusCondition ReportContentNode::readChild(const DcmItem& item, ReportContentNode*& child,
                                             const ReportIodChecker* checker,
                                             std::string_view position, uint32_t flags,
                                             ConsoleStreams* log) {
  PlainString term;
  RETURN_IF_BAD(fetchAndVerifyValueString(item, tag::RelationshipType, term, "1", "1", log));
  const ReportRelationshipType relationship = relationshipTypeOfTerm(term);
  // An unknown relationship is only reported at this point; whether the child is admitted is left
  // to appendChild.
  if (relationship == ReportRelationshipType::invalid) {
    printUnsupportedValueMessage(log, "RelationshipType", term);
  }

  // A reference is recognised by its identifier and not by a value type. It has no template,
  // children or name to read, so readItem is bypassed.
  if (isReference(item)) {
    RETURN_IF_BAD(appendChild(child, relationship, ReportValueType::byReference, checker));
    return child->readItemValue(item, log);
  }

  RETURN_IF_BAD(fetchAndVerifyValueString(item, tag::ValueType, term, "1", "1", log));
  const ReportValueType type = valueTypeOfTerm(term);
  // By-reference is refused as well, since an item that reaches this line has no readable
  // identifier to refer with.
  if (type == ReportValueType::invalid || type == ReportValueType::byReference) {
    printUnsupportedValueMessage(log, "ValueType", term);
    return ReportCondUnknownValueType;
  }
  // Ignoring constraints withholds the checker from this one admission. It is still passed down
  // for the messages, and each level below tests the flag again.
  const bool isChecked = !hasFlags(flags, report_read::ignoreConstraints);
  if (StatusCondition added = appendChild(child, relationship, type, isChecked ? checker : nullptr);
      added.bad()) {
    printCannotAdd(relationship, type,
                   checker != nullptr ? checker->documentType() : ReportDocumentType::invalid, log);
    return added;
  }
  // The recursion is bounded because appendChild refuses a node beyond kMaxDepth before its
  // content is read.
  return child->readItem(item, checker, position, flags, log);
}

}  // namespace zolpren
