#pragma once

#include <cstdint>
#include <fstream>
#include <string_view>

#include "support/base/plain_string.h"
#include "support/log/log_level.h"
#include "support/platform/locks.h"

namespace zolpren {

/// A log file of whole entries: a header with time, level and module, then the indented message.
/// A file that cannot be opened or written leaves the stream failed.
class LeveledLogStream : public std::ofstream {
 public:
  explicit LeveledLogStream(const PlainString& fileName, openmode mode = app);

  LogLevel logLevel() const;
  void setLogLevel(LogLevel level);
  bool admits(LogLevel level) const;

  /// Writes one entry, if the stream is good and admits its level.
  void writeEntry(LogLevel level, std::string_view module, std::string_view message);

  /// Takes the lock until `unlockLog`, and writes the header if the level is admitted. Without a
  /// module the header's line stays open.
  std::ostream& lockLog(LogLevel level = LogLevel::none, std::string_view module = {});
  /// Writes every line of `text` behind `indent` blanks, ends the last one and flushes.
  void writeIndented(std::string_view text, uint32_t indent = kMessageIndent);
  void unlockLog();

 private:
  static constexpr uint32_t kMessageIndent = 3;

  LogLevel level_ = LogLevel::error;
  mutable Mutex mutex_;
};

}  // namespace zolpren
