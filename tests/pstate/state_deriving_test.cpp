/*
 * Checks what a new presentation state takes over from an image. A helper lays changes over a
 * basic image, derives a state, writes it and reads it back, so each expectation on the dataset
 * also rests on output that the state class can read again. Tables of cases then settle which of
 * several competing sources wins: shape or photometric interpretation, rescale or table, window or
 * VOI table, and the different pixel spacings. The last test covers refusals, where result and
 * console text must both match.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pstate/state/presentation_state.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/state_builder.h"

namespace zolpren {
namespace {

using namespace test::fields;
using testing::ElementsAre;
using testing::StartsWith;

/// What a state derived from the changed image writes. It must be readable again.
DcmDataset derived(const Fields& changes, auto... options) {
  // The options are passed on in the order of deriveFromImage: overlay mode, VOI mode, three
  // switches, layering mode. Callers give only as many as they need and leave the rest to the
  // defaults.
  PresentationStateObject object;
  DcmDataset written;
  EXPECT_GOOD(object.deriveFromImage(datasetOf(with(image(), changes)), options...));
  EXPECT_GOOD(object.writeToItem(written, false));
  // The same object reads its own output as a check; the dataset returned is the one written
  // before.
  EXPECT_GOOD(object.readFromItem(written));
  return written;
}

TEST(StateDeriving, SharesTheStudyAndBeginsANewSeries) {
  const DcmDataset written = derived({});
  EXPECT_EQ(valuesOf(written, tag::StudyInstanceUID), kStudy);
  // Only the root can be compared, since the end of each UID is generated anew.
  EXPECT_THAT(valuesOf(written, tag::SeriesInstanceUID), StartsWith("1.2.999.0.4611823.3.1.3."));
  EXPECT_THAT(valuesOf(written, tag::SOPInstanceUID), StartsWith("1.2.999.0.4611823.3.1.4."));
  EXPECT_EQ(valuesOf(written, tag::SeriesNumber), "1");
  EXPECT_EQ(valuesOf(written, tag::ContentLabel), "UNNAMED");
  EXPECT_EQ(valuesOf(written, tag::InstanceCreationDate), "(absent)");

  const DcmItem area = itemsOf(written, tag::DisplayedAreaSelectionSequence).at(0);
  // The default area covers the whole image, given as column then row: 8 columns, 4 rows.
  EXPECT_EQ(valuesOf(area, tag::DisplayedAreaBottomRightHandCorner), R"(8\4)");
  EXPECT_EQ(itemsOf(area, tag::ReferencedImageSequence).size(), 1U);
}

TEST(StateDeriving, TakesOverWhatTheImageAsks) {
  // The blank before the digit is tolerated: this value leads to INVERSE below just as a regular
  // MONOCHROME1 should.
  const Field monochrome1{tag::PhotometricInterpretation, "MONOCHROME 1"};
  const Field table = sequence(tag::ModalityLUTSequence, {lut(), lut(R"(1\0\8)", "1")});
  const Field intercept{tag::RescaleIntercept, "-1024"};
  const Field slope{tag::RescaleSlope, "2"};
  // For this image class the modality table is ignored, while rescale values are still taken.
  const Field angiography{tag::SOPClassUID, "1.2.840.10008.5.1.4.1.1.12.1"};
  // Two of the four shapes are dropped: the circle has a centre but no radius, and the bitmap
  // names no overlay. The rest are written in a fixed order, rectangle before polygon, not in the
  // order of the image.
  const Fields shutters = {{tag::ShutterShape, R"(CIRCULAR\BITMAP\POLYGONAL\RECTANGULAR)"},
                           {tag::ShutterLeftVerticalEdge, "1"},
                           {tag::ShutterRightVerticalEdge, "2"},
                           {tag::ShutterUpperHorizontalEdge, "3"},
                           {tag::ShutterLowerHorizontalEdge, "4"},
                           {tag::CenterOfCircularShutter, R"(1\1)"},
                           {tag::VerticesOfThePolygonalShutter, R"(1\2\3\4)"}};
  const Fields unicode = {{tag::SpecificCharacterSet, "ISO_IR 192"},
                          {tag::PatientsName, "Müller^王"}};
  // Each case checks one element. A sequence has no text of its own, so "" means that it is
  // present and "(absent)" that it is not. An intercept without a slope is incomplete and gives
  // way to the table; with both, rescale wins and gets the type US. A valid shape in the image
  // overrides MONOCHROME1, with LIN OD turned into IDENTITY, while an unknown term such as ODD is
  // passed over.
  const struct {
    Fields changes;
    DcmTagId id;
    std::string expected;
  } cases[] = {
      {{}, tag::SpecificCharacterSet, "ISO_IR 100"},
      {unicode, tag::SpecificCharacterSet, "ISO_IR 192"},
      {unicode, tag::PatientsName, "Müller^王"},
      {{{tag::PatientsName, R"(A\B)"}}, tag::PatientsName, "^^^^"},
      {{absent(tag::PhotometricInterpretation)}, tag::PresentationLUTShape, "IDENTITY"},
      {{monochrome1}, tag::PresentationLUTShape, "INVERSE"},
      {{monochrome1, {tag::PresentationLUTShape, "IDENTITY"}},
       tag::PresentationLUTShape,
       "IDENTITY"},
      {{monochrome1, {tag::PresentationLUTShape, "LIN OD"}}, tag::PresentationLUTShape, "IDENTITY"},
      {{monochrome1, {tag::PresentationLUTShape, "ODD"}}, tag::PresentationLUTShape, "INVERSE"},
      {{table, intercept}, tag::RescaleIntercept, "(absent)"},
      {{table, intercept}, tag::ModalityLUTSequence, ""},
      {{table, intercept, slope}, tag::RescaleType, "US"},
      {{table, intercept, slope}, tag::ModalityLUTSequence, "(absent)"},
      {{angiography, table}, tag::ModalityLUTSequence, "(absent)"},
      {{angiography, intercept, slope}, tag::RescaleSlope, "2"},
      {shutters, tag::ShutterShape, R"(RECTANGULAR\POLYGONAL)"},
      {shutters, tag::ShutterPresentationValue, "0"},
      {shutters, tag::CenterOfCircularShutter, "(absent)"},
  };
  for (const auto& [changes, id, expected] : cases) {
    EXPECT_EQ(valuesOf(derived(changes), id), expected) << id;
  }

  // The image offers shutters, an overlay, a window and an inverse shape, and the options turn
  // each of them down. The shape is still written, as IDENTITY, because the image is not
  // MONOCHROME1.
  const DcmDataset plain = derived(with(with(shutters, overlay(0x6000)),
                                        with(window(), {{tag::PresentationLUTShape, "INVERSE"}})),
                                   OverlayActivationMode::ignoreOverlays,
                                   VoiActivationMode::voiNone, false, false, false);
  EXPECT_EQ(valuesOf(plain, tag::PresentationLUTShape), "IDENTITY");
  for (const DcmTagId id : {tag::ShutterShape, tag::OverlayData, tag::OverlayActivationLayer,
                            tag::SoftcopyVOILUTSequence}) {
    EXPECT_FALSE(plain.containsTag(id)) << id;
  }
}

TEST(StateDeriving, TakesTheFirstUsablePixelGeometry) {
  // The sign is dropped but the digits stay as text, so -0.30 is written as 0.30 and not 0.3.
  const Field spacing{tag::PixelSpacing, R"(-0.30\0.5)"};
  // Imager spacing is tried first, then pixel spacing, then the aspect ratio. A source is skipped
  // as a whole if one value is 0 or missing. -2147483648 has no positive counterpart in 32 bits,
  // so that ratio is skipped too and the default is written.
  const struct {
    Fields changes;
    std::string spacing;
    std::string ratio;
  } cases[] = {
      {{}, "(absent)", R"(10000\10000)"},
      {{spacing, {tag::ImagerPixelSpacing, R"(1\2)"}}, R"(1\2)", "(absent)"},
      {{spacing, {tag::ImagerPixelSpacing, R"(0\2)"}}, R"(0.30\0.5)", "(absent)"},
      {{{tag::PixelSpacing, "1"}, {tag::PixelAspectRatio, R"(4\-3)"}}, "(absent)", R"(4\3)"},
      {{{tag::PixelAspectRatio, R"(1\-2147483648)"}}, "(absent)", R"(10000\10000)"},
  };
  for (const auto& expected : cases) {
    // The item is copied, so it outlives the dataset and the item list, which are both
    // temporaries.
    const DcmItem area = itemsOf(derived(expected.changes), tag::DisplayedAreaSelectionSequence)[0];
    EXPECT_EQ(valuesOf(area, tag::PresentationPixelSpacing), expected.spacing);
    EXPECT_EQ(valuesOf(area, tag::PresentationPixelAspectRatio), expected.ratio);
  }
}

TEST(StateDeriving, ChoosesBetweenWindowAndTable) {
  // Two windows are offered and the first is used. Its numbers are formatted anew with six
  // significant digits: 1234567 becomes 1.23457E+06 and 400.0 becomes 400.
  const Fields windows = {{tag::WindowCenter, R"(1234567\60)"}, {tag::WindowWidth, R"(400.0\600)"}};
  const Field table = sequence(tag::VOILUTSequence, {lut()});
  const auto voiOf = [](const Fields& changes, VoiActivationMode mode) {
    const DcmDataset written = derived(changes, OverlayActivationMode::copyOverlays, mode);
    return itemsOf(written, tag::SoftcopyVOILUTSequence).at(0);
  };
  using enum VoiActivationMode;
  const DcmItem first = voiOf(with(windows, {table}), voiPreferWindow);
  EXPECT_EQ(valuesOf(first, tag::WindowCenter), "1.23457E+06");
  EXPECT_EQ(valuesOf(first, tag::WindowWidth), "400");
  EXPECT_TRUE(voiOf(with(windows, {table}), voiPreferLut).containsTag(tag::VOILUTSequence));
  // A preference decides only when both are there; otherwise the kind that exists is taken.
  EXPECT_TRUE(voiOf({table}, voiPreferWindow).containsTag(tag::VOILUTSequence));
  EXPECT_TRUE(voiOf(windows, voiPreferLut).containsTag(tag::WindowCenter));
}

TEST(StateDeriving, MakesLayersForOverlaysAndCurves) {
  // Overlay 6002 has lost its data but still gets a layer. Curve 5002 holds an ECG and must not
  // show up in any layer.
  Fields drawn = with(with(overlay(0x6000), overlay(0x6002)), with(curve(0x5000), curve(0x5002)));
  drawn = with(with(drawn, curve(0x5004)), {absent(tag::OverlayData.inGroup(0x6002)),
                                            {tag::TypeOfData.inGroup(0x5002), "ECG"}});
  const auto layersOf = [&](GraphicLayeringMode layering) {
    const DcmDataset written = derived(drawn, OverlayActivationMode::copyOverlays,
                                       VoiActivationMode::voiNone, true, true, true, layering);
    // A line reads name/order/description, followed by the groups that are active in that layer.
    std::vector<std::string> lines;
    for (const DcmItem& item : itemsOf(written, tag::GraphicLayerSequence)) {
      std::string line = valuesOf(item, tag::GraphicLayer) + "/" +
                         valuesOf(item, tag::GraphicLayerOrder) + "/" +
                         valuesOf(item, tag::GraphicLayerDescription);
      for (const uint16_t group : std::array<uint16_t, 5>{0x6000, 0x6002, 0x5000, 0x5002, 0x5004}) {
        // The activation layer has the same element number in overlay and curve groups, so one tag
        // serves both. A group without it gives "(absent)", which matches no layer name.
        const std::string name = valuesOf(written, tag::OverlayActivationLayer.inGroup(group));
        if (name == valuesOf(item, tag::GraphicLayer)) line += formatText(" %x", group);
      }
      lines.push_back(line);
    }
    return lines;
  };
  using enum GraphicLayeringMode;
  EXPECT_THAT(layersOf(oneLayer), ElementsAre("LAYER/1/Overlays and Curves 6000 6002 5000 5004"));
  // With separate layers overlays and curves share order 1.
  EXPECT_THAT(layersOf(separateLayers),
              ElementsAre("OVERLAY/1/Overlays 6000 6002", "CURVE/1/Curves 5000 5004"));
  // The order counts on from overlays to curves, while the number in the name restarts for each
  // kind. It counts layers, not groups: 5004 is the second usable curve and becomes CURVE0002.
  EXPECT_THAT(
      layersOf(layerPerObject),
      ElementsAre("OVERLAY0001/1/Overlay Layer 1 6000", "OVERLAY0002/2/Overlay Layer 2 6002",
                  "CURVE0001/3/Curve Layer 1 5000", "CURVE0002/4/Curve Layer 2 5004"));
}

TEST(StateDeriving, ListsFramesOnlyWhileTheListCanBeWritten) {
  const auto framesOf = [](const std::string& count) {
    const DcmDataset written = derived({{tag::NumberOfFrames, count}});
    const DcmItem series = itemsOf(written, tag::ReferencedSeriesSequence).at(0);
    return valuesOf(itemsOf(series, tag::ReferencedImageSequence).at(0),
                    tag::ReferencedFrameNumber);
  };
  EXPECT_EQ(framesOf("1"), "(absent)");
  EXPECT_EQ(framesOf("3"), R"(1\2\3)");
  // The numbers 1 to 12773 take 9 + 180 + 2700 + 36000 + 13870 = 52759 characters, and the 12772
  // backslashes bring that to 65531.
  EXPECT_EQ(framesOf("12773").size(), 65531U);
  // One more frame adds 6 characters and makes 65537, more than a 16 bit length can state. The
  // list is then left out, which makes the reference stand for all frames.
  EXPECT_EQ(framesOf("12774"), "(absent)");
  EXPECT_EQ(framesOf("2147483647"), "(absent)");
}

TEST(StateDeriving, AcceptsAnImageWithoutSeriesOrSOPIdentity) {
  PresentationStateObject object;
  // The status alone is checked: unlike the study UID, whose absence is refused in the next test,
  // these three may be missing.
  EXPECT_GOOD(object.deriveFromImage(datasetOf(
      with(image(), with(window(), {absent(tag::SeriesInstanceUID), absent(tag::SOPClassUID),
                                    absent(tag::SOPInstanceUID)})))));
}

TEST(StateDeriving, RefusesUnsuitableImages) {
  // An empty sequence is an error even if the image also has a window to fall back on, and so is a
  // VOI LUT sequence that is not a sequence at all. In the LIN OD case the warning comes first
  // because the shape is handled before the window.
  const struct {
    Fields changes;
    StatusCondition result;
    std::string messages;
  } cases[] = {
      {{{tag::PhotometricInterpretation, "RGB"}},
       DcmCondIllegalCall,
       "Error: Wrong image photometric interpretation - not MONOCHROME1/2\n"},
      {{absent(tag::StudyInstanceUID)}, DcmCondIllegalCall, ""},
      {{sequence(tag::ModalityLUTSequence, {})}, DcmCondTagNotFound, ""},
      {with(window(), {sequence(tag::VOILUTSequence, {})}), DcmCondTagNotFound, ""},
      {{{{tag::VOILUTSequence, EVR_OB}, "00"}}, DcmCondIllegalCall, ""},
      {with(window(), {{tag::WindowWidth, "0.5"}, {tag::PresentationLUTShape, "LIN OD"}}),
       DcmCondIllegalCall,
       "Warning LIN OD found in prsentation state; set to IDENTITY\n"
       "Error: Window Width < 1 not allowed.\n"},
      {with(overlay(0x6000), {absent(tag::OverlayType)}), DcmCondIllegalCall,
       "Error: presentation state contains an overlay with overlayType absent or empty\n"},
  };
  // One object goes through all cases, so what a failed attempt leaves in it must not affect the
  // next result.
  PresentationStateObject object;
  object.attachLog(nullptr, true, false);
  for (const auto& [changes, result, messages] : cases) {
    // Begun anew for each case, so that the text holds only its messages; an empty expectation
    // demands silence.
    test::CapturedConsole console;
    EXPECT_EQ(object.deriveFromImage(datasetOf(with(image(), changes))), result) << messages;
    EXPECT_EQ(console.errors(), messages);
  }
  // Kept out of the table because only failure is required here, not a particular condition.
  EXPECT_TRUE(object.deriveFromImage(datasetOf(with(image(), {absent(tag::Rows)}))).bad());
}

}  // namespace
}  // namespace zolpren
