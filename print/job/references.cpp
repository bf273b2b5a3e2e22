#include "print/job/references.h"

#include <utility>

#include "print/job/lut_list.h"
#include "pstate/common/presentation_helpers.h"

namespace zolpren {

StatusCondition putReferenceSequence(DcmItem& parent, DcmTagId sequenceTag,
                                     std::string_view classUID, std::string_view instanceUID) {
  DcmItem item;
  RETURN_IF_BAD(putSopReference(item, classUID, instanceUID));
  return parent.setSingleItemSequence(sequenceTag, std::move(item));
}

StatusCondition writeStoredLutReference(DcmItem& parent, const DcmElement& reference) {
  if (reference.isEmpty()) return StatusNormal;
  DcmItem item;
  RETURN_IF_BAD(insertCopy(item, reference));
  return parent.setSingleItemSequence(tag::ReferencedPresentationLUTSequence, std::move(item));
}

StatusCondition readStoredLutReference(const DcmItem& parent, DcmElement& reference,
                                       const StoredPrintPresentationLutList& luts,
                                       const LogSettings& log, std::string_view parentName) {
  const DcmItem* item = nullptr;
  StatusCondition found =
      findOptionalItem(parent, tag::ReferencedPresentationLUTSequence, ItemCount::exactlyOne, item);
  if (found == DcmCondTagNotFound) {
    log.print("Error: found ", parentName,
              " in Stored Print with ReferencedPresentationLUTSequence number of items != 1");
  }
  if (!item) return found;

  RETURN_IF_BAD(readAttribute(*item, reference));
  if (reference.isEmpty()) return StatusNormal;
  const PlainString lutUID = reference.valueString();
  if (!luts.findByUID(lutUID)) {
    log.print("Error: ", parentName, " presentation LUT reference cannot be resolved");
    return DcmCondIllegalCall;
  }
  // Later look-ups go by the whole text, so further values would lose the image its LUT.
  return reference.setValueText(lutUID);
}

}  // namespace zolpren
