#pragma once

#include <iosfwd>
#include <string_view>

#include "support/platform/locks.h"
#include "support/text/format.h"

namespace zolpren {

/// The two streams to which all messages go. A writer locks a stream for one whole message, most
/// easily through `printErrorLine` or `ErrorConsole` and their output twins below.
///
/// The error mutex is always taken before the output mutex; both are recursive.
class ConsoleStreams {
 public:
  static ConsoleStreams& shared();

  std::ostream& lockOutputStream();
  void unlockOutputStream();
  /// While merged, locks and returns the output stream too.
  std::ostream& lockErrorStream();
  void unlockErrorStream();

  /// Writes one whole line under the error stream's lock.
  void writeErrorLine(std::string_view line);

  /// These take no lock.
  std::ostream& outputStream() { return *output_; }
  std::ostream& errorStream() { return joined_ ? *output_ : *error_; }

  /// The stream is borrowed; null restores the standard one. Both return the previous stream.
  std::ostream* replaceOutputStream(std::ostream* stream);
  std::ostream* replaceErrorStream(std::ostream* stream);

  void mergeErrorIntoOutput() { setJoined(true); }
  void separateErrorFromOutput() { setJoined(false); }
  bool isErrorMerged();

 private:
  ConsoleStreams();
  void setJoined(bool joined);

  std::ostream* output_;
  std::ostream* error_;
  bool joined_ = false;
  Mutex outputMutex_;
  Mutex errorMutex_;
};

/// Holds one of the console's streams for the length of a scope.
template <std::ostream& (ConsoleStreams::*Lock)(), void (ConsoleStreams::*Unlock)()>
class [[nodiscard]] ConsoleGuard {
 public:
  ConsoleGuard() : stream_((ConsoleStreams::shared().*Lock)()) {}
  ConsoleGuard(const ConsoleGuard&) = delete;
  ConsoleGuard& operator=(const ConsoleGuard&) = delete;
  ~ConsoleGuard() { (ConsoleStreams::shared().*Unlock)(); }

  std::ostream& stream() const { return stream_; }

 private:
  std::ostream& stream_;
};

using OutputConsole =
    ConsoleGuard<&ConsoleStreams::lockOutputStream, &ConsoleStreams::unlockOutputStream>;
using ErrorConsole =
    ConsoleGuard<&ConsoleStreams::lockErrorStream, &ConsoleStreams::unlockErrorStream>;

/// Writes `line` and a line end, and flushes.
void writeLine(std::ostream& out, std::string_view line);
/// The same for several pieces, joined as by `concat`.
void writeLine(std::ostream& out, const auto& first, const auto& second, const auto&... rest) {
  writeLine(out, concat(first, second, rest...));
}

/// Both write the pieces, joined as by `concat`, as one line under the stream's lock.
void printOutputLine(const auto&... pieces) {
  writeLine(OutputConsole().stream(), concat(pieces...));
}
void printErrorLine(const auto&... pieces) {
  ConsoleStreams::shared().writeErrorLine(concat(pieces...));
}

/// Writes `prefix`, ": " and the message for `errno` to the error stream.
void printLastSystemError(std::string_view prefix);

/// Sends the process's standard error to where its standard output goes and unbuffers both, so
/// that everything arrives at one place in the order written.
void mergeStderrIntoStdout();

}  // namespace zolpren
