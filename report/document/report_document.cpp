// The attributes of a report, and their dataset form.

#include "report/document/report_document.h"

#include <algorithm>

#include "data/dict/tags.h"
#include "data/tree/element_factory.h"
#include "data/uid/uid_generator.h"
#include "data/values/elements.h"
#include "report/types/attributes.h"
#include "report/types/messages.h"
#include "report/types/readable.h"
#include "report/types/terms.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

/// How an attribute is held and written.
enum class Form : uint8_t {
  // Written even without a value, as an empty element.
  always,
  // When empty, it is not written, and an element of that tag already in the dataset stays there.
  whenSet,
  /// Written when set and else removed, because a revision takes it back.
  revocable,
  /// Read, but written without items: the step that made a report is not that of its successors.
  emptied,
  // This form and the next have no element. Their content is held by codingSchemes_ and by the
  // four reference lists, which read and write themselves.
  schemeList,
  instanceList,
};
using enum Form;

// Names the last column of the table, where a bare true would not tell what it stands for.
constexpr bool kNotInKeyObjects = true;

// One row of the table that drives creation, reset, reading and writing. A new attribute needs a
// row here, and a row of the form instanceList also needs a list that referenceList can find.
struct Attribute {
  DcmTagId id;
  DcmVRKind vr;
  Form form;
  /// Without a type the attribute is read unchecked.
  std::string_view type = {};
  bool notInKeyObjects = false;

  bool isElement() const { return form != schemeList && form != instanceList; }
  // Rows that do not belong to the type are skipped on reading and removed from the dataset on
  // writing.
  bool belongsTo(ReportDocumentType documentType) const {
    return !notInKeyObjects || documentType != ReportDocumentType::keyObjectSelection;
  }
};

/// In the order of reading and writing.
constexpr Attribute kAttributes[] = {
    {tag::SOPClassUID, EVR_UI, always},
    {tag::SOPInstanceUID, EVR_UI, always, "1"},
    {tag::SpecificCharacterSet, EVR_CS, whenSet, "1C"},
    {tag::InstanceCreationDate, EVR_DA, whenSet, "3"},
    {tag::InstanceCreationTime, EVR_TM, whenSet, "3"},
    {tag::InstanceCreatorUID, EVR_UI, whenSet, "3"},
    {tag::CodingSchemeIdentificationSequence, EVR_SQ, schemeList},
    {tag::StudyInstanceUID, EVR_UI, always, "1"},
    {tag::StudyDate, EVR_DA, always, "2"},
    {tag::StudyTime, EVR_TM, always, "2"},
    {tag::ReferringPhysiciansName, EVR_PN, always, "2"},
    {tag::StudyID, EVR_SH, always, "2"},
    {tag::AccessionNumber, EVR_SH, always, "2"},
    {tag::StudyDescription, EVR_LO, whenSet, "3"},
    {tag::SeriesDescription, EVR_LO, whenSet, "3"},
    {tag::PatientsName, EVR_PN, always, "2"},
    {tag::PatientID, EVR_LO, always, "2"},
    {tag::PatientsBirthDate, EVR_DA, always, "2"},
    {tag::PatientsSex, EVR_CS, always, "2"},
    {tag::Manufacturer, EVR_LO, always, "2"},
    {tag::Modality, EVR_CS, always},
    {tag::SeriesInstanceUID, EVR_UI, always, "1"},
    {tag::SeriesNumber, EVR_IS, always, "1"},
    {tag::ReferencedPerformedProcedureStepSequence, EVR_SQ, emptied, "2"},
    {tag::InstanceNumber, EVR_IS, always, "1"},
    {tag::ContentDate, EVR_DA, always, "1"},
    {tag::ContentTime, EVR_TM, always, "1"},
    {tag::CompletionFlag, EVR_CS, always, "1", kNotInKeyObjects},
    {tag::CompletionFlagDescription, EVR_LO, revocable, "3", kNotInKeyObjects},
    {tag::VerificationFlag, EVR_CS, always, "1", kNotInKeyObjects},
    {tag::VerifyingObserverSequence, EVR_SQ, revocable, {}, kNotInKeyObjects},
    {tag::PredecessorDocumentsSequence, EVR_SQ, instanceList, {}, kNotInKeyObjects},
    {tag::PerformedProcedureCodeSequence, EVR_SQ, emptied, "2", kNotInKeyObjects},
    {tag::PertinentOtherEvidenceSequence, EVR_SQ, instanceList, {}, kNotInKeyObjects},
    {tag::IdenticalDocumentsSequence, EVR_SQ, instanceList},
    {tag::CurrentRequestedProcedureEvidenceSequence, EVR_SQ, instanceList},
};

