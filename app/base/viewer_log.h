#pragma once

#include <memory>
#include <string_view>

#include "config/viewer_configuration.h"
#include "pstate/common/log_settings.h"
#include "support/base/status.h"

namespace zolpren {

class LeveledLogStream;

/// Where the viewer interface says what it did: the optional log file, and the console when the
/// configuration is verbose.
class ViewerLog {
 public:
  /// With `openLog`, appends to the configured log file, if there is one.
  ViewerLog(const ViewerConfiguration& configuration, bool openLog);
  ViewerLog(const ViewerLog&) = delete;
  ViewerLog& operator=(const ViewerLog&) = delete;
  ~ViewerLog();

  /// `DcmCondIllegalCall` without a usable log file. A level that it leaves out is no failure.
  StatusCondition writeLogMessage(LogLevel level, std::string_view module,
                                  std::string_view text) const;
  void setLogLevel(LogLevel level);

  // The interface's own entries. Pieces are joined as by `concat`.

  void logProgress(std::string_view text) const { logOwn(LogLevel::info, text); }
  void logError(const auto&... pieces) const { logOwn(LogLevel::error, concat(pieces...)); }

  /// Passes `result` on, and logs the pieces as an error if it is bad.
  StatusCondition logIfBad(StatusCondition result, const auto&... pieces) const {
    if (result.bad()) logError(pieces...);
    return result;
  }

  /// One line on the console's error stream.
  void printIfVerbose(const auto&... pieces) const { consoleSettings().print(pieces...); }

  /// The configuration's console and flags as they are now, for a new state or print job.
  LogSettings consoleSettings() const;

 private:
  void logOwn(LogLevel level, std::string_view text) const;

  const ViewerConfiguration& configuration_;
  std::unique_ptr<LeveledLogStream> file_;
};

}  // namespace zolpren
