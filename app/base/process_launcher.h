#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "app/base/viewer_log.h"

namespace zolpren {

/// The arguments of an outside program. Every value stays one argument, whatever is in it.
class CommandLine {
 public:
  /// `program` is an entry of the configuration. It alone is split into words, at blanks outside
  /// double quotes, so that it can bring options of its own.
  explicit CommandLine(std::string_view program);

  /// Options, and values that cannot be mistaken for one.
  CommandLine& add(std::initializer_list<std::string_view> arguments);

  /// A name that would read as an option or a command file gets "./" in front.
  CommandLine& addFileName(std::string_view name);

  /// A UID or an id. One that would read as an option or a command file spoils the line.
  CommandLine& addIdentifier(std::string_view identifier);

  /// False when spoilt, or too long.
  bool isUsable() const;
  const PlainString& program() const { return program_; }
  const std::vector<PlainString>& arguments() const { return arguments_; }

 private:
  PlainString program_;
  std::vector<PlainString> arguments_;
  size_t joinedLength_;
  bool spoilt_ = false;
};

/// Starts the outside programs: without a shell, detached from the terminal, holding none of our
/// descriptors, and without waiting for them.
class ProcessLauncher {
 public:
  explicit ProcessLauncher(const ViewerLog& log) : log_(log) {}

  /// `DcmCondIllegalCall` for an unusable line, and for a program that does not start.
  StatusCondition launch(const CommandLine& command) const;

 private:
  const ViewerLog& log_;
};

/// Precedes the start of spoolers, senders and servers. There is nothing to prepare on Linux, where
/// every start collects the children that have ended.
inline void prepareProcessStart(const ViewerConfiguration& /*configuration*/) {}

}  // namespace zolpren