/// The attributes whose repertoire depends on the Specific Character Set.
constexpr DcmTagId kFreeTexts[] = {
    tag::ReferringPhysiciansName,
    tag::StudyID,
    tag::AccessionNumber,
    tag::StudyDescription,
    tag::SeriesDescription,
    tag::PatientsName,
    tag::PatientID,
    tag::Manufacturer,
    tag::ReferencedPerformedProcedureStepSequence,
    tag::CompletionFlagDescription,
    tag::VerifyingObserverSequence,
    tag::PerformedProcedureCodeSequence,
};

// Rows held elsewhere give null instead of being left out, so that elements_ keeps the same
// positions as kAttributes.
std::unique_ptr<DcmElement> createElement(const Attribute& attribute) {
  return attribute.isElement() ? newElementForTagOrNull({attribute.id, attribute.vr}) : nullptr;
}

void readElement(const DcmItem& dataset, const Attribute& attribute, DcmElement& element,
                 ConsoleStreams* log) {
  const bool isCharacterSet = attribute.id == tag::SpecificCharacterSet;
  // Several values are let through for the character set, so that the message below can name the
  // problem, and for attributes without a type, which are read unchecked. PatientID, for example,
  // has type "2" and is verified with "1".
  const std::string_view vm = isCharacterSet || attribute.type.empty() ? "1-n" : "1";
  // A missing or wrong attribute does not stop the reading of a report; the result is dropped
  // here.
  fetchAndVerifyElement(dataset, element, vm, attribute.type, log).ignore();
  if (isCharacterSet && element.valueMultiplicity() > 1) {
    printWarningMessage(log, "Multiple values for 'SpecificCharacterSet' are not supported");
  }
  // Signatures and their parameters are taken out of the items, so they are not carried along when
  // the sequence is written again.
  if (auto* sequence = nodeCast<DcmSequenceOfItems>(&element)) {
    stripAttributeFromItems(*sequence, tag::MACParametersSequence);
    stripAttributeFromItems(*sequence, tag::DigitalSignaturesSequence);
  }
}

// For an empty element the form decides: PatientID goes in empty, StudyDescription leaves the
// dataset as it is, and CompletionFlagDescription is removed from it.
StatusCondition writeElement(DcmItem& dataset, Form form, DcmElement& element) {
  // This empties the element of the document itself, not a copy, so after writing the document no
  // longer has these items either.
  if (form == emptied) RETURN_IF_BAD(element.makeEmpty());
  if (form == always || form == emptied || !element.isEmpty()) return dataset.insertCopy(element);
  if (form == revocable) dataset.remove(element.tag().id());
  return StatusNormal;
}

}  // namespace

ReportDocument::ReportDocument(ReportDocumentType type)
    : tree_(type),
      predecessors_(tag::PredecessorDocumentsSequence),
      identicals_(tag::IdenticalDocumentsSequence),
      currentEvidence_(tag::CurrentRequestedProcedureEvidenceSequence),
      otherEvidence_(tag::PertinentOtherEvidenceSequence) {
  // Gives one entry for each row, in the order of the table. element relies on this, and
  // refreshAttributes stores into these elements, so it has to come second.
  std::ranges::transform(kAttributes, std::back_inserter(elements_), createElement);
  refreshAttributes();
}

ReportDocument::~ReportDocument() = default;

// The position of the row in the table is the index into elements_. The tag must be in the table
// and its row must be an element: a list row has a null pointer here.
DcmElement& ReportDocument::element(DcmTagId id) const {
  const auto* attribute = std::ranges::find(kAttributes, id, &Attribute::id);
  return *elements_[static_cast<size_t>(attribute - kAttributes)];
}

// The tag must belong to a row that is held as a sequence element, since the result of the cast is
// dereferenced unchecked.
DcmSequenceOfItems& ReportDocument::sequence(DcmTagId id) const {
  return *nodeCast<DcmSequenceOfItems>(&element(id));
}

// Finds the list by the tag it was constructed with, so the tag must be one of those four. The
// first dereference gives the pointer in the array, the second the list.
ReportInstanceRefList& ReportDocument::referenceList(DcmTagId id) {
  const auto lists = {&predecessors_, &identicals_, &currentEvidence_, &otherEvidence_};
  return **std::ranges::find(lists, id, &ReportInstanceRefList::sequenceTag);
}

bool ReportDocument::has(DcmTagId id) const { return !element(id).isEmpty(); }

const char* ReportDocument::wholeText(DcmTagId id) const { return elementText(element(id)); }

PlainString ReportDocument::firstValue(DcmTagId id) const { return element(id).valueString(); }

