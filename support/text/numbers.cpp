#include "support/text/numbers.h"

#include <charconv>

#include "support/text/characters.h"

namespace zolpren::detail {
namespace {

bool hasHexPrefix(std::string_view text) {
  if (text.size() < 3 || text[0] != '0' || toLower(text[1]) != 'x') return false;
  const char first = toLower(text[2]);
  return isDigit(first) || (first >= 'a' && first <= 'f');
}

/// Removes a prefix that is not part of the digits.
int takeRadix(std::string_view& text, NumberBase base) {
  if (base == NumberBase::decimal) return 10;
  if (hasHexPrefix(text)) {
    text.remove_prefix(2);
    return 16;
  }
  if (base == NumberBase::hexadecimal) return 16;
  return text.starts_with('0') ? 8 : 10;
}

}  // namespace

std::optional<ScannedInteger> scanMagnitude(std::string_view& text, NumberBase base) {
  std::string_view rest = trimLeft(text);
  ScannedInteger result;
  result.negative = rest.starts_with('-');
  if (result.negative || rest.starts_with('+')) rest.remove_prefix(1);

  const int radix = takeRadix(rest, base);
  const auto [end, error] =
      std::from_chars(rest.data(), rest.data() + rest.size(), result.magnitude, radix);
  if (error == std::errc::invalid_argument) return std::nullopt;
  result.beyond64Bits = error == std::errc::result_out_of_range;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return result;
}

}  // namespace zolpren::detail
