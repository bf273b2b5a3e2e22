/*
 * Checks a presentation state after it exists: what writing adds, how edits act on the parts that
 * depend on them, and whether a full state survives storage. Most tests change an object, write it
 * to a dataset and compare the elements, because defaults and the removal of unused parts show
 * only there. A derived class gives access to the inner lists where the public methods do not
 * reach. The final two tests share one builder that fills nearly every part of the state; one
 * saves and reloads the result, the other hands it to the external verifier dciodvfy.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "pstate/common/presentation_helpers.h"
#include "pstate/state/presentation_state.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/state_builder.h"
#include "tests/fixtures/temporary_folder.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren {
namespace {

using namespace test::fields;
using enum ImageApplicability;

/// Opens the lists to the tests, as they are open to a viewer.
struct OpenState : PresentationStateObject {
  using PresentationStateObject::activationList_;
  using PresentationStateObject::displayedAreaSelectionList_;
  using PresentationStateObject::graphicAnnotationList_;
  using PresentationStateObject::makeDisplayedAreaForFrame;
  using PresentationStateObject::overlayList_;
  using PresentationStateObject::referencedSeriesList_;
  using PresentationStateObject::shutters_;
  using PresentationStateObject::softcopyVoiList_;
};

// The object is not const, since writing may fill in or tidy up its contents. With newUID set, the
// dataset gets a new SOP instance UID; otherwise the present one is used.
DcmDataset writtenBy(PresentationStateObject& object, bool newUID = false) {
  DcmDataset dataset;
  EXPECT_GOOD(object.writeToItem(dataset, newUID));
  return dataset;
}

TEST(StateWriting, AnEmptyStateGetsDefaultsAndNoOptionalModule) {
  PresentationStateObject object;
  // The UID exists before anything is written, and writing must not replace it.
  const PlainString firstUID = object.instanceUIDText();
  DcmDataset written = writtenBy(object);
  EXPECT_EQ(valuesOf(written, tag::SOPInstanceUID), firstUID.str());
  EXPECT_EQ(valuesOf(written, tag::Modality), "PR");
  EXPECT_EQ(valuesOf(written, tag::PatientsName), "^^^^");
  EXPECT_EQ(valuesOf(written, tag::PatientID), "");
  // The value depends on the clock, so only the length of HHMMSS can be checked.
  EXPECT_EQ(valuesOf(written, tag::InstanceCreationTime).size(), 6U);
  EXPECT_TRUE(written.containsTag(tag::ReferencedSeriesSequence));
  EXPECT_TRUE(written.containsTag(tag::DisplayedAreaSelectionSequence));
  // Optional modules are left out altogether rather than written with empty values.
  for (const DcmTagId id : {tag::ShutterShape, tag::ImageRotation, tag::RescaleSlope,
                            tag::GraphicLayerSequence, tag::SoftcopyVOILUTSequence}) {
    EXPECT_FALSE(written.containsTag(id)) << id;
  }

  DcmDataset again = writtenBy(object);
  // Writing again must repeat every byte, the instance UID and the creation date and time
  // included.
  EXPECT_EQ(test::bytesWrittenBy(again), test::bytesWrittenBy(written));
  EXPECT_NE(valuesOf(writtenBy(object, true), tag::SOPInstanceUID), firstUID.str());
}

TEST(StateWriting, ANewInstanceUIDKeepsTheCreationDate) {
  PresentationStateObject object;
  ASSERT_GOOD(
      object.readFromItem(datasetOf(with(state(), {{tag::InstanceCreationDate, "19990101"}}))));
  // The UID must differ from the one just read, but the creation date belongs to the state and is
  // carried over.
  EXPECT_NE(object.renewInstanceUID(), "1.2.999.1.2.1");
  EXPECT_EQ(valuesOf(writtenBy(object), tag::InstanceCreationDate), "19990101");
}

TEST(StateWriting, OnlyAnOverlayInUseIsTheBitmapShutter) {
  OpenState object;
  ASSERT_GOOD(object.readFromItem(datasetOf(with(state(), overlay(0x6000)))));
  // Writing comes first to show that it does not by itself turn an overlay into a shutter.
  writtenBy(object);
  EXPECT_FALSE(object.stateOverlayIsBitmapShutter(0));

  // The overlay has been there all along; this flag alone decides whether it acts as the shutter.
  object.shutters_.useShutterBitmap = true;
  EXPECT_TRUE(object.stateOverlayIsBitmapShutter(0));
  const DcmDataset bitmap = writtenBy(object);
  EXPECT_EQ(valuesOf(bitmap, tag::ShutterShape), "BITMAP");
  // The group is written as a decimal number: 24576 is 0x6000.
  EXPECT_EQ(valuesOf(bitmap, tag::ShutterOverlayGroup), "24576");

  // The bitmap flag is still set, but the circle takes precedence and the overlay group is no
  // longer written. No centre was given, so the default of 512\512 appears.
  object.shutters_.useShutterCircular = true;
  const DcmDataset circle = writtenBy(object);
  EXPECT_EQ(valuesOf(circle, tag::ShutterShape), "CIRCULAR");
  EXPECT_EQ(valuesOf(circle, tag::CenterOfCircularShutter), R"(512\512)");
  EXPECT_FALSE(circle.containsTag(tag::ShutterOverlayGroup));
}

TEST(StateEditing, RotationAndFlipKeepTheCornersInStep) {
  // The corner of an 8 x 4 image that each transformation brings to the top left.
  const std::string topLeft[2][4] = {{R"(1\1)", R"(1\4)", R"(8\4)", R"(8\1)"},
                                     {R"(8\1)", R"(1\1)", R"(1\4)", R"(8\4)"}};
  PresentationStateObject object;
  ASSERT_GOOD(object.readFromItem(datasetOf(state())));
  // One object goes through all eight combinations without a reset, so each step starts from
  // corners already transformed, and an error in one would spoil those that follow.
  for (const bool flipped : {true, false}) {
    ASSERT_GOOD(object.assignFlip(flipped));
    // The order leads to changes by two quarter turns, 1 to 3 and 0 to 2, as well as by one, 3 to
    // 0.
    for (const int turns : {1, 3, 0, 2}) {
      ASSERT_GOOD(object.assignRotation(RotationCode{turns}));
      // There are only the codes 0 to 3; a refused code must leave corners and rotation as they
      // are.
      EXPECT_EQ(object.assignRotation(RotationCode{4}), DcmCondIllegalCall);
      const DcmDataset written = writtenBy(object);
      EXPECT_EQ(valuesOf(itemsOf(written, tag::DisplayedAreaSelectionSequence).at(0),
                         tag::DisplayedAreaTopLeftHandCorner),
                topLeft[flipped][turns]);
      // The rotation is written in degrees as soon as anything is transformed: a flip with no turn
      // gives "0", and only the untouched state omits the element.
      EXPECT_EQ(valuesOf(written, tag::ImageRotation),
                flipped || turns != 0 ? std::to_string(90 * turns) : "(absent)");
    }
  }
}

TEST(StateEditing, NamesCharacterSets) {
  PresentationStateObject object;
  ASSERT_GOOD(object.assignCharset(CharacterSetCode::greek));
  // The code other names no particular set, so it cannot be assigned, and greek stays in place.
  EXPECT_EQ(object.assignCharset(CharacterSetCode::other), DcmCondIllegalCall);
  EXPECT_EQ(object.charsetText(), "ISO_IR 126");
  ASSERT_GOOD(object.assignCharset(CharacterSetCode::ascii));
  // The default character set is expressed by an empty text, not by a name.
  EXPECT_EQ(object.charsetText(), "");

  // Reading knows more than assignment writes: ISO_IR 6 also counts as ascii, and the pair with
  // ISO_IR 13 as japanese. An empty first value followed by an extension fits no code and gives
  // other.
  const std::pair<const char*, CharacterSetCode> cases[] = {
      {"ISO_IR 6", CharacterSetCode::ascii},
      {R"(ISO_IR 13\ISO 2022 IR 87)", CharacterSetCode::japanese},
      {R"(\ISO 2022 IR 87)", CharacterSetCode::other}};
  for (const auto& [text, code] : cases) {
    ASSERT_GOOD(object.readFromItem(datasetOf(with(state(), {{tag::SpecificCharacterSet, text}}))));
    EXPECT_EQ(object.charsetCode(), code) << text;
  }
}

TEST(StateEditing, PolygonVerticesAreStoredRowFirst) {
  PresentationStateObject object;
  ASSERT_GOOD(object.startPolygonalShutter(10, 20));
  int32_t x = 0;
  int32_t y = 0;
  ASSERT_GOOD(object.polygonVertex(0, x, y));
  EXPECT_EQ(std::pair(x, y), std::pair(10, 20));
  // The polygon has one vertex, so index 1 is just past the end. A vertex takes two values, and 2
  // * 2^31 wraps to 0 in 32 bits; an unguarded 32 bit product would find vertex 0 again. On
  // failure both outputs are set to 0.
  for (const size_t index : {size_t{1}, size_t{1} << 31}) {
    EXPECT_TRUE(object.polygonVertex(index, x, y).bad());
    EXPECT_EQ(std::pair(x, y), std::pair(0, 0));
  }
}

TEST(StateEditing, ReferencesImagesOfItsOwnStudyAndClass) {
  PresentationStateObject object;
  ASSERT_GOOD(object.deriveFromImage(datasetOf(image())));
  // Same study and class, but a different image in a series of its own, so that each refusal below
  // has one cause.
  const Fields other = with(image(kImageB), {{tag::SeriesInstanceUID, "1.2.999.1.3"}});
  EXPECT_EQ(object.referenceImage(datasetOf(image())), DcmCondIllegalCall);
  EXPECT_EQ(object.referenceImage(datasetOf(with(other, {{tag::StudyInstanceUID, "1.3"}}))),
            DcmCondIllegalCall);
  EXPECT_EQ(object.referenceImage(datasetOf(with(other, {{tag::SOPClassUID, "1.3"}}))),
            DcmCondIllegalCall);
  // An image cannot be referenced without the UID of its series.
  EXPECT_EQ(object.referenceImageByUID(kStudy, std::nullopt, kImageClass, kImageB),
            DcmCondIllegalCall);
  ASSERT_GOOD(object.referenceImage(datasetOf(other), "ARCHIVE"));

  // All eight outputs begin with a stale text, so one that is not overwritten shows up in the
  // comparison.
  std::array<PlainString, 8> texts;
  texts.fill("stale");
  const auto fetch = [&](size_t index) {
    return object.fetchReferencedImage(index, texts[0], texts[1], texts[2], texts[3], texts[4],
                                       texts[5], texts[6], texts[7]);
  };
  // Index 1 is the image added last; index 0 is the one the state was derived from.
  ASSERT_GOOD(fetch(1));
  EXPECT_THAT(texts, testing::ElementsAre(kStudy, "1.2.999.1.3", kImageClass, kImageB, "",
                                          "ARCHIVE", "", ""));
  EXPECT_EQ(fetch(2), DcmCondIllegalCall);

  // The emptied series must not stay behind: it would make the state unreadable.
  ASSERT_GOOD(object.removeImageReference(datasetOf(image())));
  EXPECT_EQ(object.countReferencedImages(), 1U);
  EXPECT_GOOD(object.readFromItem(writtenBy(object)));
  // After its removal the image no longer counts as a duplicate and can be referenced again.
  EXPECT_GOOD(object.referenceImage(datasetOf(image())));
}

TEST(StateEditing, ADefaultAreaForOneFrameLeavesTheOtherFramesTheirs) {
  // The frame number doubles as the column of the corner: frame 3 gives 3\1 and refers to frame 3
  // of the image.
  const auto areaOfFrame = [](const std::string& frame) {
    return with(displayedArea(),
                {{tag::DisplayedAreaTopLeftHandCorner, frame + "\\1"},
                 sequence(tag::ReferencedImageSequence, {imageReference(kImageA, frame)})});
  };
  OpenState object;
  ASSERT_GOOD(object.readFromItem(datasetOf(with(
      state(),
      {sequence(tag::DisplayedAreaSelectionSequence, {areaOfFrame("1"), areaOfFrame("3")})}))));
  // Neither area covers frame 2, so a new one is made and placed last, at index 2, and the two
  // others stay.
  ASSERT_GOOD(object.makeDisplayedAreaForFrame(datasetOf(image()), 2));
  EXPECT_EQ(object.displayedAreaSelectionList_.size(), 3U);
  EXPECT_TRUE(
      object.displayedAreaSelectionList_.itemAt(2)->matchesApplicability(kImageA, 2, thisFrame));
}

TEST(StateEditing, LayersCarryTheirContentAndGoWithIt) {
  OpenState object;
  ASSERT_GOOD(
      object.deriveFromImage(datasetOf(with(with(image(), overlay(0x6004)), curve(0x5000)))));
  // This is layer 2: deriving has already made one layer for the overlay and one for the curve.
  ASSERT_GOOD(object.appendGraphicLayer("NOTES"));
  object.graphicAnnotationList_.addTextObject("NOTES", kImageClass, kImageA, 1, allImages);
  // CURVE is already the name of layer 1, and names must be unique.
  EXPECT_EQ(object.renameGraphicLayer(2, "CURVE"), DcmCondIllegalCall);
  // A new name has to reach everything that refers to the layer; here the text, and in the next
  // line the overlay.
  ASSERT_GOOD(object.renameGraphicLayer(2, "TEXT"));
  ASSERT_GOOD(object.renameGraphicLayer(0, "PLANES"));
  EXPECT_TRUE(object.graphicAnnotationList_.usesLayer("TEXT"));
  EXPECT_EQ(object.overlayGroupInLayer(0, 0), 0x6004);

  // There are three layers, 0 to 2, so 3 is no target and the overlay stays where it is.
  EXPECT_EQ(object.moveOverlayToLayer(0, 0, 3), DcmCondIllegalCall);
  ASSERT_GOOD(object.moveOverlayToLayer(0, 0, 1));
  // The overlay now shares layer 1 with the curve, which leaves PLANES empty.
  EXPECT_EQ(object.stateOverlayLayerIndex(0), 1);
  EXPECT_EQ(object.curveCountInLayer(1), 1U);
  ASSERT_GOOD(object.removeCurveFromLayer(1, 0));
  EXPECT_EQ(object.removeCurveFromLayer(1, 0), DcmCondIllegalCall);

  // The last text goes, so TEXT has no content either.
  ASSERT_GOOD(object.graphicAnnotationList_.removeTextObject("TEXT", kImageA, 1, 0));
  // Writing comes before the count of layers: by then the empty ones are gone. CURVE survives
  // without its curve because the overlay was moved there.
  EXPECT_FALSE(writtenBy(object).containsTag(tag::GraphicAnnotationSequence));
  ASSERT_EQ(object.graphicLayerCount(), 1U);
  EXPECT_EQ(object.graphicLayerName(0), "CURVE");
}

/// Two images of three frames, with something of every kind: all shutters but the bitmap, every
/// graphic type, a text, an overlay, windows and a table, a rotation.
void buildFullState(OpenState& object) {
  // Both images get these fields. The circle's centre is given as row then column, 2\4, so its x
  // is 4 when read back.
  const Fields extras =
      with(overlay(0x6000), {{tag::NumberOfFrames, "3"},
                             {tag::SpecificCharacterSet, "ISO_IR 192"},
                             {tag::PatientsName, "Müller^Jörg"},
                             {tag::PixelSpacing, R"(0.5\0.25)"},
                             {tag::RescaleIntercept, "-1024"},
                             {tag::RescaleSlope, "1"},
                             {tag::ShutterShape, R"(RECTANGULAR\CIRCULAR\POLYGONAL)"},
                             {tag::ShutterLeftVerticalEdge, "1"},
                             {tag::ShutterRightVerticalEdge, "8"},
                             {tag::ShutterUpperHorizontalEdge, "1"},
                             {tag::ShutterLowerHorizontalEdge, "4"},
                             {tag::CenterOfCircularShutter, R"(2\4)"},
                             {tag::RadiusOfCircularShutter, "2"},
                             {tag::VerticesOfThePolygonalShutter, R"(1\1\4\8\1\8)"}});
  const DcmDataset first = datasetOf(with(with(image(), window()), extras));
  ASSERT_GOOD(object.deriveFromImage(first));
  // This image has no window, and the VOI item made from the first does not extend to it.
  ASSERT_GOOD(object.referenceImage(datasetOf(with(image(kImageB), extras))));
  ASSERT_GOOD(object.assignLabel("REVIEW"));
  ASSERT_GOOD(object.assignRotation(RotationCode::by90));
  ASSERT_GOOD(object.assignShutterPresentationValue(0x8000));

  const DcmDataset table = datasetOf(lut(R"(3\0\16)", R"(0\1000\65535)"));
  // The window from the image covers all three frames. Asking for frame 2 alone splits off an
  // item, whose window the table then replaces; frames 1 and 3 keep theirs.
  ASSERT_GOOD(object.softcopyVoiList_
                  .itemForImage(object.referencedSeriesList_, kImageClass, kImageA, 2, 3, thisFrame)
                  .assignVoiLut(*table.find(tag::LUTDescriptor), *table.find(tag::LUTData),
                                DcmLongStringElement(tag::LUTExplanation)));

  ASSERT_GOOD(object.appendGraphicLayer("NOTES", "Findings"));
  // Index 1 is NOTES, since the overlay layer made while deriving holds index 0.
  ASSERT_GOOD(object.assignGraphicLayerRecommendedGray(1, 0xFFFF));
  // Puts the image's overlay 0x6000 into the state itself as group 0x601E, next to the one used
  // directly from the image.
  ASSERT_GOOD(object.overlayList_.addOverlayFromImage(first, 0x6000, 0x601E));
  ASSERT_GOOD(object.activationList_.assignActivation(0x601E, "NOTES"));

  GraphicAnnotationList& annotations = object.graphicAnnotationList_;
  TextObjectItem* text = annotations.addTextObject("NOTES", kImageClass, kImageA, 2, thisFrame);
  ASSERT_GOOD(text->assignText("Größe"));
  // 1.5 and 2.25 are exact in binary, so they can be compared for equality after loading.
  ASSERT_GOOD(text->assignAnchorPoint(1.5, 2.25, AnnotationUnits::pixels, true));
  ASSERT_GOOD(
      text->assignBoundingBox(0, 0, 0.5, 0.25, AnnotationUnits::display, TextJustification::right));
  // No image is named, as the graphic applies to all; it can later be found through either one.
  GraphicObjectItem* circle = annotations.addGraphicObject("NOTES", {}, {}, 1, allImages);
  // A circle is given by its centre (4, 2) and a point on its edge (5, 2), so the radius is 1.
  ASSERT_GOOD(circle->assignData(2, std::array{4.F, 2.F, 5.F, 2.F}, AnnotationUnits::pixels));
  ASSERT_GOOD(circle->assignGraphicObjectType(GraphicObjectType::circle));
  ASSERT_GOOD(circle->assignFilled(true));

  // One graphic of each other type; only the circle sets its fill.
  const std::pair<GraphicObjectType, std::vector<float>> others[] = {
      {GraphicObjectType::point, {1, 1}},
      {GraphicObjectType::polyline, {1, 1, 8, 4}},
      {GraphicObjectType::interpolated, {1, 1, 8, 1, 4, 4, 1, 1}},
      {GraphicObjectType::ellipse, {1, 2, 7, 2, 4, 1, 4, 3}},
  };
  for (const auto& [type, points] : others) {
    GraphicObjectItem* graphic = annotations.addGraphicObject("NOTES", {}, {}, 1, allImages);
    // The values are x and y in turn, hence half as many points as values. The ellipse has four:
    // the ends of its long axis, (1, 2) and (7, 2), then of the short one, (4, 1) and (4, 3).
    ASSERT_GOOD(graphic->assignData(points.size() / 2, points, AnnotationUnits::pixels));
    ASSERT_GOOD(graphic->assignGraphicObjectType(type));
  }
}

TEST(FullState, SurvivesSavingAndLoading) {
  OpenState original;
  buildFullState(original);
  DcmFileFormat file(writtenBy(original));
  const test::TemporaryFolder folder;

  // Stored once with value representations in the file and once without, so the second load has to
  // work them out from the tags.
  for (const bool explicitVR : {true, false}) {
    ASSERT_GOOD(storeDicomFile(folder.path("state"), file, explicitVR));
    std::unique_ptr<DcmFileFormat> loaded;
    ASSERT_GOOD(openDicomFile(folder.path("state"), loaded));
    OpenState object;
    ASSERT_GOOD(object.readFromItem(loaded->dataset()));
    // The file is released before the state is used, so the state must own what it read instead of
    // pointing into the dataset.
    loaded.reset();

    DcmDataset again = writtenBy(object);
    // Both sides are written in the implicit syntax, which holds no value representations, so a
    // difference in these alone does not count.
    EXPECT_EQ(test::bytesWrittenBy(again, {XS_LittleEndianImplicit}),
              test::bytesWrittenBy(file.dataset(), {XS_LittleEndianImplicit}));
    EXPECT_EQ(valuesOf(again, tag::PatientsName), "Müller^Jörg");
    EXPECT_EQ(valuesOf(again, tag::OverlayData.inGroup(0x601E)), R"(0f01\8000)");
    // Overlay 1 of the state is 0x601E, and its activation still leads to NOTES.
    EXPECT_EQ(object.stateOverlayLayerIndex(1), 1);
    EXPECT_EQ(object.circularShutterCenterX(), 4);
    // The table was given to frame 2 alone: frame 3 keeps the window, and image B has no VOI item
    // at all.
    EXPECT_TRUE(object.softcopyVoiList_.findItemForImage(kImageA, 2)->usesLut());
    EXPECT_FALSE(object.softcopyVoiList_.findItemForImage(kImageA, 3)->usesLut());
    EXPECT_EQ(object.softcopyVoiList_.findItemForImage(kImageB, 2), nullptr);

    const TextObjectItem* text = object.graphicAnnotationList_.textObjectAt("NOTES", kImageA, 2, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Größe");
    EXPECT_EQ(text->anchorPointY(), 2.25F);
    EXPECT_EQ(text->boundingBoxBRHCx(), 0.5F);
    EXPECT_EQ(text->boundingBoxUnits(), AnnotationUnits::display);
    EXPECT_EQ(text->justification(), TextJustification::right);
    // Found through image B although added for no image in particular. The circle was added first,
    // so it is at index 0, and it is the one graphic with a fill.
    EXPECT_TRUE(object.graphicAnnotationList_.graphicObjectAt("NOTES", kImageB, 1, 0)->isFilled());
  }
}

TEST(FullState, SatisfiesTheVerifier) {
  OpenState object;
  buildFullState(object);
  DcmFileFormat file(writtenBy(object));
  const test::TemporaryFolder folder;
  ASSERT_GOOD(storeDicomFile(folder.path("state"), file, true));

  // Runs an external program, so dciodvfy has to be installed where the test runs.
  const std::string report = test::runProgram({"dciodvfy", folder.path("state")}).allOutput();
  // Shows that the verifier ran and recognised the kind of object; without this an empty report
  // would be harder to tell from a wrong one.
  EXPECT_THAT(report, testing::HasSubstr("GrayscaleSoftcopyPresentationState"));
  // Laterality is required of a paired body part, and neither the images nor so the state name the
  // part; the verifier cannot tell, and asks for it.
  const std::vector<std::string> expected = {
      "Error - Missing attribute Type 2C Conditional Element=<Laterality> Module=<GeneralSeries>"};
  std::vector<std::string> errors;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    // Only lines that begin with Error count; warnings and other remarks in the report are passed
    // over.
    if (line.starts_with("Error")) errors.push_back(line);
  }
  // The whole report is printed on failure, since an error line often makes sense only in its
  // context.
  EXPECT_EQ(errors, expected) << report;
}

}  // namespace
}  // namespace zolpren
