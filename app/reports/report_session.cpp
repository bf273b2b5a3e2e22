/*
 * Keeps one current report and replaces it as a whole. Loading and signing both end in
 * `installReport`, which reads a dataset into a new document, swaps that in only if the reading
 * succeeded, and then renders the dataset's signatures through the shared `signatures_` handler.
 * The database paths wrap the file paths in callbacks, so both share the same reading and writing
 * code. Signing works on a dataset written from the report, and the result is read back as the new
 * current report. Whether a loaded report is final is derived from what its signatures cover.
 */
#include "app/reports/report_session.h"

#include <utility>

#include "data/dict/tags.h"
#include "data/values/numbers/number_elements.h"
#include "pstate/common/presentation_helpers.h"
#include "report/document/report_document.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

/// What changes when another user verifies a report. Once these are signed, it is final.
StatusCondition listChangingAttributes(DcmTagValueElement& list) {
  for (const DcmTagId id :
       {tag::SOPInstanceUID, tag::VerifyingObserverSequence, tag::InstanceCreationDate,
        tag::InstanceCreationTime, tag::InstanceCreatorUID}) {
    RETURN_IF_BAD(appendTag(list, id));
  }
  return StatusNormal;
}

// `signReport` leaves exactly these attributes out unless it signs the whole document, so a
// signature that covers them marks a final report. If the list cannot be built, the report counts
// as not final.
bool isSignedAsFinal(DcmItem& dataset) {
  DcmTagValueElement changing(tag::DataElementsSigned);
  return listChangingAttributes(changing).good() &&
         SignatureStatusHandler::attributesSigned(dataset, changing);
}

}  // namespace

// Apart from the report, the members are references: the objects passed in must outlive the
// session.
ReportSession::ReportSession(const ViewerConfiguration& configuration, const ViewerLog& log,
                             IndexBrowser& browser, DatabaseStore& store,
                             SignatureStatus& signatures)
    : configuration_(configuration),
      log_(log),
      browser_(browser),
      store_(store),
      signatures_(signatures),
      report_(std::make_unique<ReportDocument>()) {
  attachReportLog();
}

// Defined here because the header only declares `ReportDocument`, and deleting it through
// `report_` needs the complete type.
ReportSession::~ReportSession() = default;

// Reaches only the document that is current now. `readReport` does the same for each new one, so
// the log survives a replacement.
void ReportSession::attachReportLog() {
  if (configuration_.isDebug()) report_->attachLog(&configuration_.console());
}

// Overwrites `report` even when the reading fails. Callers therefore pass a local pointer and
// never `report_` itself.
StatusCondition ReportSession::readReport(const DcmItem& dataset, ReportPointer& report) const {
  report = std::make_unique<ReportDocument>();
  if (configuration_.isDebug()) report->attachLog(&configuration_.console());
  return report->readDataset(dataset, report_read::digitalSignatures);
}

StatusCondition ReportSession::installReport(DcmItem& dataset, bool readFromFile) {
  ReportPointer report;
  RETURN_IF_BAD(readReport(dataset, report));
  // From here on, references to the previous document dangle. The signatures are rendered after
  // the swap, so a dataset that cannot be read leaves the rendered ones alone too.
  report_ = std::move(report);
  signatures_.signatureHandler().renderSignatures(dataset, DocumentKind::report, readFromFile);
  return StatusNormal;
}

StatusCondition ReportSession::openReportFile(std::string_view fileName) {
  constexpr std::string_view kFailed = "Load structured report from file failed: ";
  std::unique_ptr<DcmFileFormat> file;
  RETURN_IF_BAD(
      log_.logIfBad(openDicomFile(fileName, file), kFailed, "could not read fileformat."));
  RETURN_IF_BAD(log_.logIfBad(installReport(file->dataset(), /*readFromFile=*/true), kFailed,
                              "invalid data structures."));
  // Must follow `installReport`: a mark set earlier would go to the document that it replaces.
  if (isSignedAsFinal(file->dataset())) report_->markFinal().ignore();
  return StatusNormal;
}

StatusCondition ReportSession::openReportFromDatabase(std::string_view studyUID,
                                                      std::string_view seriesUID,
                                                      std::string_view instanceUID,
                                                      bool markReviewed) {
  // The browser supplies the file name and the callback does the loading, so a report from the
  // database is checked for finality like one from a file.
  return browser_.loadRequestedFile(
      "Load structured report from database", {studyUID, seriesUID, instanceUID}, markReviewed,
      [this](const PlainString& fileName) { return openReportFile(fileName); });
}

StatusCondition ReportSession::openReportTemplate(std::string_view reportId) {
  const char* fileName = configuration_.reportFileName(reportId);
  if (!fileName) return DcmCondIllegalCall;
  const PlainString path = concat(configuration_.reportDirectory(), kPathSeparator, fileName);
  RETURN_IF_BAD(
      log_.logIfBad(openReportFile(path), "Load structured reporting 'template' from file failed"));
  // These steps change the report just loaded. A failed load has returned by now, so the previous
  // report never loses its date, time or study.
  report_->assignContentDate("").ignore();
  report_->assignContentTime("").ignore();
  report_->startNewStudy();
  return StatusNormal;
}

