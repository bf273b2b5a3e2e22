/*
 * Adds what tags and record offsets need beyond the shared number code: access to tags as 16-bit
 * words, and a borrowed record pointer that is kept beside the stored offset and checked against
 * it.
 */
#include "data/values/numbers/number_elements.h"

#include "data/values/value_list.h"

namespace zolpren {

StatusCondition DcmTagValueElement::getArrayU16(std::span<const uint16_t>& values) const {
  return viewValue(*this, values);
}

StatusCondition DcmTagValueElement::setArrayU16(std::span<const uint16_t> values) {
  // Three words would be one tag and a half, so they are refused before the old value is replaced.
  if (values.size() % 2 != 0) return record(StatusIllegalParameter);
  return storeValueBytes(values.data(), values.size_bytes());
}

DcmDirectoryRecord* DcmRecordOffsetElement::referencedRecord() const {
  setError(StatusNormal);
  return referencedRecord_;
}

StatusCondition DcmRecordOffsetElement::setReferencedRecord(DcmDirectoryRecord* target) {
  referencedRecord_ = target;
  return record(StatusNormal);
}

StatusCondition DcmRecordOffsetElement::makeEmpty() {
  referencedRecord_ = nullptr;
  return DcmULongElement::makeEmpty();
}

StatusCondition DcmRecordOffsetElement::validateValue(bool correct) {
  RETURN_IF_BAD(DcmULongElement::validateValue(correct));
  if (length() == 0) return StatusNormal;

  uint32_t offset = 0;
  RETURN_IF_BAD(getValueU32(offset));
  // Offset 0 needs no record.
  return record(offset != 0 && referencedRecord_ == nullptr ? DcmCondCorruptedData : StatusNormal);
}

}  // namespace zolpren
