/*
 * Fills, loads and saves DICOM objects in small steps that report a status. Text goes in through
 * `putStringElement`, which the SOP reference helpers build on, so the dictionary VR is checked in
 * one place.
 */
#include "pstate/common/presentation_helpers.h"

#include <algorithm>
#include <utility>

#include "data/dict/tags.h"
#include "data/values/elements.h"

namespace zolpren {

void putCurrentDate(PlainString& text) { DcmDateElement::currentDateText(text).ignore(); }

void putCurrentTime(PlainString& text) {
  DcmTimeElement::currentTimeText(text, /*seconds=*/true, /*fraction=*/false).ignore();
}

StatusCondition openDicomFile(std::string_view fileName, std::unique_ptr<DcmFileFormat>& file) {
  // The old file is dropped before loading, and the new one is handed over only once complete, so
  // a failure cannot leave either behind.
  file.reset();
  auto loaded = std::make_unique<DcmFileFormat>();
  RETURN_IF_BAD(loaded->loadFromFile(fileName));
  file = std::move(loaded);
  return StatusNormal;
}

StatusCondition storeDicomFile(std::string_view fileName, DcmFileFormat& file, bool explicitVR) {
  const DcmXferSyntax xfer = explicitVR ? XS_LittleEndianExplicit : XS_LittleEndianImplicit;
  return file.saveToFile(fileName, xfer, lengthExplicit, groupLengthRecalculate, paddingRemove);
}

StatusCondition putStringElement(DcmItem& item, DcmTagId id, std::string_view text) {
  const DcmTagDescriptor descriptor(id);
  if (!descriptor.vr().isStringVR() || descriptor.evr() == EVR_UT) return DcmCondIllegalCall;
  return item.setElementText(descriptor, text);
}

StatusCondition putUnsignedShortElement(DcmItem& item, DcmTagId id, uint16_t value) {
  // Naming US matters for tags that the dictionary allows to be either US or SS.
  return item.setElementU16(DcmTagDescriptor(id, EVR_US), value);
}

void putDefaultIfEmpty(StatusCondition& status, DcmElement& element, std::string_view text) {
  // In a run of these calls, the first failure stands and the later calls do nothing, so one check
  // at the end is enough.
  if (status.good() && element.isEmpty()) status = element.setValueText(text);
}

StatusCondition putSopReference(DcmItem& item, std::string_view classUID,
                                std::string_view instanceUID) {
  // If the second element fails, the first stays in the item.
  RETURN_IF_BAD(putStringElement(item, tag::ReferencedSOPClassUID, classUID));
  return putStringElement(item, tag::ReferencedSOPInstanceUID, instanceUID);
}

bool hasReferencedSopClass(const DcmSequenceOfItems& sequence, std::string_view classUID) {
  // Without this, an item whose UID is empty would match.
  if (classUID.empty()) return false;
  return std::any_of(sequence.begin(), sequence.end(), [&](const DcmItem& item) {
    const DcmElement* reference = item.find(tag::ReferencedSOPClassUID);
    return reference && reference->valueString() == classUID;
  });
}

// Does not look for an item with the same UID; `hasReferencedSopClass` answers that beforehand.
StatusCondition appendReferencedSopItem(DcmSequenceOfItems& sequence, std::string_view classUID) {
  if (classUID.empty()) return DcmCondIllegalCall;
  auto item = std::make_unique<DcmItem>();
  RETURN_IF_BAD(putStringElement(*item, tag::ReferencedSOPClassUID, classUID));
  return sequence.appendItem(std::move(item));
}

}  // namespace zolpren
