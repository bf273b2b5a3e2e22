/*
 * Looks up the target at each use, so null follows the shared console when a line is printed.
 */
#include "pstate/common/log_settings.h"

#include "support/console/console.h"

namespace zolpren {

ConsoleStreams& LogSettings::target() const {
  return target_ ? *target_ : ConsoleStreams::shared();
}

void LogSettings::printLine(std::string_view line) const { target().writeErrorLine(line); }

}  // namespace zolpren
