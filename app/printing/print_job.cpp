/*
 * Sets up a print job and chooses its printer and its presentation LUTs. Both LUT choices share
 * one loader, which turns a configured id into a file, reads it and hands the dataset to a
 * callback; the callback decides whether the LUT goes to the session's current state or to the
 * film box. The Stored Print object must exist before a printer is chosen, because the choice is
 * written into it.
 */
#include "app/printing/print_job.h"

#include <utility>

#include "print/job/stored_print.h"
#include "pstate/common/presentation_helpers.h"
#include "pstate/viewer/viewer_presentation_state.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {

PrintJob::PrintJob(const ViewerConfiguration& configuration, const ViewerLog& log,
                   IndexBrowser& browser, DatabaseStore& store, DocumentSession& session)
    : configuration_(configuration),
      log_(log),
      browser_(browser),
      store_(store),
      session_(session),
      storedPrint_(makeStoredPrint(configuration.ownAETitle())) {
  // A refused choice is ignored, so a job can start with an empty printer name and the annotation
  // off.
  chooseCurrentPrinter(textOrEmpty(configuration.peerId(0, PeerSelector::anyPrinter))).ignore();
}

// Defined here because deleting the Stored Print object needs its complete type, which the header
// only declares.
PrintJob::~PrintJob() = default;

std::unique_ptr<StoredPrintObject> PrintJob::makeStoredPrint(std::string_view originator) const {
  auto storedPrint = std::make_unique<StoredPrintObject>(
      configuration_.defaultIllumination(), configuration_.defaultReflection(), originator);
  storedPrint->attachLog(log_.consoleSettings());
  return storedPrint;
}

size_t PrintJob::numberOfImageBoxes() const { return storedPrint_->imageBoxCount(); }

StatusCondition PrintJob::chooseCurrentPrinter(std::string_view printerId) {
  // Checked before anything is assigned, so an unknown id leaves the previous printer and
  // annotation switch as they were.
  if (!configuration_.peerHostName(printerId)) return DcmCondIllegalCall;
  printer_ = printerId;
  annotation_.enabled = configuration_.peerSupportsAnnotation(printer_);
  // The object's answers are ignored: the printer counts as chosen even if its name or AE title is
  // not accepted there.
  storedPrint_->assignPrinterName(printer_).ignore();
  storedPrint_->assignDestinationAE(textOrEmpty(configuration_.peerAETitle(printer_))).ignore();
  return StatusNormal;
}

StatusCondition PrintJob::chooseDisplayLut(std::string_view lutId) {
  return loadLutFile("display", lutId, displayLutId_, [this](const DcmItem& dataset) {
    return session_.currentState().loadPresentationLut(dataset);
  });
}

StatusCondition PrintJob::choosePrintLut(std::string_view lutId) {
  return loadLutFile("print", lutId, printLutId_, [this](const DcmItem& dataset) {
    return storedPrint_->loadFilmBoxLut(dataset);
  });
}

StatusCondition PrintJob::loadLutFile(std::string_view purpose, std::string_view lutId,
                                      PlainString& currentId,
                                      const std::function<StatusCondition(const DcmItem&)>& load) {
  if (lutId.empty()) return DcmCondIllegalCall;
  const PlainString action = concat("Load ", purpose, " presentation LUT from file: ");
  const char* fileName = configuration_.lutFileName(lutId);
  // This exit and the one for an unreadable file come before `load` runs, so the id still names
  // the LUT in use. With "A" current, asking for an unconfigured "B" fails and leaves "A".
  if (!fileName) return log_.logIfBad(DcmCondIllegalCall, action, "not specified in config file.");

  const PlainString path = concat(configuration_.lutDirectory(), kPathSeparator, fileName);
  std::unique_ptr<DcmFileFormat> file;
  RETURN_IF_BAD(log_.logIfBad(openDicomFile(path, file), action, "could not read fileformat."));
  StatusCondition result = load(file->dataset());
  currentId = result.good() ? lutId : "";
  return log_.logIfBad(std::move(result), action, "invalid data structures.");
}

}  // namespace zolpren
