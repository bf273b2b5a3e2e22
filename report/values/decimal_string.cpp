#include "report/values/decimal_string.h"

#include <array>
#include <charconv>

#include "support/text/format.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren::ReportTypes {
namespace {

constexpr int kMaxLength = 16;

/// With so many significant digits, and an exponent that wastes no room on "+" or leading zeros.
PlainString compactText(double value, std::chars_format format, int digits) {
  std::array<char, 2 * kMaxLength> buffer{};
  const int precision = format == std::chars_format::scientific ? digits - 1 : digits;
  const char* end = std::to_chars(buffer.begin(), buffer.end(), value, format, precision).ptr;
  const std::string_view text(buffer.data(), end);
  const size_t mark = text.find('e');
  if (mark == std::string_view::npos) return text;
  return concat(text.substr(0, mark + 1),
                parseLeadingInteger<int32_t>(text.substr(mark + 1)).value_or(0));
}

}  // namespace

PlainString decimalString(double value) {
  PlainString best = FileAndTextUtil::ftoa(value, float_format::fixed);
  const auto isFinal = [&] {
    return best.size() <= kMaxLength && FileAndTextUtil::atof(best) == value;
  };
  for (int digits = 1; digits <= kMaxLength && !isFinal(); ++digits) {
    PlainString text = compactText(value, std::chars_format::general, digits);
    if (text.size() > kMaxLength) text = compactText(value, std::chars_format::scientific, digits);
    if (text.size() <= kMaxLength) best = std::move(text);
  }
  return best;
}

}  // namespace zolpren::ReportTypes