StatusCondition ReportDocument::assign(DcmTagId id, std::string_view value) {
  return element(id).setValueString(value);
}

// The tree has to be told separately, while the reference lists and coding schemes get the log
// with each call.
void ReportDocument::attachLog(ConsoleStreams* log) {
  log_ = log;
  tree_.attachLog(log);
}

// Leaves the document without a SOP class and instance UID, so checkValidity fails until a dataset
// is read or refreshAttributes runs in full.
void ReportDocument::reset() {
  tree_.reset();
  final_ = false;
  completionFlag_ = ReportCompletionFlag::invalid;
  verificationFlag_ = ReportVerificationFlag::invalid;
  characterSet_ = ReportCharacterSet::none;
  codingSchemes_.clear();
  for (const Attribute& attribute : kAttributes) {
    // Elements are emptied but stay in place, because element dereferences them without a check.
    if (attribute.isElement()) element(attribute.id).makeEmpty().ignore();
    if (attribute.form == instanceList) referenceList(attribute.id).reset();
  }
}

bool ReportDocument::checkValidity() const {
  return tree_.checkValidity() && has(tag::SOPClassUID) && has(tag::SOPInstanceUID);
}

bool ReportDocument::hasExtendedCharacters() const {
  // Goes through element, so the tags in kFreeTexts must be rows that have one. The reference
  // lists answer for themselves below.
  const auto isExtended = [&](DcmTagId id) { return objectHasExtendedCharacters(element(id)); };
  return tree_.hasExtendedCharacters() || codingSchemes_.hasExtendedCharacters() ||
         std::ranges::any_of(kFreeTexts, isExtended) || predecessors_.hasExtendedCharacters() ||
         identicals_.hasExtendedCharacters() || currentEvidence_.hasExtendedCharacters() ||
         otherEvidence_.hasExtendedCharacters();
}

// The full form also supplies identity and defaults; in both forms the flags of a report other
// than a key object are brought up to date. Values present are kept, except those that follow from
// the document type or from the flags.
void ReportDocument::refreshAttributes(bool full) {
  if (full) {
    const auto fillIn = [&](DcmTagId id, std::string_view value) {
      if (!has(id)) store(id, value);
    };
    const auto fillInUID = [&](DcmTagId id, std::string_view root) {
      if (!has(id)) store(id, createUniqueUID(root));
    };
    // Class and modality follow from the document type, so they are stored even over existing
    // values.
    store(tag::SOPClassUID, sopClassOfDocumentType(documentType()));
    store(tag::Modality, modalityOfDocumentType(documentType()));
    fillIn(tag::InstanceNumber, "1");
    fillIn(tag::SeriesNumber, "1");
    // The creation data describe the instance, so they are renewed only when a new instance UID is
    // due. The test has to come before fillInUID below, which sets that UID and would make it
    // fail.
    if (PlainString now; !has(tag::SOPInstanceUID)) {
      store(tag::InstanceCreationDate, currentDate(now));
      store(tag::InstanceCreationTime, currentTime(now));
      store(tag::InstanceCreatorUID, uid::ImplementationClass);
    }
    fillInUID(tag::SOPInstanceUID, uid::InstanceRoot);
    fillInUID(tag::StudyInstanceUID, uid::StudyRoot);
    fillInUID(tag::SeriesInstanceUID, uid::SeriesRoot);
    // The content date and time default to those of creation, which must therefore be stored
    // first.
    fillIn(tag::ContentDate, element(tag::InstanceCreationDate).text());
    fillIn(tag::ContentTime, element(tag::InstanceCreationTime).text());
  }
  // The two flags are not attributes of a key object; their rows are marked so in the table.
  if (isKeyObject()) return;
  if (completionFlag_ == ReportCompletionFlag::invalid) {
    completionFlag_ = ReportCompletionFlag::partial;
  }
  if (verificationFlag_ == ReportVerificationFlag::invalid) {
    verificationFlag_ = ReportVerificationFlag::unverified;
  }
  // The members are authoritative and the elements follow them. After a reset, for example, the
  // flags become partial and unverified, and the elements receive those terms.
  store(tag::CompletionFlag, termOfCompletionFlag(completionFlag_));
  store(tag::VerificationFlag, termOfVerificationFlag(verificationFlag_));
}

