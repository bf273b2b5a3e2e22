/*
 * Composes the film's annotation and writes, stores and loads the Stored Print object. Writing
 * first changes the object itself, giving it the annotation and an instance UID, and then copies
 * it into a new dataset that is saved. The database functions only add addressing around the file
 * functions. Loading fills a separate object and swaps it in at the end.
 */
#include <utility>

#include "app/printing/print_job.h"
#include "app/printing/single_line_text.h"
#include "data/uid/uid_generator.h"
#include "print/job/stored_print.h"
#include "pstate/common/presentation_helpers.h"
#include "support/time/date_time_value.h"

namespace zolpren {
namespace {

/// Both the annotation and the film session label are LO values. The limit counts bytes: the Stored
/// Print names no character set, and in the default one each character is one byte.
constexpr PlainString::size_type kMaxAnnotationLength = 64;

}  // namespace

// The parts are joined in a fixed order. With the date off, printer "P1", illumination 2000,
// reflected light 10 and the text "Ward 3", the result is "P1 2000/10 Ward 3". The caller's text
// stands last, so it is the first to be shortened when the whole exceeds the limit.
PlainString PrintJob::composeAnnotation() const {
  PlainString text;
  if (annotation_.withDate) {
    DateTimeValue::getCurrentDateTime().getISOFormattedDateTime(text, /*showSeconds=*/false);
  }
  if (annotation_.withPrinterName) text += concat(printer_, ' ');
  if (annotation_.withLighting) {
    text +=
        concat(storedPrint_->illuminationValue(), '/', storedPrint_->reflectedLightValue(), ' ');
  }
  text += annotation_.text;
  return PlainString(cutAtCharacter(blankControlCharacters(text), kMaxAnnotationLength));
}

StatusCondition PrintJob::applyAnnotation() {
  if (!annotation_.enabled) {
    storedPrint_->dropAnnotations();
    return StatusNormal;
  }
  const PlainString text = composeAnnotation();
  // This replaces a label set through `assignSessionLabel`, and does so even when the text is
  // blank or the printer has no annotation box. With the annotation disabled the label is left
  // alone.
  if (configuration_.peerSessionLabelAnnotation(printer_)) film_.label = text;

  // A box without a text cannot be written, and would cost the whole film.
  const bool isBlank = text.view().find_first_not_of(' ') == std::string_view::npos;
  PlainString formatId;
  // A blank text is possible: with only the printer name switched on, no printer chosen and no
  // text given, the composed annotation is a single space. Old annotations are dropped then, so
  // none from an earlier write ends up on this film.
  if (isBlank || !configuration_.peerHasAnnotationBox(printer_)) {
    storedPrint_->dropAnnotations();
  } else if (configuration_.peerAnnotationFormatId(printer_, formatId)) {
    const uint16_t position = configuration_.peerAnnotationPosition(printer_);
    return storedPrint_->replaceAnnotation(formatId.view(), text.view(), position);
  }
  return StatusNormal;
}

StatusCondition PrintJob::writeStoredPrintFile(std::string_view fileName, bool withRequestedSize,
                                               bool explicitVR, std::string_view instanceUID) {
  if (fileName.empty()) return DcmCondIllegalCall;

  // The steps sit in a lambda so that an early return from any of them still reaches the one log
  // call below. An empty file name is refused before that and is not logged.
  const auto write = [&]() -> StatusCondition {
    // The annotation and the UID have to be in the object before `writeToItem`, which writes what
    // the object holds at that moment.
    RETURN_IF_BAD(applyAnnotation());
    const PlainString ownUID = instanceUID.empty() ? createUniqueUID() : PlainString(instanceUID);
    RETURN_IF_BAD(storedPrint_->assignInstanceUID(ownUID));
    DcmFileFormat file;
    RETURN_IF_BAD(storedPrint_->writeToItem(file.dataset(), withRequestedSize, /*limitToFilm=*/true,
                                            /*applyDecimateCrop=*/true,
                                            /*skipUnpositioned=*/false));
    return storeDicomFile(fileName, file, explicitVR);
  };
  return log_.logIfBad(write(), "Save stored print to file failed: could not write fileformat.");
}

StatusCondition PrintJob::storeStoredPrintInDatabase(bool withRequestedSize) {
  // Made here rather than in `writeStoredPrintFile`, because the store and the written file must
  // agree on the UID.
  const PlainString instanceUID = createUniqueUID();
  const auto write = [&](const PlainString& fileName) {
    return writeStoredPrintFile(fileName, withRequestedSize, /*explicitVR=*/true, instanceUID);
  };
  return store_.store(uid::StoredPrintStorage, instanceUID, write,
                      {"Save stored print to database", "stored print object"});
}

StatusCondition PrintJob::openStoredPrintFile(std::string_view fileName) {
  constexpr std::string_view kFailed = "Load stored print from file failed: ";
  if (fileName.empty()) return DcmCondIllegalCall;

  std::unique_ptr<DcmFileFormat> file;
  RETURN_IF_BAD(
      log_.logIfBad(openDicomFile(fileName, file), kFailed, "could not read fileformat."));
  // Reading goes into a fresh object, so broken data cannot leave the current job half
  // overwritten.
  auto loaded = makeStoredPrint(/*originator=*/{});
  RETURN_IF_BAD(
      log_.logIfBad(loaded->readFromItem(file->dataset()), kFailed, "invalid data structures."));
  // From here on nothing can fail, so the new object and the cleared film session settings take
  // effect together. The swap destroys the old object.
  storedPrint_ = std::move(loaded);
  clearFilmSessionSettings();
  return StatusNormal;
}

StatusCondition PrintJob::openStoredPrintFromDatabase(std::string_view studyUID,
                                                      std::string_view seriesUID,
                                                      std::string_view instanceUID,
                                                      bool markReviewed) {
  // The lookup by UIDs is left to the browser, and the callback gives a file from the database the
  // same checks and the same swap as one opened by name.
  return browser_.loadRequestedFile(
      "Load stored print from database", {studyUID, seriesUID, instanceUID}, markReviewed,
      [this](const PlainString& fileName) { return openStoredPrintFile(fileName); });
}

}  // namespace zolpren
