#pragma once

#include <cstddef>
#include <string_view>

#include "support/base/plain_string.h"

/// Texts that the print program passes on in a line of a job file or in an LO value.
namespace zolpren {

/// `text` with a space for every control character but ESC, which opens a code extension
/// (PS3.5 6.1.2.5.3). A line break in a job file would begin a line that the spooler obeys, and an
/// LO value may hold no other control character (PS3.5 6.2).
PlainString blankControlCharacters(std::string_view text);

/// The longest start of `text` within `limit` bytes that does not end inside a UTF-8 sequence.
std::string_view cutAtCharacter(std::string_view text, size_t limit);

}  // namespace zolpren
