/*
 * Checks the graphic parts of a presentation state: layers, annotations with their text and
 * graphic objects, activations, and overlay planes. Each list is filled through its own calls or
 * read from a small dataset, changed, and then inspected or written out. Many checks address
 * entries by index, so what a change does to the order of a list matters as much as what it does
 * to the entries. Refused calls are mixed in between to show that they leave the earlier state in
 * place.
 */
#include <gtest/gtest.h>

#include "pstate/graphics/activation_layer.h"
#include "pstate/graphics/graphic_annotation.h"
#include "pstate/graphics/graphic_layer.h"
#include "pstate/graphics/presentation_overlay.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/state_builder.h"

namespace zolpren {
namespace {

using namespace test::fields;
using enum ImageApplicability;

// Joins name and order of each layer in list order, so "B3D2" shows that B is stored before D
// although its order is higher.
PlainString namesAndOrders(const GraphicLayerList& layers) {
  PlainString text;
  for (const GraphicLayerItem& item : layers) {
    text += concat(item.name(), item.order());
  }
  return text;
}

TEST(GraphicLayers, AreOrderedStably) {
  GraphicLayerList layers;
  // A and C share order 3. A stable sort keeps A first, and numbering from 1 turns -1, 2, 3, 3
  // into 1, 2, 3, 4.
  for (const auto& [name, order] : {std::pair{"A", 3}, {"B", -1}, {"C", 3}, {"D", 2}}) {
    ASSERT_GOOD(layers.addLayer(name, order));
  }
  EXPECT_EQ(layers.addLayer("A", 9), DcmCondIllegalCall);
  EXPECT_EQ(layers.addLayer("", 9), DcmCondIllegalCall);
  // Names are compared with regard to case, so "a" is a new layer beside "A".
  ASSERT_GOOD(layers.appendLayer("a"));
  EXPECT_EQ(namesAndOrders(layers), "B1D2A3C4a5");
  // Swaps just the order numbers of B and A; their places in the list stay the same until the next
  // sort.
  ASSERT_GOOD(layers.exchangeLayers(0, 2));
  EXPECT_EQ(namesAndOrders(layers), "B3D2A1C4a5");
  // The front has the highest order: D moves to 5 and the layers behind it close up.
  ASSERT_GOOD(layers.moveToFront(1));
  EXPECT_EQ(namesAndOrders(layers), "A1B2C3a4D5");
  ASSERT_GOOD(layers.moveToBack(2));
  // Removes A, which had order 2 after C went to the back. The others are not renumbered, which
  // leaves a gap between C1 and B3.
  ASSERT_GOOD(layers.removeLayer(1));
  EXPECT_EQ(layers.moveToBack(4), DcmCondIllegalCall);
  EXPECT_EQ(layers.exchangeLayers(0, 4), DcmCondIllegalCall);
  EXPECT_EQ(namesAndOrders(layers), "C1B3a4D5");
}

TEST(GraphicLayers, RecommendedValuesStandInForEachOther) {
  GraphicLayerItem item;
  uint16_t gray = 1;
  EXPECT_EQ(item.recommendedGray(gray), DcmCondIllegalCall);

  // The results fit the weights 0.299, 0.587 and 0.114 with the fraction cut off: 255 * 0.299 is
  // 76.2, and 2.99 + 11.74 + 3.42 is 18.15. For white the sum falls just short of 65535, hence
  // 65534.
  const std::array<uint16_t, 4> cases[] = {
      {255, 0, 0, 76}, {10, 20, 30, 18}, {65535, 65535, 65535, 65534}};
  for (const auto& [red, green, blue, expected] : cases) {
    item.assignRecommendedRGB(red, green, blue);
    ASSERT_GOOD(item.recommendedGray(gray));
    EXPECT_EQ(gray, expected);
  }

  // An explicit gray wins over one computed from the colour, and the colour is kept beside it, as
  // the 65535 shows. Once the colour is removed, the gray serves for all three channels.
  item.assignRecommendedGray(40);
  ASSERT_GOOD(item.recommendedGray(gray));
  EXPECT_EQ(gray, 40);
  std::array<uint16_t, 3> rgb{};
  ASSERT_GOOD(item.recommendedRGB(rgb[0], rgb[1], rgb[2]));
  EXPECT_EQ(rgb[2], 65535);
  item.removeRecommendedDisplayValue(true, false);
  ASSERT_GOOD(item.recommendedRGB(rgb[0], rgb[1], rgb[2]));
  EXPECT_EQ(rgb, (std::array<uint16_t, 3>{40, 40, 40}));
}

TEST(GraphicAnnotations, AnObjectShowsOnlyInTheScopeThatItWasAddedFor) {
  GraphicAnnotationList list;
  // The frame matters just for thisFrame; with a wider scope it is ignored.
  const auto add = [&](uint32_t frame, ImageApplicability scope) {
    return list.addTextObject("L", kImageClass, kImageA, frame, scope);
  };
  const TextObjectItem* everywhere = add(2, allImages);
  const TextObjectItem* onImage = add(2, thisImage);
  const TextObjectItem* onFrame = add(2, thisFrame);
  const TextObjectItem* alsoOnImage = add(3, thisImage);
  // Four objects but three annotations: the two added for the whole of image A share one, even
  // though they were given different frames.
  EXPECT_EQ(list.size(), 3U);
  EXPECT_EQ(list.countTextObjects("L", kImageB, 2), 1U);
  // Frame 3 of image A sees the object for all images and the two for the image, but not the one
  // for frame 2.
  EXPECT_EQ(list.countTextObjects("L", kImageA, 3), 3U);
  EXPECT_EQ(list.countGraphicObjects("L", kImageA, 3), 0U);

  size_t index = 0;
  // Objects are numbered through the annotations in the order of the list, so alsoOnImage comes
  // before onFrame although it was added later.
  for (const TextObjectItem* expected : {everywhere, onImage, alsoOnImage, onFrame}) {
    EXPECT_EQ(list.textObjectAt("L", kImageA, 2, index++), expected);
  }
  EXPECT_EQ(list.textObjectAt("L", kImageA, 2, index), nullptr);

  // An empty layer name is refused before the object is taken out, so the next call still finds it
  // at index 3.
  EXPECT_EQ(list.moveTextObject("L", kImageClass, kImageA, 2, 3, allImages, ""),
            DcmCondIllegalCall);
  ASSERT_GOOD(list.moveTextObject("L", kImageClass, kImageA, 2, 3, allImages, "M"));
  // The pointer is the same as before, so the object was moved and not copied.
  EXPECT_EQ(list.textObjectAt("M", kImageB, 1, 0), onFrame);
  EXPECT_EQ(list.removeTextObject("L", kImageA, 2, 3), DcmCondIllegalCall);

  // The name comes from an item that this very call removes. Just the annotation on layer M is
  // left.
  list.removeLayer(list.itemAt(0)->layer());
  EXPECT_EQ(list.size(), 1U);
}

TEST(GraphicAnnotations, GraphicObjectsMoveAndGoLikeTexts) {
  GraphicAnnotationList list;
  ASSERT_GOOD(
      list.readFromItem(datasetOf({sequence(tag::GraphicAnnotationSequence, {annotation()})})));
  ASSERT_GOOD(list.moveGraphicObject("NOTES", kImageClass, kImageA, 1, 0, thisImage, "M"));
  EXPECT_EQ(list.countTextObjects("NOTES", kImageA, 1), 1U);
  // The move limited the object to image A, so image B has nothing to remove.
  EXPECT_EQ(list.removeGraphicObject("M", kImageB, 1, 0), DcmCondIllegalCall);
  EXPECT_GOOD(list.removeGraphicObject("M", kImageA, 1, 0));
}

TEST(GraphicObjects, HoldAtMost65535Points) {
  GraphicObjectItem object;
  ASSERT_GOOD(object.readFromItem(datasetOf(graphicObject())));
  // Enough floats for 65536 points, so the first refusal is due to the number of points and not to
  // a lack of data.
  const std::vector<float> many(2 * 65536);
  EXPECT_EQ(object.assignData(65536, many, AnnotationUnits::display), DcmCondIllegalCall);
  // Two points need four values, and three are given.
  EXPECT_EQ(object.assignData(2, std::span(many).first(3), AnnotationUnits::display),
            DcmCondIllegalCall);

  float x = 0;
  float y = 0;
  // The refused calls must have left the two original points in place.
  ASSERT_GOOD(object.pointAt(1, x, y));
  EXPECT_EQ(std::pair(x, y), std::pair(3.F, 4.F));
  EXPECT_EQ(object.pointAt(2, x, y), DcmCondIllegalCall);

  ASSERT_GOOD(object.assignData(65535, many, AnnotationUnits::display));
  EXPECT_EQ(object.numberOfPoints(), 65535U);
  EXPECT_EQ(object.graphicUnits(), AnnotationUnits::display);
}

TEST(AnnotationObjects, WriteOnlyWhatApplies) {
  GraphicObjectItem graphic;
  DcmItem line;
  DcmItem point;
  ASSERT_GOOD(graphic.writeToItem(line));
  // A single point encloses no area, so the fill attribute is left out for it.
  ASSERT_GOOD(graphic.assignGraphicObjectType(GraphicObjectType::point));
  ASSERT_GOOD(graphic.writeToItem(point));
  // Type 1C for any graphic that may be closed, so an unset fill is written as an outline.
  EXPECT_EQ(valuesOf(line, tag::GraphicFilled), "N");
  EXPECT_EQ(valuesOf(point, tag::GraphicFilled), "(absent)");

  TextObjectItem text;
  ASSERT_GOOD(text.readFromItem(datasetOf(textObject())));
  EXPECT_EQ(text.assignText(""), DcmCondIllegalCall);
  ASSERT_GOOD(
      text.assignBoundingBox(1, 2, 3, 4, AnnotationUnits::pixels, TextJustification::center));
  // Without the box, the attributes for its corners, units and justification must vanish too; four
  // elements remain.
  text.removeBoundingBox();
  DcmItem anchored;
  ASSERT_GOOD(text.writeToItem(anchored));
  EXPECT_EQ(anchored.count(), 4U);
  EXPECT_EQ(valuesOf(anchored, tag::UnformattedTextValue), "here");
}

TEST(Activations, AnEmptyLayerActivatesNothing) {
  ActivationLayerList list;
  // The element is there but names no layer. It must not count as an activation, nor as use of a
  // layer with an empty name.
  ASSERT_GOOD(list.readFromItem(datasetOf({{tag::OverlayActivationLayer, ""}})));
  EXPECT_FALSE(list.isActivated(0x6000));
  EXPECT_FALSE(list.usesLayer(""));
  EXPECT_EQ(list.countActivations("", false), 0U);

  // An odd group, one past the last overlay group 0x601E, and two outside the overlay and curve
  // ranges.
  for (const uint16_t group : std::array<uint16_t, 4>{0x6001, 0x6020, 0x4FFE, 0x7000}) {
    EXPECT_EQ(list.assignActivation(group, "L"), DcmCondIllegalCall);
  }
  for (const uint16_t group : std::array<uint16_t, 3>{0x601E, 0x5000, 0x6000}) {
    ASSERT_GOOD(list.assignActivation(group, "L"));
  }
  EXPECT_EQ(list.size(), 3U);
  // The last argument chooses between overlays and curves. The overlays are sorted by group, not
  // by time of assignment, so index 1 is 0x601E; among the curves there is just 0x5000, and index
  // 1 gives 0.
  EXPECT_EQ(list.activationGroupAt("L", 1, false), 0x601E);
  EXPECT_EQ(list.activationGroupAt("L", 1, true), 0);
}

TEST(StateOverlays, MoveOnlyToFreeEvenGroups) {
  const DcmDataset source =
      datasetOf(with(overlay(0x6002), {{tag::OverlayRows, "1"},
                                       {tag::OverlayLabel.inGroup(0x6002), "mask"},
                                       {{tag::OverlayData.inGroup(0x6002), EVR_OB}, R"(01\02)"}}));
  PresentationOverlayList list;
  ASSERT_GOOD(list.readFromItem(source));
  ASSERT_GOOD(list.addOverlayFromImage(source, 0x6002, 0x6004));
  // The source has no plane in 0x6000, which is a different failure from a target group that
  // cannot be used.
  EXPECT_EQ(list.addOverlayFromImage(source, 0x6000, 0x6006), DcmCondTagNotFound);
  // A group already taken, an odd one, and one beyond the overlay range.
  for (const uint16_t group : std::array<uint16_t, 3>{0x6004, 0x6007, 0x6020}) {
    EXPECT_EQ(list.addOverlayFromImage(source, 0x6002, group), DcmCondIllegalCall);
    EXPECT_EQ(list.changeOverlayGroup(0, group), DcmCondIllegalCall);
  }
  // The plane keeps its index when its group changes. Index 1 is therefore still 0x6004, and
  // 0x6012 is what remains to be written.
  ASSERT_GOOD(list.changeOverlayGroup(0, 0x6012));
  ASSERT_GOOD(list.removeOverlay(1));

  DcmItem written;
  ASSERT_GOOD(list.writeToItem(written));
  EXPECT_EQ(written.count(), 8U);
  EXPECT_EQ(valuesOf(written, tag::OverlayLabel.inGroup(0x6012)), "mask");
  EXPECT_EQ(valuesOf(written, tag::OverlayData.inGroup(0x6012)), R"(01\02)");
}

TEST(StateOverlays, AShutterIsGraphicsThatCoverTheImage) {
  PresentationOverlay plane;
  ASSERT_GOOD(plane.readFromItem(datasetOf(overlay(0x6000)), 0));
  EXPECT_TRUE(plane.isSuitableAsShutter(8, 4));
  EXPECT_FALSE(plane.isSuitableAsShutter(4, 8));
  // A region of interest and a plane shifted against the image are both unsuitable, even with the
  // right size.
  for (const Field& change : Fields{{tag::OverlayType, "R"}, {tag::OverlayOrigin, R"(-10\20)"}}) {
    ASSERT_GOOD(plane.readFromItem(datasetOf(with(overlay(0x6000), {change})), 0));
    EXPECT_FALSE(plane.isSuitableAsShutter(8, 4));
  }

  int16_t left = 0;
  int16_t top = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  // The plane was last read with origin -10\20. DICOM gives the row first, so top is -10 and left
  // is 20.
  ASSERT_GOOD(plane.overlayGeometry(left, top, width, height));
  EXPECT_EQ(std::tuple(left, top, width, height), std::tuple(20, -10, 8, 4));
}

}  // namespace
}  // namespace zolpren
