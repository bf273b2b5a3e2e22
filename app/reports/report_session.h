#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/database/database_store.h"
#include "app/signatures/signature_status.h"

namespace zolpren {

class ReportDocument;

/// What follows a user's verification of a report. Any other value means `verifyOnly`.
enum class ReportSigningMode : int32_t {
  verifyOnly = 0,
  /// Signs the marked content items or, without any, the document in such a way that others can
  /// verify and sign it too.
  sign = 1,
  /// Signs the whole document, and marks it as final.
  signAndFinalise = 2,
};

/// The current structured report: loading, saving, verifying and signing it. A load that fails
/// leaves the current report as it was.
class ReportSession {
 public:
  /// Starts with an empty Basic Text SR.
  ReportSession(const ViewerConfiguration& configuration, const ViewerLog& log,
                IndexBrowser& browser, DatabaseStore& store, SignatureStatus& signatures);
  ReportSession(const ReportSession&) = delete;
  ReportSession& operator=(const ReportSession&) = delete;
  ~ReportSession();

  /// There always is one. Loading and signing replace it: never keep the reference.
  ReportDocument& currentReport() { return *report_; }
  const ReportDocument& currentReport() const { return *report_; }

  /// Lets the report print its messages, if the configuration is in debug mode.
  void attachReportLog();

  /// A report that was signed with `signAndFinalise` is final again.
  StatusCondition openReportFile(std::string_view fileName);
  StatusCondition openReportFromDatabase(std::string_view studyUID, std::string_view seriesUID,
                                         std::string_view instanceUID, bool markReviewed);

  /// Begins a report, in a new study, from one of the configuration's templates.
  StatusCondition openReportTemplate(std::string_view reportId);

  /// Both list our private coding scheme in the report, and check the signatures as written.
  StatusCondition writeReportFile(std::string_view fileName, bool explicitVR);
  StatusCondition storeReportInDatabase();

  /// Makes a user of the configuration a verifying observer of the report, which must be complete.
  ///
  /// Only signing needs the password; without one the library may ask on the terminal. A failure is
  /// `DcmCondIllegalCall`, and leaves the report as it was.
  StatusCondition verifyAndSignReport(std::string_view userId,
                                      std::optional<std::string_view> password,
                                      ReportSigningMode mode);

 private:
  using ReportPointer = std::unique_ptr<ReportDocument>;

  /// Reads into a new document, with the signatures.
  StatusCondition readReport(const DcmItem& dataset, ReportPointer& report) const;
  StatusCondition installReport(DcmItem& dataset, bool readFromFile);

  StatusCondition addObserver(ReportDocument& report, std::string_view userId) const;
  StatusCondition prepareForSigning(DcmItem& dataset, std::string_view userId) const;
  StatusCondition signReport(std::string_view userId, std::optional<std::string_view> password,
                             bool wholeDocument);

  const ViewerConfiguration& configuration_;
  const ViewerLog& log_;
  IndexBrowser& browser_;
  DatabaseStore& store_;
  SignatureStatus& signatures_;
  ReportPointer report_;
};

}  // namespace zolpren
