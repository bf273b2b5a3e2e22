#pragma once

#include <cstdint>
#include <span>

#include "data/values/numbers/number_element.h"

namespace zolpren {

class DcmDirectoryRecord;

/// US. As text it also takes -32768 to -1, as two's complement, because it stands in for the
/// attributes that may be US or SS.
class DcmUShortElement
    : public DcmElementClass<DcmUShortElement, DcmNumberElement<uint16_t>, EVR_US> {
 public:
  using DcmElementClass::DcmElementClass;

  StatusCondition getValueU16(uint16_t& value, uint32_t position = 0) const override {
    return getValue(value, position);
  }
  StatusCondition getArrayU16(std::span<const uint16_t>& values) const override {
    return getArray(values);
  }
  StatusCondition setValueU16(uint16_t value, uint32_t position = 0) override {
    return setValue(value, position);
  }
  StatusCondition setArrayU16(std::span<const uint16_t> values) override {
    return setArray(values);
  }
};

/// SS.
class DcmSShortElement
    : public DcmElementClass<DcmSShortElement, DcmNumberElement<int16_t>, EVR_SS> {
 public:
  using DcmElementClass::DcmElementClass;

  StatusCondition getValueS16(int16_t& value, uint32_t position = 0) const override {
    return getValue(value, position);
  }
  StatusCondition getArrayS16(std::span<const int16_t>& values) const override {
    return getArray(values);
  }
  StatusCondition setValueS16(int16_t value, uint32_t position = 0) override {
    return setValue(value, position);
  }
  StatusCondition setArrayS16(std::span<const int16_t> values) override { return setArray(values); }
};

/// UL.
class DcmULongElement
    : public DcmElementClass<DcmULongElement, DcmNumberElement<uint32_t>, EVR_UL> {
 public:
  using DcmElementClass::DcmElementClass;

  StatusCondition getValueU32(uint32_t& value, uint32_t position = 0) const override {
    return getValue(value, position);
  }
  StatusCondition getArrayU32(std::span<const uint32_t>& values) const override {
    return getArray(values);
  }
  StatusCondition setValueU32(uint32_t value, uint32_t position = 0) override {
    return setValue(value, position);
  }
  StatusCondition setArrayU32(std::span<const uint32_t> values) override {
    return setArray(values);
  }
};

/// SL.
class DcmSLongElement : public DcmElementClass<DcmSLongElement, DcmNumberElement<int32_t>, EVR_SL> {
 public:
  using DcmElementClass::DcmElementClass;

  StatusCondition getValueS32(int32_t& value, uint32_t position = 0) const override {
    return getValue(value, position);
  }
  StatusCondition getArrayS32(std::span<const int32_t>& values) const override {
    return getArray(values);
  }
  StatusCondition setValueS32(int32_t value, uint32_t position = 0) override {
    return setValue(value, position);
  }
  StatusCondition setArrayS32(std::span<const int32_t> values) override { return setArray(values); }
};

/// FL. Its text has six significant digits.
class DcmFloat32Element
    : public DcmElementClass<DcmFloat32Element, DcmNumberElement<float>, EVR_FL> {
 public:
  using DcmElementClass::DcmElementClass;

  StatusCondition getValueF32(float& value, uint32_t position = 0) const override {
    return getValue(value, position);
  }
  StatusCondition getArrayF32(std::span<const float>& values) const override {
    return getArray(values);
  }
  StatusCondition setValueF32(float value, uint32_t position = 0) override {
    return setValue(value, position);
  }
  StatusCondition setArrayF32(std::span<const float> values) override { return setArray(values); }
};

/// FD. Its text has six significant digits.
class DcmFloat64Element
    : public DcmElementClass<DcmFloat64Element, DcmNumberElement<double>, EVR_FD> {
 public:
  using DcmElementClass::DcmElementClass;

  StatusCondition getValueF64(double& value, uint32_t position = 0) const override {
    return getValue(value, position);
  }
  StatusCondition getArrayF64(std::span<const double>& values) const override {
    return getArray(values);
  }
  StatusCondition setValueF64(double value, uint32_t position = 0) override {
    return setValue(value, position);
  }
  StatusCondition setArrayF64(std::span<const double> values) override { return setArray(values); }
};

/// AT: attribute tags, whose text is "(gggg,eeee)". The arrays have two words for each tag.
class DcmTagValueElement
    : public DcmElementClass<DcmTagValueElement, DcmNumberElement<DcmTagId>, EVR_AT> {
 public:
  using DcmElementClass::DcmElementClass;

  StatusCondition getValueTag(DcmTagId& value, uint32_t position = 0) const override {
    return getValue(value, position);
  }
  StatusCondition setValueTag(DcmTagId value, uint32_t position = 0) override {
    return setValue(value, position);
  }
  StatusCondition getArrayU16(std::span<const uint16_t>& values) const override;

  /// An odd number of words is `StatusIllegalParameter`.
  StatusCondition setArrayU16(std::span<const uint16_t> values) override;
};

/// OF: a run of floats that counts as one value. `getArrayF32` and `getAllValuesString` give all.
class DcmOtherFloatElement
    : public DcmElementClass<DcmOtherFloatElement, DcmFloat32Element, EVR_OF> {
 public:
  using DcmElementClass::DcmElementClass;

  uint32_t valueMultiplicity() const override { return 1; }
};

/// The offset of a record in a DICOMDIR, together with that record, which is borrowed.
class DcmRecordOffsetElement
    : public DcmElementClass<DcmRecordOffsetElement, DcmULongElement, EVR_up> {
 public:
  using DcmElementClass::DcmElementClass;

  DcmDirectoryRecord* referencedRecord() const;
  StatusCondition setReferencedRecord(DcmDirectoryRecord* target);

  /// Also forgets the record.
  StatusCondition makeEmpty() override;

  /// An offset other than 0 without a record is `DcmCondCorruptedData`.
  StatusCondition validateValue(bool correct = false) override;

 private:
  DcmDirectoryRecord* referencedRecord_ = nullptr;
};

}  // namespace zolpren
