#pragma once

#include "app/printing/print_job.h"

namespace zolpren {

class PrintAssociationClient;

/// For a caller that talks to the printer itself, where others leave that to the spooler. The steps
/// before and after this one are those of `PrintJob::printHandler()`.
class PrinterLink {
 public:
  explicit PrinterLink(PrintJob& job) : job_(job) {}

  /// Creates a Basic Film Session from those of the job's film session settings that are set. With
  /// `presentationLutInFilmSession` it refers to the job's presentation LUT.
  StatusCondition createFilmSessionOnPrinter(PrintAssociationClient& client,
                                             bool presentationLutInFilmSession);

 private:
  PrintJob& job_;
};

}  // namespace zolpren
