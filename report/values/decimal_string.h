#pragma once

#include "support/base/plain_string.h"

namespace zolpren::ReportTypes {

/// A finite number as a value of VR DS: with six decimals when that is exact and fits, else as
/// closely as sixteen characters allow.
PlainString decimalString(double value);

/// Whether `text` is one value of VR DS (PS3.5 6.2): at most 16 bytes, a fixed or floating point
/// decimal with an optional sign, and blanks only before and after it.
bool isDecimalString(std::string_view text);

}  // namespace zolpren::ReportTypes
