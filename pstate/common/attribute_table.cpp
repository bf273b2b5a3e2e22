/*
 * Copies single elements between an item and an object's members, swapping in the repeating group
 * on the way in and out, and looks up optional sequences. Attribute tables and sequence lists rely
 * on it for how absent and mistyped data is treated.
 */
#include "pstate/common/attribute_table.h"

#include <memory>
#include <utility>

namespace zolpren {

StatusCondition readAttribute(const DcmItem& item, DcmElement& member, RepeatingGroup group) {
  const DcmTagId id = member.tag().id();
  const DcmElement* found = item.find(group ? id.inGroup(*group) : id);
  if (!found) return StatusNormal;

  const StatusCondition assigned = member.assignFrom(*found);
  if (assigned == DcmCondInvalidVR) return DcmCondIllegalCall;
  RETURN_IF_BAD(assigned);
  // Parsing may have left long values on disk, so they are fetched while the member is being
  // filled.
  return member.loadDeferredValues();
}

StatusCondition insertCopy(DcmItem& item, const DcmElement& member, RepeatingGroup group) {
  if (!group) return item.insertCopy(member);
  return item.insert(member.copyInGroup(*group), /*replaceOld=*/true);
}

StatusCondition insertCopyIfSet(DcmItem& item, const DcmElement& member, RepeatingGroup group) {
  if (member.isEmpty()) return StatusNormal;
  return insertCopy(item, member, group);
}

StatusCondition findOptionalSequence(const DcmItem& item, DcmTagId sequenceTag,
                                     const DcmSequenceOfItems*& sequence) {
  sequence = item.find<DcmSequenceOfItems>(sequenceTag);
  // The typed search gives null both for an absent tag and for another kind of element; this tells
  // them apart.
  if (!sequence && item.containsTag(sequenceTag)) return DcmCondIllegalCall;
  return StatusNormal;
}

StatusCondition findOptionalItem(const DcmItem& item, DcmTagId sequenceTag, ItemCount count,
                                 const DcmItem*& found) {
  found = nullptr;
  const DcmSequenceOfItems* sequence = nullptr;
  RETURN_IF_BAD(findOptionalSequence(item, sequenceTag, sequence));
  if (!sequence) return StatusNormal;
  // Two items fail `exactlyOne` but give the first under `atLeastOne`; no items fail both.
  if (count == ItemCount::exactlyOne && sequence->count() != 1) return DcmCondTagNotFound;
  found = sequence->itemAt(0);
  return found ? StatusNormal : DcmCondTagNotFound;
}

}  // namespace zolpren
