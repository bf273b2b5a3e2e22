/*
 * Exercises the viewer's current report from storing and reopening to verifying and signing. The
 * fixture's `start()` writes a configuration, fills the sample report and removes its
 * verification; the tests then change that report, save it, open it again and read the viewer's
 * verdict. The signing fixture adds a temporary authority, whose folder holds the users' keys and
 * whose trust folder decides whether a valid signature is also trusted. A test that needs another
 * configuration calls `start()` again, which also fills the current report anew, so a saved report
 * has to be reopened afterwards.
 */
#include <sstream>

#include "report/document/report_document.h"
#include "tests/app/configured_viewer.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/credentials.h"
#include "tests/fixtures/image_builder.h"
#include "tests/fixtures/item_access.h"
#include "tests/fixtures/sample_report.h"

namespace zolpren::test {
namespace {

using enum ReportSigningMode;
using enum SignatureVerdict;
using testing::HasSubstr;
using testing::Not;

constexpr DocumentKind kReport = DocumentKind::report;

// The users differ in what their keys allow. ANN and BOB have a key and a certificate that belong
// together, BOB_DER names the same identity in the other file format, IMPOSTOR pairs BOB's key
// with ANN's certificate, and LOST names a key file that is not there. The four parts of `Code`
// are scheme, version, value and meaning.
constexpr const char* kUsers = R"(
[[USERS]]
[ANN]
DicomName = Abel^Ann
Organization = ZARVO Clinic
Code = 99ZARVO\1.0\U17\Ann Abel
PrivateKey = ann.key
Certificate = ann.pem
[BOB]
DicomName = Baker^Bob
Organization = ZARVO Clinic
PrivateKey = bob.key
Certificate = bob.pem
[BOB_DER]
DicomName = Baker^Bob
Organization = ZARVO Clinic
PrivateKey = bob.key.der
Certificate = bob.der
[IMPOSTOR]
DicomName = Abel^Ann
Organization = ZARVO Clinic
PrivateKey = bob.key
Certificate = ann.pem
[LOST]
PrivateKey = lost.key
)";

class ViewerReports : public ConfiguredViewerTest {
 protected:
  ViewerReports() { start(); }

  // `general` is appended straight after the `Directory` line, so it has to begin with its own
  // section heading, as `keys` does; otherwise its keys would fall into [REPORT].
  void start(const std::string& general = {}) {
    configure("[REPORT]\nDirectory = " + folder.path() + "\n" + general,
              std::string("[[REPORT]]\n[CHEST]\nFilename = report.dcm\n") + kUsers);
    fillSampleReport(report());
    // Starting without observers makes later counts exact: after ANN and BOB have signed, the
    // count must be 2.
    report().dropVerification();
  }

  ReportDocument& report() { return viewer->currentReport(); }

  // Uses a non-fatal check because gtest's fatal ones can stand only in functions that return
  // void. After a failure the caller still gets whatever was written.
  std::string reportAsText() {
    std::ostringstream text;
    EXPECT_GOOD(report().exportXml(text));
    return text.str();
  }

  // Replaces the current report with the one read back, so that later checks see what survived the
  // file. A failed assertion leaves only this helper, not the test that called it.
  void saveAndReload() {
    ASSERT_GOOD(viewer->writeReportFile(file, true));
    ASSERT_GOOD(viewer->openReportFile(file));
  }

  std::string file = folder.path("report.dcm");
};

class ViewerReportSigning : public ViewerReports {
 protected:
  // The base constructor has already run `start()` without any keys. It runs again here, once the
  // authority has issued its certificates, with the key and trust folders added.
  ViewerReportSigning() {
    // ANN's key is protected by a password and BOB's is not, so the tests pass "secret" for the
    // one and an empty text for the other.
    authority.issue("ann", {.bits = 1024, .password = "secret"});
    authority.issue("bob", {.bits = 1024});
    start(keys + "CACertificateDirectory = " + authority.trustFolder());
  }

