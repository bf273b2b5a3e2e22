#pragma once

#include <string_view>

#include "app/base/process_launcher.h"
#include "app/database/index_browser.h"

namespace zolpren {

/// Starts and stops the other programs of a workstation, which the configuration names.
/// docs/viewer-interface.md gives their command lines.
///
/// A start succeeds when the process exists; nothing waits for it. Every failure is
/// `DcmCondIllegalCall`. The network programs are given the name of the configuration file, and
/// cannot be started or stopped without one. An operation for several peers tries them all, even
/// after a failure. An empty text means "none".
class ExternalPrograms {
 public:
  ExternalPrograms(const ViewerConfiguration& configuration, const ViewerLog& log,
                   IndexBrowser& browser)
      : configuration_(configuration), log_(log), browser_(browser), launcher_(log) {}

  /// Has a study, one of its series or one instance of that sent to a storage peer.
  StatusCondition launchSender(std::string_view peerId, std::string_view studyUID,
                               std::string_view seriesUID = {},
                               std::string_view instanceUID = {}) const;

  /// One process for each receiver peer. A further one ends them all.
  StatusCondition launchReceivers() const;
  StatusCondition stopReceivers() const;

  /// The server reads the file of its program's name with ".cfg" appended, which is written first
  /// unless the configuration says otherwise. The server starts even if that fails.
  StatusCondition launchQueryRetrieveServer() const;
  /// A value that the file cannot say gives a condition that names it. A failure leaves an existing
  /// file as it was.
  StatusCondition writeQueryRetrieveConfig(const PlainString& fileName) const;

  /// One process for each local printer.
  StatusCondition launchPrintServer() const;

  /// Both only ask: a server that refuses, or does not run, is no failure.
  StatusCondition stopQueryRetrieveServer() const;
  StatusCondition stopPrintServer() const;

  // Tools that take one file. Looking that up in the database leaves the index locked.

  StatusCondition launchExternalTool(std::string_view program, std::string_view fileName) const;
  StatusCondition dumpFile(std::string_view fileName) const;
  StatusCondition checkFile(std::string_view fileName) const;
  StatusCondition dumpDatabaseInstance(std::string_view studyUID, std::string_view seriesUID,
                                       std::string_view instanceUID);
  StatusCondition checkDatabaseInstance(std::string_view studyUID, std::string_view seriesUID,
                                        std::string_view instanceUID);

 private:
  /// Whether a network program with this entry can be started and stopped.
  bool isAvailable(const char* program) const;
  /// The program with the configuration file as its first argument.
  CommandLine withConfiguration(const char* program) const;

  const ViewerConfiguration& configuration_;
  const ViewerLog& log_;
  IndexBrowser& browser_;
  ProcessLauncher launcher_;
};

}  // namespace zolpren
