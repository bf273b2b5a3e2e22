#pragma once

#include <string_view>
#include <vector>

#include "support/base/plain_string.h"

namespace zolpren {

/// The parameters that one word of a command line stands for.
///
/// A word with "*" or "?" gives the existing names that match it, sorted, and may give none. Any
/// other word, the name of an existing file, and the inside of double quotes stand for themselves.
std::vector<PlainString> expandWildcardsIn(std::string_view word);

}  // namespace zolpren
