/*
 * Converts a finite number to DS text of at most sixteen characters and tests whether a text is
 * such a value. Conversion starts from fixed notation and adds significant digits until the text
 * reads back as the same number or the digits run out. The test trims blanks, then consumes the
 * text from the front, sign, digits and exponent in turn, and accepts it only if nothing is left
 * over.
 */
#include "report/values/decimal_string.h"

#include <array>
#include <charconv>

#include "support/text/characters.h"
#include "support/text/format.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren::ReportTypes {
namespace {

constexpr int kMaxLength = 16;

/// With so many significant digits, and an exponent that wastes no room on "+" or leading zeros.
PlainString compactText(double value, std::chars_format format, int digits) {
  std::array<char, 2 * kMaxLength> buffer{};
  // Scientific precision counts only the digits after the point, so one less gives the same number
  // of significant digits.
  const int precision = format == std::chars_format::scientific ? digits - 1 : digits;
  const char* end = std::to_chars(buffer.begin(), buffer.end(), value, format, precision).ptr;
  const std::string_view text(buffer.data(), end);
  const size_t mark = text.find('e');
  if (mark == std::string_view::npos) return text;
  // The exponent is written anew as a plain integer, so "1e-05" becomes "1e-5".
  return concat(text.substr(0, mark + 1),
                parseLeadingInteger<int32_t>(text.substr(mark + 1)).value_or(0));
}

/// Takes the digits at the front of `text` and says how many there were.
size_t takeDigits(std::string_view& text) {
  size_t count = 0;
  while (count < text.size() && isDigit(text[count]))
    ++count;
  text.remove_prefix(count);
  return count;
}

void skipSign(std::string_view& text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
}

}  // namespace

bool isDecimalString(std::string_view text) {
  // Tested before trimming, so blanks count towards the sixteen bytes.
  if (text.size() > kMaxLength) return false;
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(' ') + 1 - first);

  skipSign(text);
  size_t digits = takeDigits(text);
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    digits += takeDigits(text);
  }
  // Digits before and after the point count together: ".5" and "5." pass, "." does not.
  if (digits == 0) return false;
  if (!text.empty() && (text.front() == 'E' || text.front() == 'e')) {
    text.remove_prefix(1);
    skipSign(text);
    if (takeDigits(text) == 0) return false;
  }
  return text.empty();
}

PlainString decimalString(double value) {
  PlainString best = FileAndTextUtil::ftoa(value, float_format::fixed);
  const auto isFinal = [&] {
    return best.size() <= kMaxLength && FileAndTextUtil::atof(best) == value;
  };
  for (int digits = 1; digits <= kMaxLength && !isFinal(); ++digits) {
    PlainString text = compactText(value, std::chars_format::general, digits);
    // With twelve digits, 0.000123456789012 takes 17 characters, but 1.23456789012e-4 takes 16.
    if (text.size() > kMaxLength) text = compactText(value, std::chars_format::scientific, digits);
    // Text that is still too long is dropped and the last one that fitted stays: 1/3 ends as
    // 0.33333333333333, since a fifteenth digit fits in neither form.
    if (text.size() <= kMaxLength) best = std::move(text);
  }
  return best;
}

}  // namespace zolpren::ReportTypes
