/*
 * Writes log entries to an optional file and hands out the console settings. The constructor
 * creates the stream only when asked to and when a name is configured; otherwise `file_` stays
 * null, `writeLogMessage` reports an error, and the interface's own entries drop that result, so
 * callers can log without checking.
 */
#include "app/base/viewer_log.h"

#include "data/base/conditions.h"
#include "support/log/leveled_log_stream.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr std::string_view kModuleWord = "MURVEL";

}  // namespace

ViewerLog::ViewerLog(const ViewerConfiguration& configuration, bool openLog)
    : configuration_(configuration) {
  const char* name = configuration.logFileName();
  if (!openLog || !name) return;

  const char* folder = configuration.logDirectory();
  file_ = std::make_unique<LeveledLogStream>(folder ? concat(folder, kPathSeparator, name) : name);
  // The level is set before the first entry, so it already applies to the start message.
  file_->setLogLevel(configuration.logLevel());
  logProgress(
      "---------------------------\n"
      "--- Application started ---\n"
      "---------------------------");
}

ViewerLog::~ViewerLog() { logProgress("Application terminated."); }

StatusCondition ViewerLog::writeLogMessage(LogLevel level, std::string_view module,
                                           std::string_view text) const {
  if (!file_ || !file_->good()) return DcmCondIllegalCall;
  file_->writeEntry(level, module, text);
  return StatusNormal;
}

void ViewerLog::setLogLevel(LogLevel level) {
  if (file_) file_->setLogLevel(level);
}

LogSettings ViewerLog::consoleSettings() const {
  // The console is borrowed by address, so the settings must not outlive the configuration.
  return {&configuration_.console(), configuration_.isVerbose(), configuration_.isDebug()};
}

void ViewerLog::logOwn(LogLevel level, std::string_view text) const {
  writeLogMessage(level, kModuleWord, text).ignore();
}

}  // namespace zolpren
