#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "data/values/binary/binary_element.h"
#include "data/values/element_class.h"
#include "support/base/buffer.h"

namespace zolpren {

/// An OB or OW value that can be read and set both as bytes and as words. The bytes are always
/// those of little-endian words, whatever syntax they came in.
///
/// The array setters keep the VR, which is OW when the dictionary leaves the choice; `changeVR`
/// sets another. A failed store keeps the old value.
class DcmSwitchableBinaryElement : public DcmBinaryElement {
 public:
  explicit DcmSwitchableBinaryElement(const DcmTagDescriptor& tag, uint32_t length = 0);

  StatusCondition getArrayU8(std::span<const uint8_t>& values) const override;
  StatusCondition getArrayU16(std::span<const uint16_t>& values) const override;
  StatusCondition setArrayU8(std::span<const uint8_t> values) override;
  StatusCondition setArrayU16(std::span<const uint16_t> values) override;

  /// As the array setters, but takes the bytes or words over instead of copying them.
  virtual StatusCondition adoptArray(Buffer values);

  /// These replace the value by zeros for the caller to fill in, and make the VR OB or OW. A
  /// failure gives an empty span.
  virtual StatusCondition allocateByteArray(size_t count, std::span<uint8_t>& bytes);
  virtual StatusCondition allocateWordArray(size_t count, std::span<uint16_t>& words);

  std::unique_ptr<DcmNode> duplicate() const override;

  /// Fails only for big-endian words that lie in their file and cannot be loaded.
  StatusCondition changeVR(DcmVRKind vr) override;

  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer,
                        DcmEncodingType encoding = lengthUndefined) override;

 private:
  StatusCondition makeLittleEndian();

  template <typename T>
  StatusCondition allocateArray(size_t count, DcmVRKind vr, std::span<T>& values);
};

/// Overlay Data (60xx,3000).
class DcmOverlayDataElement
    : public DcmElementClass<DcmOverlayDataElement, DcmSwitchableBinaryElement, EVR_OverlayData> {
 public:
  using DcmElementClass::DcmElementClass;
};

}  // namespace zolpren
