/*
 * Escapes, displays, parses and checks short texts for the reporting classes; the functions hold
 * no state and can be called in any order.
 */
#include "report/types/text.h"

#include <algorithm>

#include "support/text/format.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren::ReportTypes {

const PlainString& markupString(std::string_view text, PlainString& result, bool convertNonAscii,
                                bool newlineAsLineBreak, bool newlineAsReference) {
  // The support library takes the two newline choices in the other order.
  return FileAndTextUtil::convertToMarkupString(text, result, convertNonAscii, newlineAsReference,
                                                newlineAsLineBreak);
}

const PlainString& printableString(std::string_view text, PlainString& result) {
  result = printableString(text);
  return result;
}

// Backslashes are not doubled, so the output is for reading and cannot be turned back: a line feed
// and a typed backslash followed by "n" look the same.
PlainString printableString(std::string_view text) {
  PlainString result;
  for (const char character : text) {
    if (character == '\n') {
      result += "\\n";
    } else if (character == '\r') {
      result += "\\r";
    } else {
      result += character;
    }
  }
  return result;
}

PlainString numberToText(uint32_t number) { return concat(number); }

// Text after the digits is ignored, so "12abc" gives 12. A result of 0 may mean either a real zero
// or no usable number.
uint32_t textToNumber(std::string_view text) {
  return parseLeadingInteger<uint32_t>(text).value_or(0);
}

// Accepts "5" and "1.2.840" but refuses "", ".1", "1." and "1..2". Length and leading zeros are
// not examined.
bool isDottedNumber(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos &&
         !text.starts_with('.') && !text.ends_with('.') &&
         text.find("..") == std::string_view::npos;
}

bool textHasExtendedCharacters(std::string_view text) {
  constexpr unsigned char kLastAscii = 127;
  // Taking each byte as unsigned matters where char is signed: 0xE9 would otherwise be -23 and
  // pass for ASCII.
  return std::ranges::any_of(text, [](unsigned char byte) { return byte > kLastAscii; });
}

}  // namespace zolpren::ReportTypes