StatusCondition ReportDocument::checkDatasetForSR(const DcmItem& dataset,
                                                  ReportDocumentType& type) const {
  // Set first, so that a failed fetch does not leave the caller with an old type. If only the
  // modality is wrong, the recognised type remains set.
  type = ReportDocumentType::invalid;
  DcmUIDElement sopClass(tag::SOPClassUID);
  RETURN_IF_BAD(fetchAndVerifyElement(dataset, sopClass, "1", "1", log_));
  type = documentTypeOfSOPClass(sopClass.valueString());
  if (!documentTypeUsable(type)) {
    printErrorMessage(log_, "SOP Class UID does not match one of the known SR document classes");
    return ReportCondUnknownDocumentType;
  }
  DcmCodeStringElement found(tag::Modality);
  RETURN_IF_BAD(fetchAndVerifyElement(dataset, found, "1", "1", log_));
  if (found.valueString() != modalityOfDocumentType(type)) {
    printErrorMessage(log_, concat("Modality does not match '", modalityOfDocumentType(type),
                                   "' for ", nameOfDocumentType(type)));
    return ReportCondInvalidValue;
  }
  return StatusNormal;
}

StatusCondition ReportDocument::readDataset(const DcmItem& dataset, uint32_t flags) {
  // The old content goes before the dataset is checked, so a rejected dataset leaves an empty
  // document, not the previous one.
  reset();
  ReportDocumentType type{};
  RETURN_IF_BAD(checkDatasetForSR(dataset, type));
  // The type found in the dataset is passed along, because the tree receives it only in the last
  // step. Interpretation works on the elements and so has to follow their reading.
  readAttributes(dataset, type);
  interpretAttributes(type);
  return tree_.readDataset(dataset, type, flags);
}

// Results are ignored for each kind of attribute, so a bad one does not end the reading. Only the
// check before this and the tree after it can fail readDataset.
void ReportDocument::readAttributes(const DcmItem& dataset, ReportDocumentType type) {
  for (const Attribute& attribute : kAttributes) {
    if (!attribute.belongsTo(type)) continue;
    if (attribute.isElement()) {
      readElement(dataset, attribute, element(attribute.id), log_);
    } else if (attribute.form == schemeList) {
      codingSchemes_.readDataset(dataset, log_).ignore();
    } else {
      referenceList(attribute.id).readDataset(dataset, log_).ignore();
    }
  }
}

void ReportDocument::interpretAttributes(ReportDocumentType type) {
  const auto interpret = [&](DcmTagId id, std::string_view name, auto valueOfTerm) {
    const PlainString term = firstValue(id);
    const auto value = valueOfTerm(term);
    // The value-initialised enumerator counts as an unknown term. It is reported and still
    // returned, and reading goes on.
    if (value == decltype(value){}) printUnsupportedValueMessage(log_, name, term);
    return value;
  };
  if (type != ReportDocumentType::keyObjectSelection) {
    completionFlag_ = interpret(tag::CompletionFlag, "CompletionFlag", completionFlagOfTerm);
    verificationFlag_ =
        interpret(tag::VerificationFlag, "VerificationFlag", verificationFlagOfTerm);
  }
  // An absent character set is not an unsupported one: characterSet_ keeps the none that reset
  // gave it, and no message is printed.
  if (!firstValue(tag::SpecificCharacterSet).empty()) {
    characterSet_ =
        interpret(tag::SpecificCharacterSet, "SpecificCharacterSet", characterSetOfTerm);
  }
}

StatusCondition ReportDocument::writeDataset(DcmItem& dataset, DcmNodeStack* markedItems) {
  // Comes before the refresh, so it judges the class and instance UIDs as they stand, and an
  // invalid document leaves the dataset untouched.
  if (!checkValidity()) return ReportCondInvalidDocument;
  // Puts the terms of the current flags into their elements, which the loop below copies.
  refreshAttributes();
  if (isKeyObject() && currentEvidence_.isEmpty()) {
    // The object needs the sequence, with an item, but only the caller knows what goes in it.
    printWarningMessage(log_,
                        "Current Requested Procedure Evidence is empty in a Key Object Selection");
  }
  for (const Attribute& attribute : kAttributes) {
    if (!attribute.belongsTo(documentType())) {
      // The dataset may already hold attributes of another document type. For a key object this
      // takes out CompletionFlag, for example.
      dataset.remove(attribute.id);
    } else if (attribute.isElement()) {
      // The first failure ends the writing, and the attributes written up to then remain in the
      // dataset.
      RETURN_IF_BAD(writeElement(dataset, attribute.form, element(attribute.id)));
    } else if (attribute.form == schemeList) {
      RETURN_IF_BAD(codingSchemes_.writeDataset(dataset, log_));
    } else {
      RETURN_IF_BAD(referenceList(attribute.id).writeDataset(dataset, log_));
    }
  }
  return tree_.writeDataset(dataset, markedItems);
}

}  // namespace zolpren
