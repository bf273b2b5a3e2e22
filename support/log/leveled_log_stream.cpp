/*
 * Appends log entries to a file, filtered by level and kept whole by one mutex. `writeEntry` runs
 * the full path of `lockLog`, `writeIndented` and `unlockLog`; a caller that builds an entry
 * itself keeps to that order. The mutex must be recursive, because `writeEntry` and `lockLog` hold
 * it while the methods they call lock it again.
 */
#include "support/log/leveled_log_stream.h"

#include "support/time/date_time_value.h"

namespace zolpren {
namespace {

const char* wordOf(LogLevel level) {
  switch (level) {
    case LogLevel::error: return "ERROR";
    case LogLevel::warning: return "WARNING";
    case LogLevel::debug: return "DEBUG";
    default: return "INFO";
  }
}

}  // namespace

LeveledLogStream::LeveledLogStream(const PlainString& fileName, openmode mode)
    : std::ofstream(fileName.c_str(), mode | out) {}

LogLevel LeveledLogStream::logLevel() const {
  const MutexGuard guard(mutex_);
  return level_;
}

void LeveledLogStream::setLogLevel(LogLevel level) {
  const MutexGuard guard(mutex_);
  level_ = level;
}

bool LeveledLogStream::admits(LogLevel level) const {
  // With the log at warning (2), error (1) passes and info (3) does not. `none` is 0 and would
  // pass every comparison, hence the separate test.
  return level != LogLevel::none && level <= logLevel();
}

void LeveledLogStream::writeEntry(LogLevel level, std::string_view module,
                                  std::string_view message) {
  const MutexGuard guard(mutex_);
  if (!good() || !admits(level)) return;
  lockLog(level, module);
  writeIndented(message);
  unlockLog();
}

std::ostream& LeveledLogStream::lockLog(LogLevel level, std::string_view module) {
  mutex_.lock();
  // The mutex stays held even when the level is refused, so `unlockLog` is due in either case.
  if (!admits(level)) return *this;
  *this << DateTimeValue::getCurrentDateTime() << ", Level: " << wordOf(level);
  if (!module.empty()) *this << ", Module: " << module << '\n' << std::flush;
  return *this;
}

void LeveledLogStream::writeIndented(std::string_view text, uint32_t indent) {
  const PlainString margin(indent, ' ');
  *this << margin;
  for (const char c : text) {
    put(c);
    // The margin follows each line end: "a\nb" with an indent of 3 gives "   a\n   b\n".
    if (c == '\n') *this << margin;
  }
  *this << '\n' << std::flush;
}

void LeveledLogStream::unlockLog() { mutex_.unlock(); }

}  // namespace zolpren
