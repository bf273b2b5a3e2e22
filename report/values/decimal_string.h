#pragma once

#include "support/base/plain_string.h"

namespace zolpren::ReportTypes {

/// A finite number as a value of VR DS: with six decimals when that is exact and fits, else as
/// closely as sixteen characters allow.
PlainString decimalString(double value);

}  // namespace zolpren::ReportTypes
