#include "app/printing/print_spooler.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "app/printing/single_line_text.h"
#include "print/job/stored_print.h"
#include "support/platform/clock.h"
#include "support/platform/directory.h"
#include "support/platform/file.h"
#include "support/time/date_time_value.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr PeerSelector kPrinters = PeerSelector::anyPrinter;
constexpr PlainString::size_type kKeywordWidth = 13;
constexpr int kMaxNameAttempts = 100000;

enum class Delivery : uint8_t { done, nameTaken, notCreated, notActivated };

PlainString heading(std::string_view printerId) {
  PlainString now;
  DateTimeValue::getCurrentDateTime().getISOFormattedDateTime(now);
  return concat("#\n# print job created ", now, "\n# target printer: [", printerId, "]\n#\n");
}

/// A line break in the value would begin a line of its own, which the spooler would obey.
PlainString jobLine(PlainString keyword, std::string_view value) {
  keyword.resize(kKeywordWidth, ' ');
  return keyword + blankControlCharacters(value) + '\n';
}

/// The spooler never sees a part of a file, and no other run's file is replaced.
Delivery deliver(std::string_view text, const PlainString& temporaryName,
                 const PlainString& jobName) {
  File file = File::open(temporaryName, O_WRONLY | O_CREAT | O_EXCL);
  if (!file.isOpen()) return errno == EEXIST ? Delivery::nameTaken : Delivery::notCreated;
  if (!file.write(bytesOf(text)) || !file.close()) {
    removeFile(temporaryName);
    return Delivery::notCreated;
  }
  if (renameWithoutReplacing(temporaryName, jobName)) return Delivery::done;
  if (errno != EEXIST) return Delivery::notActivated;
  removeFile(temporaryName);
  return Delivery::nameTaken;
}

}  // namespace

PrintSpooler::PrintSpooler(const ViewerConfiguration& configuration, const ViewerLog& log,
                           PrintJob& job)
    : configuration_(configuration),
      log_(log),
      job_(job),
      launcher_(log),
      spoolSession_(concat(currentEpochSeconds())) {}

bool PrintSpooler::hasSpooler() const {
  return configuration_.spoolerProgram() && !configuration_.configurationFileName().empty();
}

StatusCondition PrintSpooler::launchPrintSpooler() {
  if (!hasSpooler()) return DcmCondIllegalCall;
  const PlainString sleep = concat(std::max(configuration_.spoolerSleep(), 1U));
  log_.logProgress("Starting print spooler process ...");
  prepareProcessStart(configuration_);

  StatusCondition result;
  for (uint32_t index = 0; index < configuration_.peerCount(kPrinters); ++index) {
    CommandLine command(configuration_.spoolerProgram());
    if (configuration_.printDetailedLog()) command.add({"--verbose", "--dump"});
    command.add({"--spool", spoolSession_, "--printer", configuration_.peerId(index, kPrinters)});
    command.add({"--config"}).addFileName(configuration_.configurationFileName());
    command.add({"--sleep", sleep});
    result.keepFirstFailure(launcher_.launch(command));
  }
  return result;
}

StatusCondition PrintSpooler::stopPrintSpooler() {
  if (!hasSpooler()) return DcmCondIllegalCall;
  log_.logProgress("Terminating print spooler process ...");
  for (uint32_t index = 0; index < configuration_.peerCount(kPrinters); ++index) {
    RETURN_IF_BAD(writeSpoolFile(configuration_.peerId(index, kPrinters), "terminate\n",
                                 "spooler termination request"));
  }
  return StatusNormal;
}

StatusCondition PrintSpooler::queuePrintJob(bool dropPrinted) {
  const PlainString& printer = job_.currentPrinter();
  if (printer.empty()) return DcmCondIllegalCall;
  RETURN_IF_BAD(job_.storeStoredPrintInDatabase(configuration_.peerSupportsImageSize(printer)));

  StoredPrintObject& film = job_.printHandler();
  RETURN_IF_BAD(
      writePrintJobFile(film.studyUIDText(), film.seriesUIDText(), film.instanceUIDText()));
  return dropPrinted ? film.dropPrintedImageBoxes() : StatusNormal;
}

StatusCondition PrintSpooler::writePrintJobFile(std::string_view studyUID,
                                                std::string_view seriesUID,
                                                std::string_view instanceUID) {
  if (!InstanceAddress{studyUID, seriesUID, instanceUID}.isComplete() ||
      configuration_.configurationFileName().empty()) {
    return DcmCondIllegalCall;
  }
  const PlainString copies = job_.copyCount() == 0 ? "" : concat(job_.copyCount());
  const std::pair<const char*, std::string_view> lines[] = {
      {"study", studyUID},
      {"series", seriesUID},
      {"instance", instanceUID},
      {"mediumtype", job_.mediumType()},
      {"destination", job_.filmDestination()},
      {"label", job_.sessionLabel()},
      {"priority", job_.printPriority()},
      {"owner_id", job_.ownerId()},
      {"copies", copies},
  };
  PlainString body;
  for (const auto& [keyword, value] : lines) {
    if (!value.empty()) body += jobLine(keyword, value);
  }
  return writeSpoolFile(job_.currentPrinter(), body, "print job");
}

StatusCondition PrintSpooler::makeJobFileName(std::string_view printerId,
                                              PlainString& temporaryName, PlainString& jobName) {
  temporaryName.clear();
  jobName.clear();
  if (printerId.empty()) return DcmCondIllegalCall;

  const PlainString stem = concat(configuration_.spoolDirectory(), kPathSeparator, spoolSession_,
                                  '_', printerId, formatText("_%04u", jobCounter_++));
  temporaryName = stem + ".tmp";
  jobName = stem + ".job";
  return StatusNormal;
}

StatusCondition PrintSpooler::writeSpoolFile(std::string_view printerId, std::string_view body,
                                             std::string_view what) {
  const PlainString text = heading(printerId) + body;
  PlainString temporaryName;
  PlainString jobName;
  // Runs that started within one second share their names.
  Delivery outcome = Delivery::nameTaken;
  for (int attempt = 0; attempt < kMaxNameAttempts && outcome == Delivery::nameTaken; ++attempt) {
    RETURN_IF_BAD(makeJobFileName(printerId, temporaryName, jobName));
    outcome = deliver(text, temporaryName, jobName);
  }
  if (outcome == Delivery::done) return StatusNormal;

  if (outcome == Delivery::notActivated) {
    log_.printIfVerbose("error: unable to activate ", what, " '", jobName, "'");
  } else {
    log_.printIfVerbose("error: unable to create ", what, " '", temporaryName, "'");
  }
  return DcmCondIllegalCall;
}

}  // namespace zolpren
