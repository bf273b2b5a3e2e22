#pragma once

#include <cstdint>
#include <string_view>

#include "app/base/process_launcher.h"
#include "app/printing/print_job.h"

namespace zolpren {

/// Hands print jobs to the spooler, an outside program of which one process serves each printer.
/// docs/spooling.md describes its command line and the files in the spool folder.
///
/// Without the name of a configuration file, which the spooler needs too, nothing can be started or
/// written. Failures are `DcmCondIllegalCall`.
class PrintSpooler {
 public:
  PrintSpooler(const ViewerConfiguration& configuration, const ViewerLog& log, PrintJob& job);

  /// Tries every printer, even after a failure.
  StatusCondition launchPrintSpooler();

  /// Stores one film of the job and writes its job file for the current printer. `dropPrinted` then
  /// removes that film's image boxes from the job. A failed store is passed on.
  StatusCondition queuePrintJob(bool dropPrinted);

  /// Asks each printer's spooler to end once it has done its jobs. The first failure ends this.
  StatusCondition stopPrintSpooler();

  /// The UIDs are those of a Stored Print object in the database.
  StatusCondition writePrintJobFile(std::string_view studyUID, std::string_view seriesUID,
                                    std::string_view instanceUID);

  /// The names of the next file: while it is being written, and when it is complete.
  StatusCondition makeJobFileName(std::string_view printerId, PlainString& temporaryName,
                                  PlainString& jobName);

 private:
  bool hasSpooler() const;
  /// `what` names the file in messages.
  StatusCondition writeSpoolFile(std::string_view printerId, std::string_view body,
                                 std::string_view what);

  const ViewerConfiguration& configuration_;
  const ViewerLog& log_;
  PrintJob& job_;
  ProcessLauncher launcher_;

  /// Begins the names of our files, and tells our spoolers which to take.
  PlainString spoolSession_;
  uint32_t jobCounter_ = 0;
};

}  // namespace zolpren
