#pragma once

#include "app/zolpren/options.h"

namespace zolpren {

inline constexpr int kExitRunFailed = 10;

/// Renders the images into one print job, stores it, and spools it if asked to. Returns the exit
/// code: 0, even after warnings, or `kExitRunFailed` at the first error. What was stored stays.
int runPrintJob(const PrintOptions& options);

}  // namespace zolpren
