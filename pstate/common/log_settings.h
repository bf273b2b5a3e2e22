#pragma once

#include <string_view>

#include "support/text/format.h"

namespace zolpren {

class ConsoleStreams;

/// Where an object's messages go, and whether it prints any. Copied freely.
class LogSettings {
 public:
  /// The shared console, and silence.
  LogSettings() = default;

  /// `target` is borrowed; null selects the shared console.
  LogSettings(ConsoleStreams* target, bool verbose, bool debug)
      : target_(target), verbose_(verbose), debug_(debug) {}

  ConsoleStreams& target() const;
  bool verbose() const { return verbose_; }
  bool debug() const { return debug_; }

  /// When verbose, writes the pieces, joined as by `concat`, as one line to the error stream.
  void print(const auto&... pieces) const {
    if (verbose_) printLine(concat(pieces...));
  }

 private:
  void printLine(std::string_view line) const;

  ConsoleStreams* target_ = nullptr;
  bool verbose_ = false;
  bool debug_ = false;
};

/// The base of every class that takes log settings. Copies keep them.
class LoggingObject {
 public:
  virtual ~LoggingObject() = default;

  void attachLog(ConsoleStreams* target, bool verbose, bool debug) {
    attachLog(LogSettings(target, verbose, debug));
  }
  void attachLog(const LogSettings& settings) {
    log_ = settings;
    passLogOn();
  }

  const LogSettings& log() const { return log_; }

 protected:
  LoggingObject() = default;
  LoggingObject(const LoggingObject&) = default;
  LoggingObject(LoggingObject&&) noexcept = default;
  LoggingObject& operator=(const LoggingObject&) = default;
  LoggingObject& operator=(LoggingObject&&) noexcept = default;

  /// A container gives `log()` to what it owns.
  virtual void passLogOn() {}

 private:
  LogSettings log_;
};

}  // namespace zolpren
