#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

#include "data/values/element_class.h"

namespace zolpren {

/// The base of the elements whose value is an array of binary numbers, or of tags.
template <typename T>
class DcmNumberElement : public DcmElement {
 public:
  /// A failure leaves `value` alone.
  StatusCondition getValueString(PlainString& value, uint32_t position = 0,
                                 bool normalise = true) const override;
  StatusCondition getAllValuesString(PlainString& value, bool normalise = true) const override;

  /// Takes values separated by backslashes. One that is missing, no number or out of range is
  /// `DcmCondCorruptedData`, and the old values stay.
  StatusCondition setValueText(std::string_view text) override;

  /// Bytes after the last whole value are `DcmCondCorruptedData`, also when `correct` drops them.
  StatusCondition validateValue(bool correct = false) override;

  uint32_t valueMultiplicity() const override { return length() / kWidth; }
  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;

 protected:
  DcmNumberElement(const DcmTagDescriptor& tag, uint32_t length) : DcmElement(tag, length) {}

  /// An empty element is `DcmCondIllegalCall`, a position beyond the values
  /// `StatusIllegalParameter`. A failure gives 0, or the tag (FFFF,FFFF).
  StatusCondition getValue(T& value, uint32_t position) const;
  StatusCondition getArray(std::span<const T>& values) const;

  /// A position that would leave a gap is `DcmCondIllegalCall`.
  StatusCondition setValue(T value, uint32_t position);
  StatusCondition setArray(std::span<const T> values);

 private:
  static constexpr uint32_t kWidth = sizeof(T);
};

extern template class DcmNumberElement<uint16_t>;
extern template class DcmNumberElement<int16_t>;
extern template class DcmNumberElement<uint32_t>;
extern template class DcmNumberElement<int32_t>;
extern template class DcmNumberElement<float>;
extern template class DcmNumberElement<double>;
extern template class DcmNumberElement<DcmTagId>;

}  // namespace zolpren
