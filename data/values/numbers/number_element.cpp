/*
 * Implements arrays of binary numbers and tags once for all value types. Reading views the stored
 * bytes as a span of `T`, from which single values, text and dumps are taken; writing stores the
 * bytes of a whole array or overwrites one position. Text input is parsed completely before
 * anything is stored. The overloads of `formatNumber` and the specialisations of `parseNumber`
 * hold what differs between types.
 */
#include "data/values/numbers/number_element.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <optional>
#include <string>

#include "data/tree/text_forms.h"
#include "data/values/value_list.h"
#include "support/text/characters.h"
#include "support/text/format.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

// The value's bytes are viewed directly as `DcmTagId`, so padding or an extra member would
// misplace every tag after the first.
static_assert(sizeof(DcmTagId) == 2 * sizeof(uint16_t), "a tag is stored as group and element");

PlainString formatNumber(std::integral auto value) { return concat(value); }
PlainString formatNumber(std::floating_point auto value) { return FileAndTextUtil::ftoa(value); }
PlainString formatNumber(DcmTagId value) {
  return formatText("(%4.4x,%4.4x)", value.groupNumber(), value.elementNumber());
}

template <typename T>
std::optional<T> parseNumber(std::string_view text) {
  if constexpr (std::integral<T>) {
    return parseLeadingInteger<T>(text);
  } else {
    bool converted = false;
    const auto value = static_cast<T>(FileAndTextUtil::atof(text, &converted));
    // Finiteness is tested after the conversion to `T`, so a number that is finite as a double but
    // infinite as a float is refused.
    return converted && std::isfinite(value) ? std::optional(value) : std::nullopt;
  }
}

template <>
std::optional<uint16_t> parseNumber(std::string_view text) {
  // The unsigned reading goes first, so 40000 stays 40000. Only when it fails is the signed one
  // tried, which turns -1 into 65535; -40000 fits neither and is refused.
  if (const auto value = parseLeadingInteger<uint16_t>(text)) return value;
  const auto negative = parseLeadingInteger<int16_t>(text);
  return negative ? std::optional(static_cast<uint16_t>(*negative)) : std::nullopt;
}

template <>
std::optional<DcmTagId> parseNumber(std::string_view text) {
  // Each call consumes what it has read from `text`, so the order matters: for "(0008,0018)" the
  // first takes "(0008" and the second ",0018", both as hexadecimal.
  const auto scanAfter = [&text](char delimiter, uint16_t& number) {
    return takeCharacter(text, delimiter) &&
           scanInteger(text, number, NumberBase::hexadecimal) == NumberStatus::normal;
  };
  uint16_t group = 0;
  uint16_t element = 0;
  if (!scanAfter('(', group) || !scanAfter(',', element)) return std::nullopt;
  return DcmTagId(group, element);
}

/// As many of the values as fit into `width` characters, and "..." for the rest.
template <typename T>
std::string listNumbers(std::span<const T> values, size_t width = std::string::npos) {
  std::string list;
  for (size_t index = 0; index < values.size(); ++index) {
    const PlainString next = concat(index > 0 ? "\\" : "", formatNumber(values[index]));
    // Room for the ellipsis is kept until the last value. With width 10, the values 100, 200 and
    // 300 give "100\200...": the second fits exactly as 3 + 4 + 3, and the third would need 7 + 4.
    const size_t reserved = index + 1 < values.size() ? kDumpEllipsis.size() : 0;
    if (list.size() + next.size() + reserved > width) return list += kDumpEllipsis;
    list += next.view();
  }
  return list;
}

}  // namespace

template <typename T>
StatusCondition DcmNumberElement<T>::getArray(std::span<const T>& values) const {
  return viewValue(*this, values);
}

template <typename T>
StatusCondition DcmNumberElement<T>::getValue(T& value, uint32_t position) const {
  // Cleared first, so that a failure in `getArray` does not leave the caller's old number in
  // place.
  value = T{};
  std::span<const T> values;
  RETURN_IF_BAD(getArray(values));
  // A class may count fewer values than it stores. OF reports one, so only its first float can be
  // reached by position; the minimum also covers an empty span.
  values = values.first(std::min<size_t>(values.size(), valueMultiplicity()));
  return record(pickValue(values, position, value));
}

template <typename T>
StatusCondition DcmNumberElement<T>::setArray(std::span<const T> values) {
  return storeValueBytes(values.data(), values.size_bytes());
}

template <typename T>
StatusCondition DcmNumberElement<T>::setValue(T value, uint32_t position) {
  // The offset is computed in 64 bits. With a width of 4, position 1073741824 would wrap to 0 in
  // 32 bits and overwrite the first value.
  return overwriteValuePart(&value, uint64_t{position} * kWidth, kWidth);
}

template <typename T>
StatusCondition DcmNumberElement<T>::getValueString(PlainString& value, uint32_t position,
                                                    bool /*normalise*/) const {
  T number{};
  RETURN_IF_BAD(getValue(number, position));
  value = formatNumber(number);
  return StatusNormal;
}

template <typename T>
StatusCondition DcmNumberElement<T>::getAllValuesString(PlainString& value,
                                                        bool /*normalise*/) const {
  std::span<const T> values;
  StatusCondition result = getArray(values);
  value = listNumbers(values);
  return result;
}

template <typename T>
StatusCondition DcmNumberElement<T>::setValueText(std::string_view text) {
  Buffer values;
  // Parsing goes into a separate buffer, so a bad entry returns before the element is touched.
  RETURN_IF_BAD(record(parseValueList<T>(text, parseNumber<T>, values)));
  return setArray(values.as<T>());
}

template <typename T>
StatusCondition DcmNumberElement<T>::validateValue(bool correct) {
  // Ten bytes of a 4-byte type leave a surplus of 2, and correction cuts the length to 8. The
  // surplus is taken before that, so the result still reports it.
  const uint32_t surplus = length() % kWidth;
  if (correct) setLength(length() - surplus);
  return record(surplus != 0 ? DcmCondCorruptedData : StatusNormal);
}

template <typename T>
void DcmNumberElement<T>::dump(std::ostream& out, DcmPrintFlags flags, int level,
                               const char* /*pixelFileName*/, int32_t* /*pixelCounter*/) const {
  // Tested before `getArray`, so that a dump asks only for values already loaded.
  if (!isValueLoaded()) return printLine(out, flags, level, kDumpNotLoaded);
  std::span<const T> values;
  if (getArray(values).bad() || values.data() == nullptr) {
    return printLine(out, flags, level, kDumpNoValue);
  }
  const bool shorten = (flags & printShortenValues) != 0;
  printLine(out, flags, level,
            listNumbers(values, shorten ? kMaxPrintedLength : std::string::npos));
}

// The member definitions are visible only in this file, so a new value type needs a line here and
// an `extern template` in the header.
template class DcmNumberElement<uint16_t>;
template class DcmNumberElement<int16_t>;
template class DcmNumberElement<uint32_t>;
template class DcmNumberElement<int32_t>;
template class DcmNumberElement<float>;
template class DcmNumberElement<double>;
template class DcmNumberElement<DcmTagId>;

}  // namespace zolpren
