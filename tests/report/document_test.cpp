/*
 * Exercises a report as a document: its way from partial to complete, verified and revised, the
 * UIDs it takes on, and what reaches the dataset and the printed, XML and HTML forms. Completion
 * has to come before verification and revision, and a revision starts again as partial. The last
 * tests turn to the lists of referenced instances and of coding schemes. Both keep a cursor to a
 * current entry, and several expectations depend on where the call before has left it.
 */
#include "data/file/file_format.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/fixtures/tree_transfer.h"
#include "tests/report/report_fixtures.h"

namespace zolpren::test {
namespace {

// Walks the list in its own order and puts a space after each UID, so an empty list gives an empty
// string. The walk uses the list's own cursor and ends when gotoNextItem fails, which leaves no
// current item.
std::string instancesOf(ReportInstanceRefList& list) {
  std::string all;
  PlainString uid;
  for (StatusCondition at = list.gotoFirstItem(); at.good(); at = list.gotoNextItem()) {
    all += list.currentSOPInstanceUID(uid).str() + ' ';
  }
  return all;
}

TEST(Document, IsValidOnlyWithARootAndAnInstanceUID) {
  LoggedReport report;
  DcmDataset dataset;
  std::ostringstream out;
  EXPECT_EQ(report.writeDataset(dataset), ReportCondInvalidDocument);
  EXPECT_EQ(report.printText(out), ReportCondInvalidDocument);
  EXPECT_EQ(report.exportXml(out), ReportCondInvalidDocument);
  EXPECT_EQ(report.exportHtml(out), ReportCondInvalidDocument);
  EXPECT_TRUE(dataset.count() == 0 && out.view().empty());

  dataset = sampleDataset();
  ASSERT_GOOD(dataset.removeAndDeleteElement(tag::SOPInstanceUID));
  ASSERT_GOOD(report.readDataset(dataset));
  EXPECT_EQ(report.sopInstanceUID(), nullptr);
  // A revision refers back to the instance it replaces, so without a UID it is refused, and the
  // predecessors stay as they were read. startNewInstance then supplies a UID.
  EXPECT_EQ(report.makeRevision(), StatusIllegalParameter);
  EXPECT_EQ(instancesOf(report.predecessorDocuments()), "1.2.3.5 ");
  report.startNewInstance();
  EXPECT_THAT(valuesOf(datasetOf(report), tag::SOPInstanceUID),
              ::testing::StartsWith("1.2.999.0.4611823.3.1.4."));
}

TEST(Document, IsCompletedVerifiedAndRevised) {
  LoggedReport report;
  report.addRoot();
  EXPECT_EQ(report.addVerifyingObserver("Roe", "Clinic"), DcmCondIllegalCall);
  EXPECT_EQ(report.markFinal(), DcmCondIllegalCall);
  EXPECT_EQ(report.makeRevision(), DcmCondIllegalCall);
  ASSERT_GOOD(report.markComplete("first"));
  EXPECT_EQ(report.markComplete("second"), DcmCondIllegalCall);
  EXPECT_STREQ(report.completionFlagDescription(), "first");

  ASSERT_GOOD(report.markFinal());
  EXPECT_EQ(report.addVerifyingObserver("Roe", ""), StatusIllegalParameter);
  ASSERT_GOOD(report.addVerifyingObserver("Roe", "Clinic"));
  ASSERT_GOOD(report.addVerifyingObserver("Poe", "Ward", "20240101120000"));
  // Although markFinal succeeded, the report no longer counts as final once observers have been
  // added.
  EXPECT_FALSE(report.isFinal());
  EXPECT_EQ(valuesOf(datasetOf(report), tag::VerificationFlag), "VERIFIED");
  PlainString dateTime;
  PlainString name;
  PlainString organization;
  ASSERT_GOOD(report.verifyingObserver(1, dateTime, name, organization));
  EXPECT_TRUE(dateTime.size() == 14 && name == "Roe" && organization == "Clinic");
  // Positions start at 1 and two observers were added. A failed query also clears its outputs, so
  // the name from the call before is gone.
  EXPECT_EQ(report.verifyingObserver(3, dateTime, name, organization), StatusIllegalParameter);
  EXPECT_EQ(name, "");

  const std::string original = report.sopInstanceUID();
  const std::string series = report.seriesInstanceUID();
  ASSERT_GOOD(report.identicalDocuments().addItem("1", "2", "3", "4"));
  ASSERT_GOOD(report.makeRevision());
  const DcmDataset revision = datasetOf(report);
  EXPECT_NE(valuesOf(revision, tag::SOPInstanceUID), original);
  EXPECT_EQ(valuesOf(revision, tag::SeriesInstanceUID), series);
  EXPECT_EQ(valuesOf(revision, tag::CompletionFlag), "PARTIAL");
  EXPECT_EQ(valuesOf(revision, tag::VerificationFlag), "UNVERIFIED");
  for (const DcmTagId gone : {tag::VerifyingObserverSequence, tag::IdenticalDocumentsSequence,
                              tag::CompletionFlagDescription}) {
    EXPECT_FALSE(revision.containsTag(gone));
  }

  const std::string second = report.sopInstanceUID();
  ASSERT_GOOD(report.markComplete());
  // A revision must itself be completed before the next one. Passing false adds the replaced
  // instance to the predecessors already listed; passing true drops those first, so one remains.
  ASSERT_GOOD(report.makeRevision(false));
  EXPECT_EQ(instancesOf(report.predecessorDocuments()), original + ' ' + second + ' ');
  ASSERT_GOOD(report.markComplete());
  ASSERT_GOOD(report.makeRevision(true));
  EXPECT_EQ(report.predecessorDocuments().numberOfInstances(), 1U);
}

TEST(Document, WrittenIntoItsSourceLeavesNothingThatItHasTakenBack) {
  DcmDataset source = sampleDataset();
  LoggedReport report;
  ASSERT_GOOD(report.readDataset(source));
  ASSERT_GOOD(report.makeRevision());
  report.codingSchemeList().clear();
  // Removing the first child makes its next sibling the new 1.1, so the loop ends when the root
  // has no children left and moveToPosition returns 0.
  while (report.contentTree().moveToPosition("1.1") != 0) {
    report.contentTree().removeContentItemAtCursor();
  }
  ASSERT_GOOD(report.writeDataset(source));
  DcmDataset fresh = datasetOf(report);
  // The source still held the elements it was read from, so it can equal a freshly written dataset
  // only if writing removes what the report no longer has.
  EXPECT_EQ(dumpTextOf(source), dumpTextOf(fresh));

  // Switching empties the tree, so a root is needed before writing. A key object selection has no
  // completion flag, and the one in source from the write above has to go.
  ASSERT_GOOD(report.switchDocumentType(ReportDocumentType::keyObjectSelection));
  report.addRoot();
  ASSERT_GOOD(report.writeDataset(source));
  EXPECT_FALSE(source.containsTag(tag::CompletionFlag));
}

TEST(Document, AKeyObjectSelectionWithoutEvidenceIsWrittenWithAWarning) {
  LoggedReport report(ReportDocumentType::keyObjectSelection);
  report.addRoot();
  report.takeLog();
  const TemporaryFolder folder;
  ASSERT_GOOD(
      DcmFileFormat(datasetOf(report)).saveToFile(folder.path("kos"), XS_LittleEndianExplicit));
  EXPECT_THAT(report.takeLog(), HasSubstr("Current Requested Procedure Evidence is empty"));
  // What the warning foretells.
  EXPECT_THAT(runProgram({"dciodvfy", folder.path("kos")}).allOutput(),
              HasSubstr("Element=<CurrentRequestedProcedureEvidenceSequence>"));
}

TEST(Document, GetsNewUIDsFromTheLevelThatStartsAnew) {
  LoggedReport report;
  ASSERT_GOOD(report.readDataset(sampleDataset()));
  EXPECT_EQ(report.startNewSeriesInStudy(""), StatusIllegalParameter);
  EXPECT_EQ(report.switchDocumentType(ReportDocumentType::invalid), ReportCondUnsupportedValue);
  EXPECT_STREQ(report.sopInstanceUID(), "1.2.3.7");
  ASSERT_GOOD(report.startNewSeriesInStudy("1.7"));
  EXPECT_STREQ(report.studyInstanceUID(), "1.7");
  EXPECT_THAT(report.seriesInstanceUID(), ::testing::StartsWith("1.2.999.0.4611823.3.1.3."));
  report.startNewStudy();
  EXPECT_THAT(report.studyInstanceUID(), ::testing::StartsWith("1.2.999.0.4611823.3.1.2."));
  EXPECT_STREQ(report.contentDate(), "20240301");

  ASSERT_GOOD(report.switchDocumentType());
  EXPECT_TRUE(report.patientName() == nullptr && report.contentTree().isEmpty() &&
              report.codingSchemeList().isEmpty() && report.pertinentOtherEvidence().isEmpty());
}

TEST(Document, AKeyObjectSelectionHasNoCompletionOrVerification) {
  LoggedReport report(ReportDocumentType::keyObjectSelection);
  report.addRoot();
  EXPECT_EQ(report.markComplete(), DcmCondIllegalCall);
  ASSERT_GOOD(report.pertinentOtherEvidence().addItem("1", "2", "3", "4"));
  const DcmDataset dataset = datasetOf(report);
  EXPECT_EQ(valuesOf(dataset, tag::Modality), "KO");
  for (const DcmTagId id :
       {tag::CompletionFlag, tag::VerificationFlag, tag::PerformedProcedureCodeSequence,
        tag::PertinentOtherEvidenceSequence}) {
    EXPECT_FALSE(dataset.containsTag(id));
  }
  const std::string forms =
      xmlOf(report, report_xml::emptyElements) + htmlOf(report) + printed(report, 0);
  // The first letters are left off so that a word matches with a capital or a small one, as in
  // Completion and completion.
  for (const char* word : {"ompletion", "erification", "redecessor", "Pertinent", "Document Doc"}) {
    EXPECT_THAT(forms, Not(HasSubstr(word)));
  }
}

TEST(Document, AnObserverWithoutOrganisationIsInvalidAndLeftBlank) {
  DcmDataset dataset = sampleDataset();
  ASSERT_GOOD(obtainItem(dataset, tag::VerifyingObserverSequence)
                  .setElementString(tag::VerifyingOrganization, ""));
  LoggedReport report;
  ASSERT_GOOD(report.readDataset(dataset));
  PlainString text;
  PlainString name;
  PlainString organization;
  // Reading tolerates the blank organization, but asking for the observer does not. The XML keeps
  // the element with its position and leaves it without contents.
  EXPECT_EQ(report.verifyingObserver(1, text, name, organization), ReportCondInvalidValue);
  EXPECT_THAT(xmlOf(report), HasSubstr("<observer pos=\"1\">\n</observer>\n"));
}

TEST(Document, FindsExtendedCharactersWhereverTheyAre) {
  const std::function<StatusCondition(LoggedReport&)> changes[] = {
      [](auto& report) { return report.assignPatientName("\xC4"); },
      [](auto& report) { return report.addVerifyingObserver("Roe", testCode("\xC4"), "Clinic"); },
      [](auto& report) { return report.codingSchemeList().addItem("\xC4"); },
      [](auto& report) { return report.identicalDocuments().assignStorageMediaFileSetID("\xC4"); },
      [](auto& report) {
        return report.add("1", Relation::contains, Type::text).assignStringValue("\xC4");
      },
      [](auto& report) {
        return report.add("1", Relation::contains, Type::num)
            .assignNumericValue({"1", testCode("\xC4")});
      },
  };
  // Each change gets a report of its own that is first shown to have no such characters, so a
  // place that the search misses cannot be hidden by one it finds. The byte 0xC4 lies outside
  // ASCII.
  for (const auto& change : changes) {
    LoggedReport report;
    fillSampleReport(report);
    EXPECT_FALSE(report.hasExtendedCharacters());
    ASSERT_GOOD(change(report));
    EXPECT_TRUE(report.hasExtendedCharacters());
  }
}

TEST(InstanceList, GroupsFindsAndRemovesInstances) {
  ReportInstanceRefList list(tag::IdenticalDocumentsSequence);
  EXPECT_EQ(list.gotoFirstItem(), DcmCondIllegalCall);
  EXPECT_EQ(list.addItem("1", "", "9", "a"), StatusIllegalParameter);
  ASSERT_GOOD(list.addItem("1", "1.1", "9", "a"));
  ASSERT_GOOD(list.addItem("2", "2.1", "9", "b"));
  ASSERT_GOOD(list.addItem("1", "1.2", "9", "c"));
  ASSERT_GOOD(list.addItem("1", "1.1", "9", "d"));
  ASSERT_GOOD(list.addItem("1", "1.1", "9", "a"));
  EXPECT_EQ(list.addItem("1", "1.1", "8", "a"), ReportCondDifferentSOPClasses);
  // Entries are grouped by study, then by series, not kept in the order of the calls: study 1 has
  // a and d in series 1.1 and c in 1.2, and study 2 has b. Adding a again succeeds without a
  // second entry.
  EXPECT_EQ(instancesOf(list), "a d c b ");
  // The walk in instancesOf has run off the end, so there is no current item to assign to.
  EXPECT_EQ(list.assignRetrieveAETitle("AE"), DcmCondIllegalCall);

  // The wrong class is reported, yet the cursor has moved to c, as its series 1.2 shows.
  EXPECT_EQ(list.gotoItem("8", "c"), ReportCondDifferentSOPClasses);
  PlainString uid;
  EXPECT_EQ(list.currentSeriesInstanceUID(uid), "1.2");
  EXPECT_EQ(list.removeItem("2", "1.2", "c"), ReportCondSOPInstanceNotFound);
  ASSERT_GOOD(list.removeItem("1", "1.2", "c"));
  ASSERT_GOOD(list.removeItem("9", "b"));
  EXPECT_EQ(instancesOf(list), "a d ");
  ASSERT_GOOD(list.gotoFirstItem());
  ASSERT_GOOD(list.removeCurrentItem());
  // This needs no further goto, because removing a has left the cursor on d.
  ASSERT_GOOD(list.removeCurrentItem());
  EXPECT_TRUE(list.isEmpty());
}

TEST(InstanceList, ReadingDropsRepeatedAndIncompleteEntries) {
  const DcmTagId id = tag::CurrentRequestedProcedureEvidenceSequence;
  DcmDataset dataset = sampleDataset();
  ReportInstanceRefList list(id);
  const CapturedConsole console;
  ASSERT_GOOD(list.readDataset(dataset, nullptr));
  // The list is not emptied between the reads, so the second meets the entry of the first. It is
  // skipped with a warning, and reading still succeeds.
  ASSERT_GOOD(list.readDataset(dataset, &ConsoleStreams::shared()));
  EXPECT_EQ(instancesOf(list), "1.2.3.1 ");
  EXPECT_EQ(console.errors(),
            "QUENDA - Warning: SOP Instance \"1.2.3.1\" already exists in "
            "reference list ... ignoring\n");

  list.reset();
  ASSERT_GOOD(obtainItem(dataset, id).removeAndDeleteElement(tag::ReferencedSOPSequence, true));
  EXPECT_EQ(list.readDataset(dataset, nullptr), DcmCondTagNotFound);
  EXPECT_TRUE(list.isEmpty());
}

TEST(CodingSchemes, HaveOneEntryForEachDesignatorAndOneIdentification) {
  ReportCodingSchemeList list;
  const CapturedConsole console;
  ASSERT_GOOD(list.addPrivateCodingScheme());
  ASSERT_GOOD(list.assignCodingSchemeExternalID("X"));
  ASSERT_GOOD(list.addItem("99T"));
  ASSERT_GOOD(list.assignCodingSchemeVersion("old"));
  ASSERT_GOOD(list.readDataset(sampleDataset(), &ConsoleStreams::shared()));
  PlainString value;
  // The entry read for 99T replaces the earlier one as a whole, so the version "old" is gone. It
  // is also the current entry after reading.
  EXPECT_EQ(list.codingSchemeVersion(value), "");
  EXPECT_EQ(list.numberOfItems(), 2U);

  DcmItem dataset;
  ASSERT_GOOD(list.writeDataset(dataset, &ConsoleStreams::shared()));
  const DcmItem& own = obtainItem(dataset, tag::CodingSchemeIdentificationSequence);
  // The private scheme comes first and has both a UID and the external ID X. The UID is written,
  // and X is left out with a warning.
  EXPECT_EQ(valuesOf(own, tag::CodingSchemeUID), "1.2.999.0.4611823.3.0.0.1");
  EXPECT_EQ(own.count(), 4U);
  EXPECT_EQ(console.errors(),
            "QUENDA - Warning: CodingSchemeDesignator \"99T\" already exists in "
            "CodingSchemeIdentificationSequence ... overwriting\n"
            "QUENDA - Warning: both CodingSchemeUID and CodingSchemeExternalID present for "
            "\"99_ZARVO_PLARO\", the latter will be ignored\n");

  ASSERT_GOOD(list.removeItem("99_ZARVO_PLARO"));
  EXPECT_EQ(list.codingSchemeName(value), "Test codes");
  // The removal above moved the cursor to the remaining entry, but this failed search leaves no
  // current one, so the removal without a designator is refused.
  EXPECT_EQ(list.gotoItem("99_ZARVO_PLARO"), ReportCondCodingSchemeNotFound);
  EXPECT_EQ(list.removeItem(), DcmCondIllegalCall);
}

}  // namespace
}  // namespace zolpren::test
