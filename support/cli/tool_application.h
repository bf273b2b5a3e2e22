#pragma once

#include <cstdint>
#include <string_view>

#include "support/base/plain_string.h"
#include "support/cli/cmd_line_parser.h"

namespace zolpren {

/// The frame of a console tool: its header, usage text and command line errors.
///
/// The usage text ends the process with exit code 0, a wrong command line with 1. Where a parser
/// is optional, the default is that of the last `parseCommandLine`, which must still be alive.
class ToolApplication {
 public:
  static constexpr int kExitCommandLineError = 1;

  explicit ToolApplication(std::string_view name, std::string_view description = {},
                           std::string_view identification = {})
      : name_(name), description_(description), identification_(identification) {}

  /// Returns, with true, only when the tool may go on.
  bool parseCommandLine(CmdLineParser& parser, int count, const char* const* arguments,
                        uint32_t flags = 0, int start = 1);

  void printHeader(bool hostInformation = false, bool toErrorStream = false) const;
  [[noreturn]] void printUsage(const CmdLineParser* parser = nullptr) const;
  [[noreturn]] void printError(std::string_view text, int exitCode = kExitCommandLineError) const;
  void printWarning(std::string_view text, std::string_view prefix = "warning") const;
  void printMessage(std::string_view text) const;

  /// Silences errors, warnings and messages; an error still ends the process.
  void setQuietMode(bool quiet = true) { quiet_ = quiet; }
  bool quietMode() const { return quiet_; }

  /// Both end the process when the status has a message. An empty value has none.
  void validateValue(ValueStatus status, const CmdLineParser* parser = nullptr) const;
  void checkParam(ParamStatus status, const CmdLineParser* parser = nullptr) const;

  /// Ends the process unless `otherGiven`.
  void checkDependence(std::string_view option, std::string_view other, bool otherGiven) const;
  /// Ends the process if `otherGiven`.
  void checkConflict(std::string_view option, std::string_view other, bool otherGiven) const;

 private:
  template <typename Result>
  void exitOnMessage(Result status, const CmdLineParser* parser) const;

  PlainString name_;
  PlainString description_;
  PlainString identification_;
  bool quiet_ = false;
  const CmdLineParser* parser_ = nullptr;
};

}  // namespace zolpren
