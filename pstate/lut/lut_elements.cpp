/*
 * Copies the descriptor, data and explanation of a lookup table between elements, plain items and
 * single-item sequences. The sequence functions find or build the item and leave its contents to
 * the item functions.
 */
#include "pstate/lut/lut_elements.h"

#include <span>
#include <utility>

namespace zolpren {
namespace {

/// The most words that fit the 16-bit length field of US and SS in explicit VR.
constexpr size_t kMaxShortFormWords = 32767;

StatusCondition insertLutData(DcmItem& item, const DcmUShortElement& data) {
  std::span<const uint16_t> words;
  RETURN_IF_BAD(data.getArrayU16(words));
  // 32767 words take 65534 bytes, which still fits. One more would take 65536, beyond the 65535 of
  // a 16-bit length, so such data goes out as OW, whose length field has 32 bits.
  if (words.size() <= kMaxShortFormWords) return insertCopy(item, data);
  return item.setElementArrayU16(DcmTagDescriptor(tag::LUTData, EVR_OW), words);
}

}  // namespace

bool LutElements::isComplete() const {
  return hasValues(descriptor, kDescriptorValues) && !data.isEmpty();
}

StatusCondition LutElements::assign(const DcmElement& newDescriptor, const DcmElement& newData,
                                    const DcmElement& newExplanation) {
  // Built aside and moved in at the end, so a refused table leaves the present one whole.
  LutElements table;
  const bool copied = table.descriptor.assignFrom(newDescriptor).good() &&
                      table.data.assignFrom(newData).good() &&
                      table.explanation.assignFrom(newExplanation).good();
  // The explanation may be empty, but a failure to copy it still refuses the table.
  if (!copied || !table.isComplete()) return DcmCondIllegalCall;
  *this = std::move(table);
  return StatusNormal;
}

StatusCondition LutElements::readFromItem(const DcmItem& item) {
  return readAttributes(item, descriptor, explanation, data);
}

StatusCondition LutElements::writeToItem(DcmItem& item) const {
  RETURN_IF_BAD(insertCopy(item, descriptor));
  RETURN_IF_BAD(insertLutData(item, data));
  return insertCopyIfSet(item, explanation);
}

StatusCondition LutElements::readFromSequence(const DcmItem& parent, DcmTagId sequenceTag,
                                              ItemCount count) {
  const DcmItem* item = nullptr;
  RETURN_IF_BAD(findOptionalItem(parent, sequenceTag, count, item));
  // No item counts as success and leaves the members as they were.
  if (!item) return StatusNormal;
  return readFromItem(*item);
}

StatusCondition LutElements::writeAsSequence(DcmItem& parent, DcmTagId sequenceTag) const {
  DcmItem item;
  // The item is completed first, so a failure adds nothing to `parent`.
  RETURN_IF_BAD(writeToItem(item));
  return parent.setSingleItemSequence(sequenceTag, std::move(item));
}

}  // namespace zolpren