  // Has to be declared before `keys`, whose initializer asks it for its folder.
  TestAuthority authority;
  std::string keys = "[TLS]\nUserKeyDirectory = " + authority.folder().path() + "\n";
};

TEST_F(ViewerReports, AreStoredFoundAndUsedAsTemplates) {
  const PlainString study = report().studyInstanceUID();
  const PlainString series = report().seriesInstanceUID();
  const PlainString instance = report().sopInstanceUID();
  ASSERT_GOOD(report().assignContentDate("19991231"));
  ASSERT_GOOD(viewer->storeReportInDatabase());
  // This is the path that the template CHEST resolves to: `report.dcm` in the configured report
  // directory.
  ASSERT_GOOD(viewer->writeReportFile(file, false));

  ASSERT_GOOD(viewer->openReportTemplate("CHEST"));
  // A template lends its content but not its identity or date: the text "No fever." stays, while
  // the study UID and the content date are new.
  EXPECT_NE(study, report().studyInstanceUID());
  EXPECT_THAT(reportAsText(), HasSubstr("No fever."));
  EXPECT_STRNE(report().contentDate(), "19991231");

  // The UIDs were taken before the template replaced the report, and they lead back to the stored
  // original.
  ASSERT_GOOD(viewer->openReportFromDatabase(study, series, instance, true));
  EXPECT_EQ(instance, report().sopInstanceUID());
  ASSERT_GOOD(viewer->selectInstance(study, series, instance));
  EXPECT_EQ(viewer->instanceType(), InstanceType::structuredReport);
  EXPECT_EQ(viewer->instanceStatus(), ReviewStatus::notNew);
}

TEST_F(ViewerReports, SurviveFailuresWhichAreLogged) {
  const PlainString instance = report().sopInstanceUID();
  // An id that the configuration does not list is refused as an illegal call and logs no failure,
  // unlike the failures below.
  EXPECT_EQ(viewer->openReportTemplate("UNKNOWN"), DcmCondIllegalCall);
  EXPECT_THAT(logText(), Not(HasSubstr("failed")));

  const CapturedConsole console;
  viewer->attachLog(nullptr, /*verbose=*/false, /*debug=*/true);
  // Has to come before the next line, which creates `report.dcm`. Here the file that CHEST names
  // is still missing, which gives two entries: one for the unreadable file and one for the
  // template.
  EXPECT_TRUE(viewer->openReportTemplate("CHEST").bad());
  // A readable file that holds an image instead of a report, so loading succeeds and the failure
  // comes from the content.
  EXPECT_TRUE(viewer->openReportFile(ImageBuilder(2, 2).save(file)).bad());
  EXPECT_TRUE(viewer->openReportFromDatabase("1", "2", "3", false).bad());
  // The folder `missing` does not exist, so the file cannot be created.
  EXPECT_TRUE(viewer->writeReportFile(folder.path("missing/report.dcm"), true).bad());
  for (const char* entry : {
           "Load structured report from file failed: could not read fileformat.",
           "Load structured reporting 'template' from file failed",
           "Load structured report from file failed: invalid data structures.",
           "Load structured report from database failed: UIDs not in index file.",
           "Save structured report to file failed: could not write fileformat.",
       }) {
    EXPECT_THAT(logText(), HasSubstr(entry));
  }
  EXPECT_THAT(console.errors(), HasSubstr("SOP Class UID does not match"));
  // None of the failed calls may have replaced the current report.
  EXPECT_EQ(instance, report().sopInstanceUID());

  // An empty report cannot be written, and must leave nothing in the database.
  ASSERT_GOOD(report().switchDocumentType());
  EXPECT_TRUE(viewer->storeReportInDatabase().bad());
  EXPECT_THAT(folder.list("data base"), testing::ElementsAre("index.dat"));
}

TEST_F(ViewerReports, OpenWithTheNumbersThatTheirFilesHoldAndSaveThemUnchanged) {
  // The measured size is the second item of the findings, which are the seventh of the root.
  const auto measurementOf = [](DcmItem& dataset) -> DcmItem& {
    // Indices here count from 0 but positions in the content tree count from 1, so items 6 and 1
    // are the node "1.7.2" below.
    DcmItem& findings = obtainItem(dataset, tag::ContentSequence, 6);
    return obtainItem(obtainItem(findings, tag::ContentSequence, 1), tag::MeasuredValueSequence);
  };
  ASSERT_GOOD(viewer->writeReportFile(file, true));
  DcmFileFormat stored;
  ASSERT_GOOD(stored.loadFromFile(file));
  // No decimal string: one byte too long, and a comma for the point.
  for (const char* number : {"12345678901234567", "1,5"}) {
    // The first number has 17 characters where a decimal string may have 16. Both values are put
    // into the file directly, past the viewer.
    ASSERT_GOOD(measurementOf(stored.dataset()).setElementString(tag::NumericValue, number));
    ASSERT_GOOD(stored.saveToFile(file, XS_LittleEndianExplicit));
    ASSERT_GOOD(viewer->openReportFile(file)) << number;
    // A result of 0 means that there is no such node, so the cursor is read only after this check.
    ASSERT_NE(report().contentTree().moveToPosition("1.7.2"), 0U);
    EXPECT_EQ(report().contentTree().contentItemAtCursor().numericValue().numericValue(), number);

    const std::string saved = folder.path("saved.dcm");
    // A second file makes sure that the number found is one the viewer wrote, not the one this
    // test put into `file`.
    ASSERT_GOOD(viewer->writeReportFile(saved, true));
    DcmFileFormat again;
    ASSERT_GOOD(again.loadFromFile(saved));
    EXPECT_EQ(valuesOf(measurementOf(again.dataset()), tag::NumericValue), number);
  }
}

TEST_F(ViewerReports, AreVerifiedWithoutAKey) {
  // Verifying needs no password and no key; this fixture does not even configure a key directory.
  ASSERT_GOOD(viewer->verifyAndSignReport("ANN", std::nullopt, verifyOnly));
  PlainString dateTime;
  PlainString name;
  PlainString organization;
  ReportCodedEntry code;
  // Observers are counted from 1.
  ASSERT_GOOD(report().verifyingObserver(1, dateTime, name, code, organization));
  EXPECT_EQ(name, "Abel^Ann");
  EXPECT_EQ(organization, "ZARVO Clinic");
  // The configuration gives scheme, version, value, meaning, whereas the entry takes value,
  // scheme, version, meaning.
  EXPECT_EQ(code, ReportCodedEntry("U17", "99ZARVO", "1.0", "Ann Abel"));
  EXPECT_EQ(viewer->signatureStatus(kReport), notSigned);
}

TEST_F(ViewerReportSigning, IsCorrectUntrustworthyOrCorruptAfterSaving) {
  ASSERT_GOOD(viewer->verifyAndSignReport("ANN", "secret", signAndFinalise));
  EXPECT_EQ(viewer->signatureStatus(kReport), correct);
  EXPECT_EQ(report().verificationFlag(), ReportVerificationFlag::verified);
  EXPECT_TRUE(report().isFinal());
  saveAndReload();
  EXPECT_EQ(viewer->signatureStatus(kReport), correct);
  EXPECT_TRUE(report().isFinal());

  // Without the CA directory the signature still matches the data, but its certificate can no
  // longer be traced to a known issuer. The verdict thus depends on the configuration and not on
  // the file alone.
  start(keys);
  ASSERT_GOOD(viewer->openReportFile(file));
  EXPECT_EQ(viewer->signatureStatus(kReport), untrustworthy);
  EXPECT_EQ(viewer->untrustworthySignatureCount(kReport), 1U);
  EXPECT_THAT(std::string(viewer->signatureStatusPage(kReport)),
              HasSubstr(R"(bgcolor="yellow"><b>Verification: Signature is valid but certificate )"
                        "could not be verified: unable to get local issuer certificate</b>"));

  std::string bytes = readFile(file);
  // Exchanging one letter keeps all lengths intact, so the file still loads and only the signature
  // can reveal the change. `at` throws if the text is not found. No CA is configured at this
  // point, so corrupt outranks untrustworthy.
  bytes.at(bytes.find("No fever")) = 'S';
  ASSERT_GOOD(viewer->openReportFile(folder.write("forged.dcm", bytes)));
  EXPECT_EQ(viewer->signatureStatus(kReport), corrupt);
}

TEST_F(ViewerReportSigning, LeavesRoomForOthersUntilItIsFinal) {
  ASSERT_GOOD(viewer->verifyAndSignReport("ANN", "secret", sign));
  saveAndReload();
  EXPECT_FALSE(report().isFinal());

  // The report signed with `sign` is not final, so a second observer can still be added, even
  // after a reload. Both signatures must then be correct, which shows that BOB's did not break
  // ANN's.
  ASSERT_GOOD(viewer->verifyAndSignReport("BOB", "", signAndFinalise));
  saveAndReload();
  EXPECT_EQ(report().verifyingObserverCount(), 2U);
  EXPECT_EQ(viewer->correctSignatureCount(kReport), 2U);
  EXPECT_TRUE(report().isFinal());
}

TEST_F(ViewerReportSigning, CoversOnlyTheMarkedItemsAndChangesNothingWhenItFails) {
  ReportTree& tree = report().contentTree();
  ASSERT_NE(tree.moveToConcept(testCode("Findings")), 0U);
  // A marked item narrows the signature to that item, which the `Location` checked below confirms.
  tree.contentItemAtCursor().assignMarkFlag(true);

  const std::string before = reportAsText();
  // In turn: a wrong password, a missing one, a key that does not fit its certificate, an unknown
  // user and an empty user id.
  const std::pair<const char*, const char*> refused[] = {
      {"ANN", "wrong"}, {"ANN", ""}, {"IMPOSTOR", ""}, {"NOBODY", ""}, {"", ""}};
  for (const auto& [user, password] : refused) {
    for (const ReportSigningMode mode : {sign, signAndFinalise}) {
      EXPECT_EQ(viewer->verifyAndSignReport(user, password, mode), DcmCondIllegalCall) << user;
    }
  }
  // Comparing the whole export also catches an observer that was entered before the signing
  // failed.
  EXPECT_EQ(reportAsText(), before);
  EXPECT_EQ(viewer->signatureStatus(kReport), notSigned);

  ASSERT_GOOD(viewer->verifyAndSignReport("ANN", "secret", sign));
  saveAndReload();
  EXPECT_EQ(viewer->correctSignatureCount(kReport), 1U);
  // Index 6 is the seventh item of the root, the findings. A signature over the whole report would
  // be located in the main dataset.
  EXPECT_THAT(std::string(viewer->signatureStatusPage(kReport)),
              HasSubstr("Location</td><td>ContentSequence[6]<"));
  EXPECT_FALSE(report().isFinal());

  ASSERT_GOOD(report().makeRevision());
  // The same user and password were accepted above, so this refusal does not come from the key.
  EXPECT_EQ(viewer->verifyAndSignReport("ANN", "secret", signAndFinalise), DcmCondIllegalCall);
}

TEST_F(ViewerReportSigning, TakesAPasswordThatOpensTheKey) {
  EXPECT_TRUE(viewer->checkUserPassword("ANN", "secret"));
  EXPECT_FALSE(viewer->checkUserPassword("ANN", "wrong"));
  EXPECT_FALSE(viewer->checkUserPassword("ANN", ""));
  // A wrong password is an ordinary answer and leaves no entry, while an unknown user and a
  // missing key file, tried next, are logged.
  EXPECT_THAT(logText(), Not(HasSubstr("password")));

  EXPECT_FALSE(viewer->checkUserPassword("NOBODY", "secret"));
  EXPECT_FALSE(viewer->checkUserPassword("LOST", "secret"));
  EXPECT_THAT(logText(), HasSubstr("password: Unknown user or undefined private key file."));
  EXPECT_THAT(logText(), HasSubstr("password: private key file not found."));

  // `keys` ends inside [TLS], so the added lines continue that section.
  start(keys + "UsePEMFormat = no\nCACertificateDirectory = " + authority.derTrustFolder());
  // BOB's key was issued without a password, and in this format the given text makes no
  // difference.
  EXPECT_TRUE(viewer->checkUserPassword("BOB_DER", "anything"));
  ASSERT_GOOD(viewer->verifyAndSignReport("BOB_DER", "anything", sign));
  EXPECT_EQ(viewer->signatureStatus(kReport), correct);
}

}  // namespace
}  // namespace zolpren::test
