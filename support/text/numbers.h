#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

/// Integers from text. The grammar is `scanf`'s (white space, a sign, digits), but a number that
/// does not fit its type is reported and never wraps. Floating point: `FileAndTextUtil::atof`.
namespace zolpren {

enum class NumberBase : uint8_t {
  decimal,
  /// With or without "0x".
  hexadecimal,
  /// As in C: hexadecimal after "0x", octal after "0", else decimal.
  byPrefix,
};

enum class NumberStatus : uint8_t { normal, invalid, underflow, overflow };

namespace detail {

struct ScannedInteger {
  uint64_t magnitude = 0;
  bool negative = false;
  bool beyond64Bits = false;
};

std::optional<ScannedInteger> scanMagnitude(std::string_view& text, NumberBase base);

}  // namespace detail

/// Reads the integer that `text` begins with and removes it from `text`. Without one, neither
/// argument changes. One that is out of range gives the nearest value of `T`.
template <std::integral T>
NumberStatus scanInteger(std::string_view& text, T& value, NumberBase base = NumberBase::decimal) {
  using Limits = std::numeric_limits<T>;
  const auto scanned = detail::scanMagnitude(text, base);
  if (!scanned) return NumberStatus::invalid;

  const T bound = scanned->negative ? Limits::min() : Limits::max();
  const auto withSign = [&](uint64_t number) { return scanned->negative ? 0 - number : number; };
  if (scanned->beyond64Bits || scanned->magnitude > withSign(static_cast<uint64_t>(bound))) {
    value = bound;
    return scanned->negative ? NumberStatus::underflow : NumberStatus::overflow;
  }
  value = static_cast<T>(withSign(scanned->magnitude));
  return NumberStatus::normal;
}

/// The integer that `text` begins with, whatever follows; nothing when absent or out of range.
template <std::integral T>
std::optional<T> parseLeadingInteger(std::string_view text, NumberBase base = NumberBase::decimal) {
  T value{};
  if (scanInteger(text, value, base) != NumberStatus::normal) return std::nullopt;
  return value;
}

/// As `parseLeadingInteger`, but nothing may follow the digits.
template <std::integral T>
std::optional<T> parseWholeInteger(std::string_view text, NumberBase base = NumberBase::decimal) {
  T value{};
  if (scanInteger(text, value, base) != NumberStatus::normal || !text.empty()) return std::nullopt;
  return value;
}

/// The value of `T` that is nearest to `value`.
template <std::integral T>
constexpr T clampedTo(std::integral auto value) {
  if (std::in_range<T>(value)) return static_cast<T>(value);
  return value > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// The number behind an enumerator, for files, the wire and messages.
template <typename Enum>
constexpr auto toUnderlying(Enum value) {
  return static_cast<std::underlying_type_t<Enum>>(value);
}

}  // namespace zolpren
