/*
 * Checks what reading a presentation state reports, and with what status, when its dataset is
 * malformed. Most tests are tables of Refusal rows passed to expectRefusals, which applies each
 * row's changes to a sound state, reads the result and compares status and console text. The
 * builder handed to it decides where the changes land: at the top level, in an item of a sequence,
 * or in an object inside an annotation. The last three tests read directly instead, and look at
 * what is tolerated, what is written back and what remains after a failure.
 */
#include <gtest/gtest.h>

#include "pstate/state/presentation_state.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/state_builder.h"

namespace zolpren {
namespace {

using namespace test::fields;

// One table row: what to change in sound data, and how the reader must answer.
struct Refusal {
  Fields changes;
  // In the order the reader prints them and without the prefix and suffix the table shares. An
  // empty list means a refusal that prints nothing, even when verbose.
  std::vector<std::string> messages;
  // Rows name a status only where the reader ends with another one, such as DcmCondTagNotFound for
  // an empty lookup table sequence.
  StatusCondition result = DcmCondIllegalCall;
};

/// Reads the dataset that `build` makes of each case's changes, loudly and quietly.
void expectRefusals(const std::function<Fields(const Fields&)>& build, const std::string& prefix,
                    const std::string& suffix, const std::vector<Refusal>& refusals) {
  // The same object serves all rows, so each row is also read over whatever the previous refusal
  // left behind.
  PresentationStateObject object;
  // The unchanged build has to be accepted first. Otherwise a row could be refused for a flaw in
  // the fixture rather than for its own change.
  ASSERT_GOOD(object.readFromItem(datasetOf(build({}))));

  for (const Refusal& refusal : refusals) {
    std::string expected;
    for (const std::string& message : refusal.messages) {
      // The lines are joined into one string, so a missing, extra or reordered message fails the
      // row. With kInState as suffix, "patientName absent or empty" becomes "Error: patientName
      // absent or empty in presentation state" and a line break.
      expected += concat("Error: ", prefix, message, suffix, '\n');
    }
    for (const bool verbose : {true, false}) {
      // A fresh capture for each read keeps the loud read's lines out of the quiet read's
      // comparison.
      test::CapturedConsole console;
      object.attachLog(nullptr, verbose, false);
      // The status must be the same whether or not errors are printed. The expected text is
      // streamed because it is what identifies the row when the check fails, also in the quiet
      // pass.
      EXPECT_EQ(object.readFromItem(datasetOf(build(refusal.changes))), refusal.result) << expected;
      EXPECT_EQ(console.errors(), verbose ? expected : "");
    }
  }
}

// Changes the top level of the state. The two builders below end here as well, after wrapping
// their changes in sequences.
Fields changedState(const Fields& changes) { return with(state(), changes); }

/// Puts the changed item before a sound one, which must not hide it.
auto inSequence(DcmTagId id, const Fields& sound) {
  // Captures by value, so the returned builder owns its copy of the sound item and does not depend
  // on the argument it was made from.
  return [=](const Fields& changes) {
    // With no changes both items are sound, so the first read in expectRefusals also shows that a
    // sequence of two such items is accepted.
    return changedState({sequence(id, {with(sound, changes), sound})});
  };
}

// Works one level deeper than inSequence: the changed object and a sound one form the sequence of
// the first annotation, and a sound annotation follows. An error must therefore get past a good
// neighbour at both levels.
auto inAnnotation(DcmTagId id, const Fields& sound) {
  return [=](const Fields& changes) {
    return inSequence(tag::GraphicAnnotationSequence,
                      annotation())({sequence(id, {with(sound, changes), sound})});
  };
}

// The space at the start belongs to the text, as the suffix follows the message directly. In the
// same way kContains ends with a space.
const std::string kInState = " in presentation state";
const std::string kContains = "presentation state contains ";

TEST(StateReading, RefusesOtherObjectsAndUnsupportedModules) {
  // Expected from two different rows: a recommended viewing mode of NAT and a mask sequence that
  // is present but has no items both count as a mask module.
  const std::string mask = "mask module present in presentation state, but unsupported";
  // Prefix and suffix are empty because these messages have no common ending. A backslash
  // separates values, so the modality row holds CT and PR and fails both for the count and for the
  // mismatch, although one value is PR. The shutter row holds "circular" and an empty value, and
  // each is reported. Shape names are matched by case, as CIRCULAR is known in the shutter test.
  expectRefusals(
      changedState, "", "",
      {{{absent(tag::SOPClassUID), {tag::RecommendedViewingMode, "NAT"}},
        {"SOPClassUID absent or empty in presentation state",
         "SOP Class UID does not match GrayscaleSoftcopyPresentationStateStorage", mask}},
       {{{tag::Modality, R"(CT\PR)"}},
        {"Modality VM != 1 in presentation state",
         "Modality does not match 'PR' for presentation state"}},
       {{sequence(tag::MaskSubtractionSequence, {})}, {mask}},
       {{{tag::ShutterShape, R"(circular\)"}},
        {"unknown shutter type 'circular'", "unknown shutter type ''"}}});
}

TEST(StateReading, ReportsEveryProblemOfTheModules) {
  // A complete rescale, so that the row which adds a lookup table to it reports the conflict
  // between the two and no missing slope or type.
  const Fields rescale = {
      {tag::RescaleIntercept, "0"}, {tag::RescaleSlope, "1"}, {tag::RescaleType, "US"}};
  // Messages follow the reader's checks and not the order of the changes: for an intercept of two
  // values without slope, the slope and type come first and the intercept's own count last.
  // Rotation and flip need each other, so either one alone is an error. The last row gives only
  // the second series an image of class 1.2, which shows that classes are compared across series
  // and not just within one.
  expectRefusals(changedState, "", kInState,
                 {{{{tag::PatientsName, ""},
                    {tag::StudyInstanceUID, R"(1\2)"},
                    absent(tag::DisplayedAreaSelectionSequence),
                    absent(tag::InstanceNumber),
                    absent(tag::ContentLabel),
                    absent(tag::PresentationCreationDate),
                    absent(tag::PresentationCreationTime),
                    absent(tag::SOPInstanceUID),
                    {tag::ImageRotation, "90"}},
                   {"patientName absent or empty", "studyInstanceUID VM != 1",
                    "displayedAreaSelectionSQ absent or empty", "instanceNumber absent or empty",
                    "presentationLabel absent or empty", "presentationCreationDate absent or empty",
                    "presentationCreationTime absent or empty", "sOPInstanceUID absent or empty",
                    "imageRotation present but imageHorizontalFlip absent or empty"}},
                  {{{tag::ImageHorizontalFlip, "N"}},
                   {"imageHorizontalFlip present but imageRotation absent or empty"}},
                  {{{tag::RescaleIntercept, R"(0\1)"}, {tag::RescaleType, R"(A\B)"}},
                   {"rescaleIntercept present but rescaleSlope absent or empty",
                    "rescaleIntercept present but rescaleType VM != 1",
                    "rescaleIntercept present but VM != 1"}},
                  {with(rescale, {sequence(tag::ModalityLUTSequence, {lut(R"(3\0)")})}),
                   {"modalityLUTData present but modalityLUTDescriptor VM != 3",
                    "both modality rescale and LUT present"}},
                  {{sequence(tag::ModalityLUTSequence, {lut(), lut()})},
                   {"Modality LUT SQ does not have exactly one item"},
                   DcmCondTagNotFound},
                  {{absent(tag::ReferencedSeriesSequence)}, {"referenced series SQ is empty"}},
                  {{sequence(tag::ReferencedSeriesSequence, {{{tag::SeriesInstanceUID, kSeries}}})},
                   {"referenced image SQ contains empty item"}},
                  {{sequence(tag::ReferencedSeriesSequence,
                             {seriesReference(),
                              with(seriesReference(),
                                   {sequence(tag::ReferencedImageSequence,
                                             {with(imageReference(kImageB),
                                                   {{tag::ReferencedSOPClassUID, "1.2"}})})})})},
                   {"images of different SOP classes referenced"}}});
}

TEST(StateReading, ChecksShutters) {
  // A bitmap shutter that lacks only its overlay group. Each row using it adds a group number, so
  // the group is the one thing left to refuse.
  const Fields bitmap =
      with(overlay(0x6000), {{tag::ShutterShape, "BITMAP"}, {tag::ShutterPresentationValue, "0"}});
  // The first row asks for all four shapes to reach every shape's checks in one read. Errors come
  // as rectangular, circular, polygonal, bitmap, whatever order the element lists. Three vertex
  // values are refused because coordinates come in pairs. Overlay groups are written in decimal:
  // 20480 is 0x5000, refused as a wrong group, while 28672 is 0x7000, refused because the state
  // has an overlay in 0x6000 only.
  expectRefusals(changedState, "", kInState,
                 {{{{tag::ShutterShape, R"(POLYGONAL\CIRCULAR\BITMAP\RECTANGULAR)"},
                    {tag::ShutterLeftVerticalEdge, R"(1\2)"},
                    {tag::CenterOfCircularShutter, "1"},
                    {tag::VerticesOfThePolygonalShutter, R"(1\2\3)"}},
                   {"rectangular shutter used but shutterLeftVerticalEdge absent or VM != 1",
                    "rectangular shutter used but shutterRightVerticalEdge absent or VM != 1",
                    "rectangular shutter used but shutterUpperHorizontalEdge absent or VM != 1",
                    "rectangular shutter used but shutterLowerHorizontalEdge absent or VM != 1",
                    "circular shutter used but centerOfCircularShutter absent or VM != 2",
                    "circular shutter used but radiusOfCircularShutter absent or VM != 1",
                    "polygonal shutter used but verticesOfThePolygonalShutter absent or VM != 2-2n",
                    "bitmap shutter used but shutterOverlayGroup absent or VM != 1",
                    "shutter used but shutterPresentationValue absent or VM != 1",
                    "both bitmap and rect/circ/poly shutter specified"}},
                  {with(bitmap, {{tag::ShutterOverlayGroup, "20480"}}),
                   {"wrong overlay group specified for bitmap shutter"}},
                  // Group 7000 has the low byte of group 6000.
                  {with(bitmap, {{tag::ShutterOverlayGroup, "28672"}}),
                   {"bitmap shutter specified but referenced overlay group missing"}}});
}

TEST(StateReading, ChecksReferences) {
  // A series item stops at its first problem: the first row also breaks the AE title and the
  // second also the file set ID, yet one message is expected from each. An image item is checked
  // to the end, so its missing class and its double instance UID both appear.
  expectRefusals(inSequence(tag::ReferencedSeriesSequence, seriesReference()),
                 kContains + "a referenced ", "",
                 {{{{tag::SeriesInstanceUID, R"(1\2)"}, {tag::RetrieveAETitle, R"(A\B)"}},
                   {"series SQ item with seriesInstanceUID VM != 1"}},
                  {{{tag::RetrieveAETitle, R"(A\B)"}, {tag::StorageMediaFileSetID, R"(A\B)"}},
                   {"series SQ item with retrieveAETitle VM > 1"}},
                  {{{tag::StorageMediaFileSetUID, R"(1\2)"}},
                   {"series SQ item with storageMediaFileSetUID VM > 1"}},
                  {{sequence(tag::ReferencedImageSequence,
                             {{{tag::ReferencedSOPInstanceUID, R"(1\2)"}}, imageReference()})},
                   {"image SQ item with referencedSOPClassUID absent or empty",
                    "image SQ item with referencedSOPInstanceUID VM != 1"}}});
}

TEST(StateReading, ChecksDisplayedAreas) {
  // Checks tied to a size mode need a mode, so the first row, which has none, gets just the errors
  // of the single attributes. TRUE SIZE demands a pixel spacing, and removing the aspect ratio as
  // well leaves the item with neither. The space before MAGNIFY is dropped before matching, as the
  // quoted name in the message shows.
  expectRefusals(
      inSequence(tag::DisplayedAreaSelectionSequence, displayedArea()),
      kContains + "a display area selection SQ item with ", "",
      {{{absent(tag::DisplayedAreaTopLeftHandCorner),
         {tag::DisplayedAreaBottomRightHandCorner, "1"},
         absent(tag::PresentationSizeMode),
         {tag::PresentationPixelSpacing, "1"},
         {tag::PresentationPixelAspectRatio, "1"},
         {tag::PresentationPixelMagnificationRatio, R"(1\2)"}},
        {"displayedAreaTopLeftHandCorner absent or empty",
         "displayedAreaBottomRightHandCorner VM != 2", "presentationSizeMode absent or empty",
         "presentationPixelSpacing VM != 2", "presentationPixelAspectRatio VM != 2",
         "presentationPixelMagnificationRatio VM != 1"}},
       {{{tag::PresentationSizeMode, "TRUE SIZE"}, absent(tag::PresentationPixelAspectRatio)},
        {"mode 'TRUE SIZE' but presentationPixelSpacing VM != 2",
         "both presentationPixelSpacing and presentationPixelAspectRatio missing/incorrect"}},
       {{{tag::PresentationSizeMode, " MAGNIFY"}},
        {"mode 'MAGNIFY' but presentationPixelMagnificationRatio VM != 1"}},
       {{{tag::PresentationSizeMode, "FIT"}}, {"unknown presentation size mode: FIT"}}});
}

TEST(StateReading, ChecksSoftcopyVoi) {
  // The center decides whether an item has a window: without it the remaining width does not
  // count, and the item has neither window nor table. In the first row the center is there, so its
  // missing width, its second value and the clash with the table are all reported, along with the
  // table's short descriptor.
  expectRefusals(
      inSequence(tag::SoftcopyVOILUTSequence, window()), "", kInState,
      {{{{tag::WindowCenter, R"(40\50)"},
         absent(tag::WindowWidth),
         sequence(tag::VOILUTSequence, {lut(R"(3\0)")})},
        {"windowCenter present but windowWidth absent or empty", "windowCenter present but VM != 1",
         "both VOI window and LUT present", "voiLUTData present but voiLUTDescriptor VM != 3"}},
       {{absent(tag::WindowCenter)}, {"neither VOI window nor LUT present"}},
       {{sequence(tag::VOILUTSequence, {})},
        {"VOI LUT SQ does not have exactly one item"},
        DcmCondTagNotFound}});
}

TEST(StateReading, ChecksThePresentationLut) {
  // Removes the shape so that the table is the only source of the presentation LUT. The return
  // type is spelled out because a lambda cannot deduce one from a braced list.
  const auto table = [](std::vector<Fields> items) -> Fields {
    return {absent(tag::PresentationLUTShape),
            sequence(tag::PresentationLUTSequence, std::move(items))};
  };
  // With two items neither is used, so descriptor and data count as absent too and the status is
  // the usual one. An empty sequence beside a valid shape gives a single message, but
  // DcmCondTagNotFound. Shape keywords are matched by case: "identity" is unknown.
  expectRefusals(changedState, "", "",
                 {{table({lut(), lut()}),
                   {"found Presentation LUT SQ with number of items != 1",
                    "presentationLUTShape and presentationLUTDescriptor absent or empty",
                    "presentationLUTShape and presentationLUTData absent or empty"}},
                  {table({lut(R"(3\0)")}),
                   {"presentationLUTDescriptor present but VM != 3 in presentation state"}},
                  {{sequence(tag::PresentationLUTSequence, {})},
                   {"found Presentation LUT SQ with number of items != 1"},
                   DcmCondTagNotFound},
                  {{{tag::PresentationLUTShape, "identity"}},
                   {"unknown presentationLUTShape keyword: identity"}},
                  {{{tag::PresentationLUTShape, R"(IDENTITY\INVERSE)"}},
                   {"presentationLUTShape present but VM != 1"}}});
}

TEST(StateReading, ChecksLayersAndAnnotations) {
  // Breaks five attributes of one layer, and all five are reported, so the checks of a layer do
  // not stop at the first problem. The RGB value needs three numbers and gets two.
  expectRefusals(
      inSequence(tag::GraphicLayerSequence, layer()), kContains + "a graphic layer SQ item with ",
      "",
      {{{{tag::GraphicLayer, R"(A\B)"},
         absent(tag::GraphicLayerOrder),
         {tag::GraphicLayerRecommendedDisplayGrayscaleValue, R"(1\2)"},
         {tag::GraphicLayerRecommendedDisplayRGBValue, R"(1\2)"},
         {tag::GraphicLayerDescription, R"(A\B)"}},
        {"graphicLayer VM != 1", "graphicLayerOrder absent or empty",
         "graphicLayerRecommendedDisplayGrayscaleValue VM != 1",
         "graphicLayerRecommendedDisplayRGBValue VM != 3", "graphicLayerDescription VM > 1"}}});

  // The prefix stops before "with" because one of the two messages goes on with "without".
  expectRefusals(
      inSequence(tag::GraphicAnnotationSequence, annotation()),
      kContains + "a graphic annotation SQ item ", "",
      {{{absent(tag::GraphicLayer), absent(tag::TextObjectSequence),
         absent(tag::GraphicObjectSequence)},
        {"with graphicAnnotationLayer absent or empty", "without any graphic or text objects"}}});

  // The row without an anchor point expects this line twice, although it changes a single text
  // object.
  const std::string nowhere = "without bounding box and anchor point";
  // The sound text object has an anchor point, so adding corners puts both ways of placing the
  // text under test at once. One value is too few for the top left corner and three are too many
  // for the bottom right one, and each case has its own wording.
  expectRefusals(
      inAnnotation(tag::TextObjectSequence, textObject()), kContains + "a text object SQ item ", "",
      {{{{tag::UnformattedTextValue, ""},
         {tag::BoundingBoxTopLeftHandCorner, "1"},
         {tag::BoundingBoxBottomRightHandCorner, R"(1\2\3)"},
         {tag::AnchorPointAnnotationUnits, R"(A\B)"},
         absent(tag::AnchorPointVisibility)},
        {"with unformattedTextValue absent or empty", "with anchorPointAnnotationUnits VM > 1",
         "with boundingBoxTLHC VM == 1", "with boundingBoxBRHC VM > 2",
         "with bounding box but boundingBoxAnnotationUnits absent or empty",
         "with bounding box but boundingBoxTextHorizontalJustification absent or empty",
         "with anchor point but anchorPointVisibility absent or empty"}},
       {{absent(tag::AnchorPoint)}, {nowhere, nowhere}}});

  // Missing dimensions are reported as a wrong count, while a single value other than 2 gets a
  // message of its own, hence the second row.
  expectRefusals(inAnnotation(tag::GraphicObjectSequence, graphicObject()),
                 kContains + "a graphic object SQ item with ", "",
                 {{{absent(tag::GraphicAnnotationUnits),
                    absent(tag::GraphicDimensions),
                    absent(tag::NumberOfGraphicPoints),
                    {tag::GraphicData, "1"},
                    absent(tag::GraphicType),
                    {tag::GraphicFilled, R"(Y\N)"}},
                   {"graphicAnnotationUnits absent or empty", "graphicDimensions VM != 1",
                    "numberOfGraphicPoints absent or empty", "graphicData VM < 2",
                    "graphicType absent or empty", "graphicFilled present but VM != 1"}},
                  {{{tag::GraphicDimensions, "3"}}, {"graphicDimensions != 2"}}});
}

TEST(StateReading, StopsAtTheFirstBadRepeatingGroup) {
  // Groups 6002 and 6004 both have empty overlay data, but only the two problems of 6002 are
  // expected: a bad group is checked to its end and later groups are not. Likewise two activation
  // layers with two values each give one message.
  expectRefusals(
      changedState, kContains, "",
      {{with(overlay(0x6002), {{tag::OverlayOrigin.inGroup(0x6002), "1"},
                               {{tag::OverlayData.inGroup(0x6002), EVR_OW}, ""},
                               {{tag::OverlayData.inGroup(0x6004), EVR_OW}, ""}}),
        {"an overlay with overlayOrigin VM != 2", "an overlay with overlayData absent or empty"}},
       {{{tag::CurveActivationLayer, R"(A\B)"}, {tag::OverlayActivationLayer, R"(A\B)"}},
        {"a curve or overlay activation layer with VM > 1"}}});
}

TEST(StateReading, RefusesALeafForASequenceAndASequenceForALeaf) {
  std::vector<Refusal> refusals;
  // Each tag that should hold a sequence is stored as a plain text element.
  for (const DcmTagId id : {tag::ReferencedSeriesSequence, tag::DisplayedAreaSelectionSequence,
                            tag::ModalityLUTSequence, tag::PresentationLUTSequence,
                            tag::SoftcopyVOILUTSequence, tag::GraphicAnnotationSequence}) {
    // The second pair of braces is the empty message list: the read fails with the default status
    // and without a word.
    refusals.push_back({{{{id, EVR_LO}, "no items"}}, {}});
  }
  // The reverse case: a plain element stored as a sequence with one item. What the item holds does
  // not matter here.
  for (const DcmTagId id : {tag::PatientsName, tag::RescaleIntercept, tag::ShutterShape}) {
    refusals.push_back({{sequence(id, {layer()})}, {}});
  }
  expectRefusals(changedState, "", "", refusals);
}

TEST(StateReading, TakesTheBytesOfAnyVRAndForgetsThatVRAfterwards) {
  PresentationStateObject object;
  // OB values are given as hexadecimal bytes, and 41 and 42 are the characters A and B. The slope
  // has no intercept beside it, which is not an error.
  ASSERT_GOOD(object.readFromItem(datasetOf(
      changedState({{{tag::ContentLabel, EVR_OB}, R"(41\42)"}, {tag::RescaleSlope, "2"}}))));
  EXPECT_EQ(object.labelText(), "AB");

  DcmDataset written;
  ASSERT_GOOD(object.writeToItem(written, false));
  // A slope without an intercept is dropped on writing, so reading and writing back does not
  // reproduce the input exactly.
  EXPECT_EQ(valuesOf(written, tag::RescaleSlope), "(absent)");

  ASSERT_GOOD(object.deriveFromImage(datasetOf(image())));
  ASSERT_GOOD(object.writeToItem(written, false));
  // Once a new state is derived, the label is written as CS again and not with the OB it was once
  // read with.
  EXPECT_EQ(written.find(tag::ContentLabel)->tag().evr(), EVR_CS);
}

TEST(StateReading, ValuesThatNoStateMayHoldAreReadWithAWarningAndNotWrittenBack) {
  struct Case {
    Fields changes;
    std::string warning;
    // What to look up after writing. Only the elements named here are compared.
    Fields written;
  };
  // Rotation 0 without a flip changes nothing, so both elements are left out on writing. With flip
  // Y the 0 has to be written, because the reader refuses a flip without a rotation.
  const Case cases[] = {
      {{{tag::ImageRotation, "45"}, {tag::ImageHorizontalFlip, "N"}},
       "Warning: imageRotation 45 is none of 0, 90, 180 and 270 in presentation state; set to 0",
       {absent(tag::ImageRotation), absent(tag::ImageHorizontalFlip)}},
      {{{tag::ImageRotation, "45"}, {tag::ImageHorizontalFlip, "Y"}},
       "Warning: imageRotation 45 is none of 0, 90, 180 and 270 in presentation state; set to 0",
       {{tag::ImageRotation, "0"}, {tag::ImageHorizontalFlip, "Y"}}},
      // The first of several values is shown, and so is the one to write.
      {{{tag::ImageRotation, R"(90\180)"}, {tag::ImageHorizontalFlip, "N"}},
       R"(Warning: imageRotation 90\180 is none of 0, 90, 180 and 270 in presentation state; set to 90)",
       {{tag::ImageRotation, "90"}, {tag::ImageHorizontalFlip, "N"}}},
      {{{tag::PresentationLUTShape, "LIN OD"}},
       "Warning: LIN OD found in presentation state; set to IDENTITY",
       {{tag::PresentationLUTShape, "IDENTITY"}}},
  };
  for (const Case& item : cases) {
    test::CapturedConsole console;
    PresentationStateObject object;
    object.attachLog(nullptr, true, false);
    ASSERT_GOOD(object.readFromItem(datasetOf(changedState(item.changes))));
    // The read succeeds, yet prints exactly one line, to the same stream as errors.
    EXPECT_EQ(console.errors(), item.warning + '\n');

    DcmDataset written;
    ASSERT_GOOD(object.writeToItem(written, false));
    for (const Field& field : item.written) {
      // A field marked absent has no text to compare, so it is matched with the marker that
      // valuesOf gives for a missing element.
      const bool absent = field.kind == Field::Kind::absent;
      EXPECT_EQ(valuesOf(written, field.tag), absent ? "(absent)" : field.text) << item.warning;
    }
  }
}

TEST(StateReading, AFailureLeavesNoShutterOfTheEarlierState) {
  PresentationStateObject object;
  // Four values are two vertices, enough for this shutter to be accepted.
  ASSERT_GOOD(object.readFromItem(
      datasetOf(changedState({{tag::ShutterShape, "POLYGONAL"},
                              {tag::VerticesOfThePolygonalShutter, R"(1\2\3\4)"},
                              {tag::ShutterPresentationValue, "7"}}))));
  EXPECT_TRUE(object.hasShutter(ShutterKind::polygonal));
  // An image is no presentation state, so this read fails. It still discards the old content, and
  // a caller who needs the former state has to keep it elsewhere.
  EXPECT_TRUE(object.readFromItem(datasetOf(image())).bad());
  EXPECT_FALSE(object.hasShutter(ShutterKind::polygonal));
}

}  // namespace
}  // namespace zolpren
