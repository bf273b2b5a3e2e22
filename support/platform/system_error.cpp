#include "support/platform/system_error.h"

#include <system_error>

namespace zolpren {

PlainString systemErrorText(int number) { return std::generic_category().message(number); }

}  // namespace zolpren