StatusCondition ReportSession::writeReportFile(std::string_view fileName, bool explicitVR) {
  if (fileName.empty()) return DcmCondIllegalCall;

  // Changes the current report itself, not just the file, and stays even if the writing fails.
  report_->codingSchemeList().addPrivateCodingScheme().ignore();
  DcmFileFormat file;
  StatusCondition result = report_->writeDataset(file.dataset());
  if (result.good()) {
    result = storeDicomFile(fileName, file, explicitVR);
    // Runs even if the file could not be stored, and has no influence on the result.
    signatures_.signatureHandler().renderSignatures(file.dataset(), DocumentKind::report,
                                                    /*readFromFile=*/false);
  }
  return log_.logIfBad(std::move(result),
                       "Save structured report to file failed: could not write fileformat.");
}

StatusCondition ReportSession::storeReportInDatabase() {
  // Comes before the check of the UIDs, so the index file is released even when the report cannot
  // be stored.
  browser_.releaseIndexFile().ignore();
  const PlainString classUID = textOrEmpty(report_->sopClassUID());
  const PlainString instanceUID = textOrEmpty(report_->sopInstanceUID());
  if (classUID.empty() || instanceUID.empty()) return DcmCondIllegalCall;

  const auto write = [this](const PlainString& fileName) {
    return writeReportFile(fileName, /*explicitVR=*/true);
  };
  return store_.store(
      classUID, instanceUID, write,
      {"Save structured report to database", "structured report", &DcmCondIllegalCall});
}

StatusCondition ReportSession::verifyAndSignReport(std::string_view userId,
                                                   std::optional<std::string_view> password,
                                                   ReportSigningMode mode) {
  // `signAndFinalise` sets both flags and `sign` only the second. Any other value, say 7, sets
  // neither, and the observer is added straight to the current report.
  const bool finalise = mode == ReportSigningMode::signAndFinalise;
  const bool sign = finalise || mode == ReportSigningMode::sign;
  const StatusCondition result =
      sign ? signReport(userId, password, finalise) : addObserver(*report_, userId);
  if (result.bad()) return DcmCondIllegalCall;
  // Has to wait until signing is done, because `signReport` installs a new document and the mark
  // belongs on that one.
  return finalise ? report_->markFinal() : StatusNormal;
}

// Works on the report passed in, not on `report_`: `prepareForSigning` uses it on a copy,
// verification without signing on the current report.
StatusCondition ReportSession::addObserver(ReportDocument& report, std::string_view userId) const {
  PlainString value;
  PlainString designator;
  PlainString version;
  PlainString meaning;
  configuration_.userCodeValue(userId, value);
  configuration_.userCodingSchemeDesignator(userId, designator);
  configuration_.userCodingSchemeVersion(userId, version);
  configuration_.userCodeMeaning(userId, meaning);
  return report.addVerifyingObserver(textOrEmpty(configuration_.userDicomName(userId)),
                                     ReportCodedEntry(value, designator, version, meaning),
                                     textOrEmpty(configuration_.userOrganization(userId)));
}

/// The current report must not change before the signing has succeeded, and only its own dataset
/// has the marked items. So a copy is verified, and what that changes is carried over.
StatusCondition ReportSession::prepareForSigning(DcmItem& dataset, std::string_view userId) const {
  ReportPointer copy;
  RETURN_IF_BAD(readReport(dataset, copy));
  RETURN_IF_BAD(addObserver(*copy, userId));
  // Saving adds this scheme, which would break a signature that was made without it.
  copy->codingSchemeList().addPrivateCodingScheme().ignore();

  DcmItem changed;
  RETURN_IF_BAD(copy->writeDataset(changed));
  // Moving only these elements leaves the rest of `dataset` in place, including the content items
  // to which the caller's stack points. An earlier verification may have left elements with the
  // same tags, hence the replacing.
  for (const DcmTagId id : {tag::VerifyingObserverSequence, tag::VerificationFlag,
                            tag::CodingSchemeIdentificationSequence}) {
    RETURN_IF_BAD(dataset.insert(changed.remove(id), /*replaceOld=*/true));
  }
  return StatusNormal;
}

StatusCondition ReportSession::signReport(std::string_view userId,
                                          std::optional<std::string_view> password,
                                          bool wholeDocument) {
  DcmItem dataset;
  DcmNodeStack items;
  RETURN_IF_BAD(report_->writeDataset(dataset, wholeDocument ? nullptr : &items));
  RETURN_IF_BAD(prepareForSigning(dataset, userId));
  // Without marked items, or when the whole document is signed, the dataset is the one node to
  // sign.
  if (items.isEmpty()) items.pushNode(&dataset);

  // Stays empty for the whole document, so that nothing is left out and `isSignedAsFinal`
  // recognises the signature later.
  DcmTagValueElement leftOut(tag::DataElementsSigned);
  if (!wholeDocument) RETURN_IF_BAD(listChangingAttributes(leftOut));
  RETURN_IF_BAD(
      signatures_.signatureHandler().signDataset(dataset, items, leftOut, userId, password));
  // Reading the signed dataset back brings the new signatures into the report. Every earlier
  // failure has returned with `report_` untouched.
  return installReport(dataset, /*readFromFile=*/false);
}

}  // namespace zolpren
