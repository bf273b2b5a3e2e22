/*
 * Checks how a dataset becomes a report: which faults stop the reading, which only leave a
 * warning, and how the read flags move that border. The tests start from the sample dataset,
 * damage or extend it at a chosen place, read it and compare the status, the log and the resulting
 * tree. Where the tree alone would not show what was kept, the report is written to a new dataset
 * and looked up there. Taking the log empties it, so each check of the log sees only what was
 * reported since the last one.
 */
#include "tests/report/report_fixtures.h"

namespace zolpren::test {
namespace {

/// Sets an attribute of the sample, or removes it for a null value.
struct Damage {
  std::vector<int32_t> item;
  DcmTagId id;
  const char* value;

  // Starts from a new sample on each call, so no damage carries over into another case.
  DcmDataset apply() const {
    DcmDataset dataset = sampleDataset();
    DcmItem& target = contentItemOf(dataset, item);
    // An ASSERT macro of GoogleTest returns without a value and so does not compile in a function
    // that returns one; hence the EXPECT form.
    EXPECT_GOOD(value != nullptr ? target.setElementString(id, value)
                                 : target.removeAndDeleteElement(id));
    return dataset;
  }
};

TEST(Reading, EachFaultHasItsConditionAndItsMessage) {
  // The status and the message are independent: a fault may be logged as a warning and still fail
  // the read, as an absent SOPClassUID does, or leave the status normal, as an unknown character
  // set does.
  const struct {
    Damage damage;
    StatusCondition result;
    const char* message;
  } cases[] = {
      {{{}, tag::SOPClassUID, nullptr},
       ReportCondInvalidValue,
       "Warning: SOPClassUID absent in SR document (type 1)"},
      {{{}, tag::SOPClassUID, "1.2"},
       ReportCondUnknownDocumentType,
       "Error: SOP Class UID does not match one of the known SR document classes"},
      {{{}, tag::Modality, "OT"},
       ReportCondInvalidValue,
       "Error: Modality does not match 'SR' for Comprehensive SR"},
      {{{}, tag::SpecificCharacterSet, "ISO_IR 100\\ISO_IR 144"},
       StatusNormal,
       "Warning: Multiple values for 'SpecificCharacterSet' are not supported"},
      {{{}, tag::SpecificCharacterSet, "GB18030"},
       StatusNormal,
       "Warning: Reading unknown/unsupported SpecificCharacterSet (GB18030)"},
      {{{}, tag::CompletionFlag, nullptr},
       StatusNormal,
       "Warning: Reading unknown/unsupported CompletionFlag"},
      {{{}, tag::PerformedProcedureCodeSequence, nullptr},
       StatusNormal,
       "Warning: PerformedProcedureCodeSequence absent in SR document (type 2)"},
      {{{}, tag::ValueType, nullptr},
       ReportCondMandatoryAttributeMissing,
       "Error: ValueType attribute for root content item is missing"},
      {{{}, tag::ValueType, "TEXT"},
       ReportCondInvalidDocumentTree,
       "Error: Root content item should always be a CONTAINER"},
      {{{}, tag::ConceptNameCodeSequence, nullptr},
       ReportCondInvalidValue,
       "Warning: Reading invalid/incomplete content item CONTAINER \"1\""},
      {{{1}, tag::RelationshipType, "OWNS"},
       ReportCondUnknownRelationshipType,
       "Warning: Reading unknown/unsupported RelationshipType (OWNS)"},
      {{{1}, tag::ValueType, "(by-reference)"},
       ReportCondUnknownValueType,
       "Error: Reading content item \"1.1\" (Unknown Value Type)"},
      {{{7, 2, 1}, tag::RelationshipType, "CONTAINS"},
       ReportCondInvalidByValueRelationship,
       "Error: Cannot add \"contains SCOORD\" to NUM in Comprehensive SR"},
      {{{7, 2, 1}, tag::GraphicType, "BLOB"},
       ReportCondInvalidValue,
       "Error: Reading content item SCOORD \"1.7.2.1\" (Invalid Value)"},
      {{{7}, tag::ContinuityOfContent, "MIXED"},
       ReportCondInvalidValue,
       "Warning: Reading unknown/unsupported ContinuityOfContent value (MIXED)"},
      {{{6}, tag::TextValue, nullptr},
       DcmCondTagNotFound,
       "Warning: TextValue absent in content item (type 1)"},
      {{{8}, tag::ReferencedTimeOffsets, nullptr},
       ReportCondInvalidValue,
       "Warning: ReferencedSamplePositions/TimeOffsets/Datetime empty in TCOORD content item"},
  };
  for (const auto& [damage, result, message] : cases) {
    LoggedReport report;
    EXPECT_EQ(report.readDataset(damage.apply()), result) << message;
    // The prefix and the line end are part of the comparison, so a message must close its line,
    // but other lines may stand around it.
    EXPECT_THAT(report.takeLog(), HasSubstr(concat("QUENDA - ", message, '\n').str()));
  }
}

TEST(Reading, FlagsSoftenTheFaultsOfTheContent) {
  LoggedReport report;
  // Moves the cursor of the tree as a side effect; moveToPosition gives 0 where there is no such
  // item.
  const auto has = [&](const char* position) {
    return report.contentTree().moveToPosition(position) != 0;
  };
  // Takes the code value from the CODE item at 1.7.1, which has the measurement as its next
  // sibling.
  const DcmDataset noCode = Damage{{7, 1}, tag::ConceptCodeSequence, nullptr}.apply();
  EXPECT_GOOD(report.readDataset(noCode, report_read::acceptInvalidValues));
  EXPECT_TRUE(has("1.7.2"));

  EXPECT_GOOD(report.readDataset(noCode, report_read::skipInvalidItems));
  // With the CODE item dropped, the measurement moves up from 1.7.2 to 1.7.1, so 1.7.2 must be
  // gone. Item 1.9 shows that the reading went on behind the gap.
  EXPECT_TRUE(has("1.7.1") && !has("1.7.2") && has("1.9"));
  EXPECT_THAT(report.takeLog(), HasSubstr("Skipping invalid/incomplete content item CODE\n"));

  EXPECT_TRUE(
      report.readDataset(noCode, report_read::showProgress | report_read::dumpInvalidItems).bad());
  // The dump of the faulty item is framed by lines of dashes: 31 dashes, a title of 16 characters
  // with its blanks and 31 more make up the 78 of the closing line.
  EXPECT_THAT(report.takeLog(),
              ::testing::AllOf(
                  ::testing::StartsWith("Processing content item 1\nProcessing content item 1.1\n"),
                  HasSubstr('\n' + std::string(31, '-') + " DICOM DATA SET -"),
                  HasSubstr('\n' + std::string(78, '-') + '\n')));

  // A measurement may not contain a SCOORD in this document type, which fails an ordinary read;
  // ignoreConstraints lifts that rule.
  const DcmDataset forbidden = Damage{{7, 2, 1}, tag::RelationshipType, "CONTAINS"}.apply();
  EXPECT_GOOD(report.readDataset(forbidden, report_read::ignoreConstraints));
}

TEST(Reading, AFaultBelowAnItemLeavesItWithoutValueButWithItsName) {
  const DcmDataset dataset = Damage{{7, 2, 1}, tag::RelationshipType, "CONTAINS"}.apply();
  LoggedReport report;
  // Accepting invalid values does not extend to forbidden relationships, so the read still fails,
  // yet the part of the tree built up to then stays in the report.
  EXPECT_EQ(report.readDataset(dataset, report_read::acceptInvalidValues),
            ReportCondInvalidByValueRelationship);
  report.takeLog();
  ASSERT_NE(report.contentTree().moveToPosition("1.7.2"), 0U);
  // The name of the measurement is already in place when its child fails, but its value is not.
  EXPECT_TRUE(report.contentTree().contentItemAtCursor().numericValue().isBlank());

  // The root, the findings and the size hold the faulty item.
  DcmDataset written = datasetOf(report);
  const std::pair<std::vector<int32_t>, const char*> names[] = {
      {{}, "Report"}, {{7}, "Findings"}, {{7, 2}, "Size"}};
  for (const auto& [path, name] : names) {
    DcmItem& code = obtainItem(contentItemOf(written, path), tag::ConceptNameCodeSequence);
    EXPECT_EQ(valuesOf(code, tag::CodeMeaning), name);
  }
}

TEST(Reading, KeepsANumberThatIsNoDecimalStringAndNamesIt) {
  // One byte too long, and a comma for the point.
  for (const char* number : {"12345678901234567", "1,5"}) {
    DcmDataset dataset = sampleDataset();
    DcmItem& measurement = obtainItem(contentItemOf(dataset, {7, 2}), tag::MeasuredValueSequence);
    ASSERT_GOOD(measurement.setElementString(tag::NumericValue, number));
    LoggedReport report;
    ASSERT_GOOD(report.readDataset(dataset)) << number;
    EXPECT_THAT(
        report.takeLog(),
        HasSubstr(concat("Warning: NumericValue (", number, ") is not a decimal string\n").str()));
    DcmDataset written = datasetOf(report);
    // The text is written back unchanged, neither cut nor converted.
    EXPECT_EQ(valuesOf(obtainItem(contentItemOf(written, {7, 2}), tag::MeasuredValueSequence),
                       tag::NumericValue),
              number);
  }
}

TEST(Reading, AContentSequenceThatIsNoSequenceIsRefused) {
  DcmDataset dataset = sampleDataset();
  // Same tag, but with the value representation LO, so a plain text element takes the place of the
  // sequence.
  ASSERT_GOOD(dataset.setElementString({tag::ContentSequence, EVR_LO}, "text"));
  EXPECT_EQ(ReportDocument().readDataset(dataset), ReportCondInvalidValue);
}

TEST(Reading, SignaturesAreKeptOnlyForContentItemsAndOnlyOnRequest) {
  DcmDataset dataset = sampleDataset();
  // The return type must be spelled out: without it the lambda would return a copy, and the
  // signature added below would never reach the dataset.
  const auto observerCode = [](DcmItem& item) -> DcmItem& {
    return obtainItem(obtainItem(item, tag::VerifyingObserverSequence),
                      tag::VerifyingObserverIdentificationCodeSequence);
  };
  // Puts one signature into a content item and one into the observer's code, and adds a procedure
  // step reference whose only item is empty.
  obtainItem(contentItemOf(dataset, {1}), tag::DigitalSignaturesSequence);
  obtainItem(observerCode(dataset), tag::DigitalSignaturesSequence);
  obtainItem(dataset, tag::ReferencedPerformedProcedureStepSequence);

  LoggedReport report;
  ASSERT_GOOD(report.readDataset(dataset));
  DcmDataset written = datasetOf(report);
  // The second argument extends the search to nested items, where both signatures were placed.
  EXPECT_FALSE(written.containsTag(tag::DigitalSignaturesSequence, true));
  EXPECT_EQ(valuesOf(observerCode(written), tag::CodeMeaning), "Radiologist");
  // The empty item is dropped while the sequence itself is still written.
  EXPECT_TRUE(written.find(tag::ReferencedPerformedProcedureStepSequence)->isEmpty());

  ASSERT_GOOD(report.readDataset(dataset, report_read::digitalSignatures));
  EXPECT_TRUE(datasetOf(report).containsTag(tag::DigitalSignaturesSequence, true));
  // The warning comes from the writing in the line above, not from the reading.
  EXPECT_THAT(report.takeLog(), HasSubstr("Writing possibly incorrect digital signature"));
  // A revision drops the signatures that were kept on request.
  ASSERT_GOOD(report.makeRevision());
  EXPECT_FALSE(datasetOf(report).containsTag(tag::DigitalSignaturesSequence, true));
}

}  // namespace
}  // namespace zolpren::test
