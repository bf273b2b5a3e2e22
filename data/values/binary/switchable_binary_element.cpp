#include "data/values/binary/switchable_binary_element.h"

#include <utility>

#include "data/values/value_list.h"

namespace zolpren {

// So bytes and words are two views of one buffer, and going from one to the other swaps nothing.
static_assert(localByteOrder == BO_littleEndian);

DcmSwitchableBinaryElement::DcmSwitchableBinaryElement(const DcmTagDescriptor& tag, uint32_t length)
    : DcmBinaryElement(tag, length) {
  if (tag.evr() == EVR_ox || tag.evr() == EVR_lt) setTagVR(EVR_OW);
}

std::unique_ptr<DcmNode> DcmSwitchableBinaryElement::duplicate() const {
  return std::make_unique<DcmSwitchableBinaryElement>(*this);
}

StatusCondition DcmSwitchableBinaryElement::getArrayU8(std::span<const uint8_t>& values) const {
  return viewValue(*this, values);
}

StatusCondition DcmSwitchableBinaryElement::getArrayU16(std::span<const uint16_t>& values) const {
  return viewValue(*this, values);
}

StatusCondition DcmSwitchableBinaryElement::setArrayU8(std::span<const uint8_t> values) {
  return storeValueBytes(values.data(), values.size_bytes());
}

StatusCondition DcmSwitchableBinaryElement::setArrayU16(std::span<const uint16_t> values) {
  return storeValueBytes(values.data(), values.size_bytes());
}

StatusCondition DcmSwitchableBinaryElement::adoptArray(Buffer values) {
  return adoptValue(std::move(values));
}

template <typename T>
StatusCondition DcmSwitchableBinaryElement::allocateArray(size_t count, DcmVRKind vr,
                                                          std::span<T>& values) {
  values = {};
  if (count > kMaxValueLength / sizeof(T)) return record(StatusIllegalParameter);
  RETURN_IF_BAD(allocateZeroedValue(count * sizeof(T)));
  setTagVR(vr);
  values = {reinterpret_cast<T*>(valueBytes()), count};
  return StatusNormal;
}

StatusCondition DcmSwitchableBinaryElement::allocateByteArray(size_t count,
                                                              std::span<uint8_t>& bytes) {
  return allocateArray(count, EVR_OB, bytes);
}

StatusCondition DcmSwitchableBinaryElement::allocateWordArray(size_t count,
                                                              std::span<uint16_t>& words) {
  return allocateArray(count, EVR_OW, words);
}

// Only the VR that a value came with tells whether a big-endian stream had its bytes swapped, so
// this precedes every change of the VR.
StatusCondition DcmSwitchableBinaryElement::makeLittleEndian() {
  if (byteOrder() == BO_littleEndian) return StatusNormal;
  if (tag().vr().valueWidth() <= 1) {
    setByteOrder(BO_littleEndian);
    return StatusNormal;
  }
  valueInByteOrder(BO_littleEndian);
  return errorCondition();
}

StatusCondition DcmSwitchableBinaryElement::changeVR(DcmVRKind vr) {
  RETURN_IF_BAD(makeLittleEndian());
  return DcmBinaryElement::changeVR(vr);
}

StatusCondition DcmSwitchableBinaryElement::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                                  DcmEncodingType encoding) {
  if (tag().evr() != EVR_OB || xfer != XS_BigEndianImplicit) {
    return DcmBinaryElement::write(stream, xfer, encoding);
  }

  // Without a VR in the stream, a reader takes the value for words (PS3.5 A.1).
  RETURN_IF_BAD(padToEven());
  RETURN_IF_BAD(makeLittleEndian());
  setTagVR(EVR_OW);
  StatusCondition result = DcmBinaryElement::write(stream, xfer, encoding);
  setTagVR(EVR_OB);
  return result;
}

}  // namespace zolpren
