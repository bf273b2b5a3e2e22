#pragma once

#include <cstdint>

namespace zolpren {

/// The greater, the more is written. As the level of a log, `none` suppresses everything.
enum class LogLevel : int32_t { none = 0, error = 1, warning = 2, info = 3, debug = 4 };

}  // namespace zolpren
