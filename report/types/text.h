#pragma once

#include <cstdint>
#include <string_view>

#include "support/base/plain_string.h"

/// Small conversions of text. Those that take a string to fill also return it; it must not be the
/// string that they read.
namespace zolpren::ReportTypes {

/// Escapes the five markup characters. Line breaks become character references if so asked, else
/// "<br>" and a line feed if so asked, else "&para;".
const PlainString& markupString(std::string_view text, PlainString& result,
                                bool convertNonAscii = false, bool newlineAsLineBreak = false,
                                bool newlineAsReference = false);

/// Shows line feeds and carriage returns as "\n" and "\r".
const PlainString& printableString(std::string_view text, PlainString& result);
PlainString printableString(std::string_view text);

PlainString numberToText(uint32_t number);
/// The decimal number at the start of the text; 0 when there is none or it exceeds 32 bits.
uint32_t textToNumber(std::string_view text);

/// Groups of digits with single dots between them, as in UIDs and the positions of content items.
bool isDottedNumber(std::string_view text);

/// Whether a byte above 127 occurs.
bool textHasExtendedCharacters(std::string_view text);

}  // namespace zolpren::ReportTypes
