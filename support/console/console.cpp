/*
 * Serialises messages on two process-wide streams and lets callers replace or join them. Once
 * joined, errors go to the output stream, and an error writer holds both mutexes until its unlock.
 * `mergeStderrIntoStdout` acts on the process's standard streams instead and leaves the joined
 * state as it is.
 */
#include "support/console/console.h"

#include <cstdio>
#include <iostream>

#include "support/platform/process.h"
#include "support/platform/system_error.h"

namespace zolpren {

ConsoleStreams::ConsoleStreams() : output_(&std::cout), error_(&std::cerr) {}

ConsoleStreams& ConsoleStreams::shared() {
  static const std::ios_base::Init standardStreams;  // The first use may come before main.
  static ConsoleStreams instance;
  return instance;
}

std::ostream& ConsoleStreams::lockOutputStream() {
  // Locked before the pointer is read, since `replaceOutputStream` swaps it under the same mutex.
  outputMutex_.lock();
  return outputStream();
}

void ConsoleStreams::unlockOutputStream() { outputMutex_.unlock(); }

std::ostream& ConsoleStreams::lockErrorStream() {
  errorMutex_.lock();
  // `setJoined` needs the error mutex, so no other thread can change `joined_` between this test
  // and the matching one in `unlockErrorStream`.
  if (joined_) outputMutex_.lock();
  return errorStream();
}

void ConsoleStreams::unlockErrorStream() {
  if (joined_) outputMutex_.unlock();
  errorMutex_.unlock();
}

void ConsoleStreams::writeErrorLine(std::string_view line) {
  writeLine(lockErrorStream(), line);
  unlockErrorStream();
}

std::ostream* ConsoleStreams::replaceOutputStream(std::ostream* stream) {
  const OutputConsole guard;
  // Null becomes `std::cout`, so `output_` always points to a stream. The guard makes the swap
  // wait for a message that another thread is writing.
  return std::exchange(output_, stream ? stream : &std::cout);
}

std::ostream* ConsoleStreams::replaceErrorStream(std::ostream* stream) {
  const ErrorConsole guard;
  return std::exchange(error_, stream ? stream : &std::cerr);
}

bool ConsoleStreams::isErrorMerged() {
  const ErrorConsole guard;
  return joined_;
}

void ConsoleStreams::setJoined(bool joined) {
  // The same order as in `lockErrorStream`; the reverse could deadlock with a joined error writer.
  const MutexGuard errorGuard(errorMutex_);
  const MutexGuard outputGuard(outputMutex_);
  joined_ = joined;
}

void writeLine(std::ostream& out, std::string_view line) {
  // One write, so that the lines of processes that share an unbuffered stream stay whole.
  out << concat(line, '\n') << std::flush;
}

void printLastSystemError(std::string_view prefix) {
  printErrorLine(prefix, ": ", systemErrorText());
}

void mergeStderrIntoStdout() {
  // Text still buffered here must go out first, or it could appear after later error messages.
  std::cout.flush();
  if (!redirectStandardErrorToOutput()) {
    printLastSystemError("INTERNAL ERROR: cannot map stderr to stdout");
  }
  if (std::setvbuf(stdout, nullptr, _IONBF, 0) != 0) {
    printLastSystemError("INTERNAL ERROR: cannot unbuffer stdout");
  }
  if (std::setvbuf(stderr, nullptr, _IONBF, 0) != 0) {
    printLastSystemError("INTERNAL ERROR: cannot unbuffer stderr");
  }
  // The `setvbuf` calls govern the C streams; this makes `std::cout` flush after each output
  // operation.
  std::cout << std::unitbuf;
}

}  // namespace zolpren
