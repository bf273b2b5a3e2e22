#include <limits>

#include "report/values/decimal_string.h"
#include "tests/report/report_fixtures.h"

namespace zolpren::test {
namespace {

template <typename List>
void expectParsed(std::string_view text, std::string_view entries, bool succeeds) {
  List list;
  EXPECT_EQ(list.parseText(text), succeeds ? StatusCondition() : DcmCondCorruptedData) << text;
  EXPECT_EQ(list.toText(0, ';'), entries) << text;
}

TEST(ValueLists, ParsingKeepsTheEntriesBeforeTheFirstBadOne) {
  expectParsed<ReportWaveformChannelList>("1/2,3/4", "1/2;3/4", true);
  expectParsed<ReportWaveformChannelList>("1/2,3/4,", "1/2;3/4", false);
  expectParsed<ReportWaveformChannelList>("1,2", "", false);
  expectParsed<ReportWaveformChannelList>("1/65536", "", false);
  expectParsed<ReportImageFrameList>("1, -2,3", "1;-2;3", true);
  expectParsed<ReportImageFrameList>("", "", true);
  expectParsed<ReportSamplePositionList>("7,4294967297", "7", false);
  expectParsed<ReportTimeOffsetList>("1.5,,2", "1.5", false);
  expectParsed<ReportGraphicDataList>("1.5/2,3,4/5", "1.5/2", false);
  expectParsed<ReportDateTimeList>("2020,,2021", "2020", false);
  expectParsed<ReportDateTimeList>("2020,2021,", "2020;2021;", true);
}

TEST(ValueLists, ReadingPassesOverBadValuesAndAnIncompletePair) {
  DcmItem item;
  const uint16_t channels[] = {1, 2, 3};
  ASSERT_GOOD(item.setElementArrayU16(tag::ReferencedWaveformChannels, channels));
  ASSERT_GOOD(item.setElementString(tag::ReferencedFrameNumber, "1\\x\\ 3"));

  ReportWaveformChannelList pairs;
  EXPECT_EQ(pairs.readAttribute(item, nullptr), StatusIllegalParameter);
  EXPECT_EQ(pairs.toText(), "1/2");
  ReportImageFrameList frames;
  EXPECT_GOOD(frames.readAttribute(item, nullptr));
  EXPECT_EQ(frames.readAttribute(DcmItem(), nullptr), DcmCondTagNotFound);
  EXPECT_EQ(frames.toText(), "1,3");

  int32_t frame = 0;
  EXPECT_EQ(frames.getItem(0, frame), StatusIllegalParameter);
  EXPECT_EQ(frames.getItem(3, frame), StatusIllegalParameter);
  EXPECT_GOOD(frames.getItem(2, frame));
  EXPECT_EQ(frame, 3);
}

TEST(ValueLists, TimeOffsetsAreStoredAsCloselyAsSixteenCharactersAllow) {
  const std::pair<double, const char*> cases[] = {
      {1.5, "1.500000"},
      {-0.25, "-0.250000"},
      {0.0000004, "4e-7"},
      {1234567890.5, "1234567890.5"},
      {1.0 / 3, "0.33333333333333"},
      {-1.0 / 3000, "-3.3333333333e-4"},
      {1e300 / 3, "3.3333333333e299"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(ReportTypes::decimalString(value), text);

  ReportTemporalCoords range(ReportTemporalRangeType::point);
  range.timeOffsets().addItem(std::numeric_limits<double>::infinity());
  DcmItem item;
  EXPECT_EQ(range.writeDataset(item, nullptr), ReportCondInvalidValue);
}

TEST(Coordinates, AFigureNeedsItsPointsAndWarnsOfSurplusOnes) {
  using enum ReportGraphicType;
  const struct {
    ReportGraphicType type;
    int points;
    bool isValid;
    std::string warning;
  } cases[] = {
      {invalid, 1, false, "Invalid GraphicType for SCOORD content item"},
      {polyline, 0, false, "No GraphicData for SCOORD content item"},
      {polyline, 1, true, ""},
      {point, 2, true, "GraphicData has too many entries, only a single entry expected"},
      {circle, 1, false, "GraphicData has too few entries, exactly two entries expected"},
      {ellipse, 5, true, "GraphicData has too many entries, exactly four entries expected"},
  };
  for (const auto& [type, points, isValid, warning] : cases) {
    ReportSpatialCoords figure(type);
    for (int count = 0; count < points; ++count)
      figure.graphicData().addItem(1, 2);
    EXPECT_EQ(ReportSpatialCoords().assignValue(figure).good(), isValid);
    const CapturedConsole console;
    DcmItem item;
    EXPECT_GOOD(figure.writeDataset(item, &ConsoleStreams::shared()));
    EXPECT_EQ(console.errors(), warning.empty() ? "" : "QUENDA - Warning: " + warning + '\n');
  }
}

TEST(Coordinates, OfSeveralTemporalListsOnlyTheFirstCounts) {
  ReportTemporalCoords range(ReportTemporalRangeType::begin);
  EXPECT_FALSE(range.checkValidity());
  range.samplePositions().addItem(7);
  range.dateTimes().addItem("2024");
  const CapturedConsole console;
  DcmItem item;
  ASSERT_GOOD(range.writeDataset(item, &ConsoleStreams::shared()));
  EXPECT_EQ(
      console.errors(),
      "QUENDA - Warning: ReferencedSamplePositions/Datetime present in TCOORD content item\n");
  EXPECT_EQ(valuesOf(item, tag::ReferencedSamplePositions), "7");
  EXPECT_FALSE(item.containsTag(tag::ReferencedDateTime));
}

TEST(ObjectReferences, RefuseWhatTheyCannotStandForAndThenStayAsTheyWere) {
  EXPECT_TRUE(ReportCompositeRef("1.2", "1..2").isBlank());
  EXPECT_TRUE(ReportWaveformRef(uid::CTImageStorage, "1.2").isBlank());
  EXPECT_TRUE(
      ReportImageRef("1.2", "1.3", uid::CTImageStorage, "1.4").presentationState().isBlank());

  DcmItem item;
  ASSERT_GOOD(ReportCompositeRef("1.2", "1.5").writeReferenceSequence(item, nullptr));
  ASSERT_GOOD(ReportCompositeRef(uid::CTImageStorage, "1.6")
                  .writeReferenceSequence(obtainItem(item, tag::ReferencedSOPSequence), nullptr));
  ReportImageRef withWrongState;
  ASSERT_GOOD(withWrongState.readReferenceSequence(item, "1", nullptr));
  ReportImageRef image("1.2", "1.3", uid::GrayscaleSoftcopyPresentationStateStorage, "1.4");
  EXPECT_EQ(image.assignValue(withWrongState), StatusIllegalParameter);
  EXPECT_EQ(image.sopInstanceUID(), "1.3");

  EXPECT_TRUE(image.isFrameReferenced(5));
  image.frameList().addItem(1);
  EXPECT_FALSE(image.isFrameReferenced(5));
}

TEST(NumericValues, TakeOnlyWhatADecimalStringCanHold) {
  const ReportCodedEntry unit("mm", "UCUM", "millimetre");
  // At most 16 bytes, fixed or floating point, with blanks only around the number.
  for (const char* number : {"12.5", " -1.5E+3 ", "+.5", "7.", "1e9", "0000000000000001"}) {
    ReportNumericValue value;
    EXPECT_GOOD(value.assignValue(number, unit)) << number;
    EXPECT_TRUE(value.checkValidity()) << number;
  }
  for (const char* number : {"12345678901234567", " 123456789012345 ", "1,5", "abc", "1.5.2", ".",
                             "E5", "1e", "1 5", "NaN", "0x10", "--1", ""}) {
    ReportNumericValue value("3", unit);
    EXPECT_EQ(value.assignNumericValue(number), StatusIllegalParameter) << number;
    EXPECT_EQ(value.numericValue(), "3") << number;
  }
}

TEST(Codes, AHalfFilledCodeIsNotWritten) {
  DcmItem item;
  ASSERT_GOOD(obtainItem(item, tag::ConceptCodeSequence).setElementString(tag::CodeValue, "V"));
  ReportCodedEntry code;
  EXPECT_EQ(code.readSequence(item, tag::ConceptCodeSequence, "1", nullptr), DcmCondTagNotFound);
  DcmItem written;
  EXPECT_EQ(code.writeSequence(written, tag::ConceptCodeSequence, nullptr), ReportCondInvalidValue);
  EXPECT_EQ(written.count(), 0U);
  EXPECT_EQ(ReportNumericValue().assignValue("1", code), StatusIllegalParameter);
}

TEST(Codes, AGoodCodeSurvivesAMissingConceptName) {
  LoggedReport report;
  report.addRoot();
  ASSERT_GOOD(report.add("1", Relation::contains, Type::code).assignCodeValue(testCode("Mass")));
  EXPECT_THAT(printed(report), HasSubstr("<contains CODE:=(M,99T,\"Mass\")>"));
  DcmDataset dataset = datasetOf(report);
  EXPECT_EQ(
      valuesOf(obtainItem(contentItemOf(dataset, {1}), tag::ConceptCodeSequence), tag::CodeValue),
      "M");
  EXPECT_EQ(report.takeLog(), "QUENDA - Warning: Writing invalid/incomplete content item CODE\n");
}

TEST(ContentItem, AnswersWithDefaultsForAnotherTypeAndAfterItsNodeIsGone) {
  LoggedReport report;
  report.addRoot();
  ReportContentItem& item = report.add("1", Relation::contains, Type::image, "Picture");
  ASSERT_GOOD(item.assignImageRef({"1.2", "1.3"}));
  EXPECT_EQ(item.compositeRefOrNull(), nullptr);
  EXPECT_EQ(item.assignStringValue("text"), DcmCondIllegalCall);
  EXPECT_EQ(item.assignTemplateIdentification("1", ""), StatusIllegalParameter);
  ReportCodedEntry code = testCode("Old");
  EXPECT_EQ(item.copyCodeValue(code), DcmCondIllegalCall);
  EXPECT_TRUE(code.isBlank());

  report.contentTree().removeContentItemAtCursor();
  EXPECT_TRUE(item.imageRef().isBlank());
  EXPECT_EQ(report.contentTree().contentItemAtCursor().valueType(), Type::container);
  report.reset();
  EXPECT_EQ(item.assignObservationDateTime("2024"), DcmCondIllegalCall);
}

TEST(ContentItem, ShortensTextsBeyondThirtyCharacters) {
  LoggedReport report;
  report.addRoot();
  report.addText("1", Relation::contains, std::string(30, 'a'));
  report.addText("1", Relation::contains, std::string(31, 'b'));
  const std::string text = printed(report, report_print::shortenLongValues);
  EXPECT_THAT(text, HasSubstr('"' + std::string(30, 'a') + '"'));
  EXPECT_THAT(text, HasSubstr('"' + std::string(27, 'b') + "...\""));
}

}  // namespace
}  // namespace zolpren::test
