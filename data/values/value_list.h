#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "data/tree/element.h"

// What the elements whose value is an array have in common.

namespace zolpren {

/// The value in the local byte order as whole units of `T`, whatever the VR. The span's data is
/// null when there is no value or it cannot be loaded.
template <typename T>
StatusCondition viewValue(const DcmElement& element, std::span<const T>& values) {
  const auto* first = reinterpret_cast<const T*>(element.valueInByteOrder());
  values = {first, first != nullptr ? element.length() / sizeof(T) : 0};
  return element.errorCondition();
}

/// One value of such a view. Without a value it is `DcmCondIllegalCall`, and for a position beyond
/// the values `StatusIllegalParameter`.
template <typename T>
StatusCondition pickValue(std::span<const T> values, uint32_t position, T& value) {
  if (values.data() == nullptr) return DcmCondIllegalCall;
  if (position >= values.size()) return StatusIllegalParameter;
  value = values[position];
  return StatusNormal;
}

/// Fills `values` with what `parse` makes of each backslash-separated field; the empty text has
/// none. A field for which it returns nothing is `DcmCondCorruptedData`.
template <typename T>
StatusCondition parseValueList(std::string_view text, std::optional<T> (*parse)(std::string_view),
                               Buffer& values) {
  RETURN_IF_BAD(values.allocate<T>(text.empty() ? 0 : countMultiValues(text)));
  std::optional<std::string_view> cursor = text;
  for (T& value : values.as<T>()) {
    const std::optional<T> parsed = parse(*takeNextMultiValue(cursor));
    if (!parsed) return DcmCondCorruptedData;
    value = *parsed;
  }
  return StatusNormal;
}

}  // namespace zolpren
