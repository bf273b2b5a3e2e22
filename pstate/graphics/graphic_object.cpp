/*
 * Reads, checks, writes and edits a single graphic object. Reading fills the item's elements from
 * a dataset and then gathers the findings in one checker, so a fault in one attribute does not
 * hide those after it. Two attributes are handled apart from the attribute table: the dimensions,
 * which are checked but not kept, and the fill flag, whose writing depends on the graphic type.
 * The setters for the points and for the type do not consult each other.
 */
#include "pstate/graphics/graphic_object.h"

#include "pstate/common/attribute_checker.h"
#include "pstate/common/presentation_helpers.h"

namespace zolpren {
namespace {

// The terms stand in the order of the enumerators: CIRCLE is at index 3, and `circle` is 3. A new
// type has to take the same place in both.
constexpr std::string_view kTypeTerms[] = {"POINT", "POLYLINE", "INTERPOLATED", "CIRCLE",
                                           "ELLIPSE"};
constexpr TermTable<GraphicObjectType> kTypes(kTypeTerms);

constexpr uint16_t kDimensions = 2;

}  // namespace

AttributeTable<GraphicObjectItem> GraphicObjectItem::attributes() {
  using Self = GraphicObjectItem;
  static constexpr Attribute<Self> kRows[] = {
      always<&Self::graphicAnnotationUnits_>,
      always<&Self::numberOfGraphicPoints_>,
      always<&Self::graphicData_>,
      always<&Self::graphicType_>,
  };
  return AttributeTable<Self>(kRows);
}

StatusCondition GraphicObjectItem::readFromItem(const DcmItem& item) {
  AttributeChecker check(log(), "presentation state contains a graphic object SQ item with ");
  // Local because the value is needed for the checks alone: `writeToItem` puts the constant 2
  // whatever was read.
  DcmUShortElement dimensions(tag::GraphicDimensions);
  check.include(attributes().read(*this, item));
  check.include(readAttributes(item, dimensions, graphicFilled_));

  check.require(graphicAnnotationUnits_, "graphicAnnotationUnits");
  // The value is compared only once there is exactly one, so a missing value does not draw a
  // second complaint.
  if (check.expect(hasValues(dimensions, 1), "graphicDimensions VM != 1")) {
    check.expect(u16OrZero(dimensions) == kDimensions, "graphicDimensions != 2");
  }
  check.require(numberOfGraphicPoints_, "numberOfGraphicPoints");
  if (check.requireValue(graphicData_, "graphicData")) {
    check.expect(graphicData_.valueMultiplicity() >= kDimensions, "graphicData VM < 2");
  }
  check.require(graphicType_, "graphicType");
  check.allow(graphicFilled_, "graphicFilled present but");
  return check.result();
}

StatusCondition GraphicObjectItem::writeToItem(DcmItem& item) const {
  RETURN_IF_BAD(attributes().write(*this, item));
  RETURN_IF_BAD(putUnsignedShortElement(item, tag::GraphicDimensions, kDimensions));
  // A point encloses nothing, so a fill flag that the item holds is left out. A missing or unknown
  // type counts as a polyline here, and does get the flag.
  if (graphicObjectType() == GraphicObjectType::point) return StatusNormal;
  // Required, with a value, for every closed graphic: one whose fill was never set is an outline.
  if (graphicFilled_.isEmpty()) return putStringElement(item, tag::GraphicFilled, yesOrNo(false));
  return insertCopy(item, graphicFilled_);
}

GraphicObjectType GraphicObjectItem::graphicObjectType() const {
  return kTypes.valueOf(graphicType_).value_or(GraphicObjectType::polyline);
}

StatusCondition GraphicObjectItem::pointAt(size_t index, float& x, float& y) const {
  x = 0;
  y = 0;
  // The division drops an unpaired last value: five values make two points, and index 2 is
  // refused. Dividing the count, not multiplying the index, also keeps a huge index from wrapping
  // round.
  if (index >= graphicData_.valueMultiplicity() / kDimensions) return DcmCondIllegalCall;
  const auto position = static_cast<uint32_t>(index * kDimensions);
  RETURN_IF_BAD(graphicData_.getValueF32(x, position));
  return graphicData_.getValueF32(y, position + 1);
}

StatusCondition GraphicObjectItem::assignData(size_t pointCount, std::span<const float> coordinates,
                                              AnnotationUnits units) {
  // The count is stored in 16 bits, so 65536 would become 0 there.
  if (pointCount == 0 || pointCount > UINT16_MAX) return DcmCondIllegalCall;
  if (coordinates.size() < pointCount * kDimensions) return DcmCondIllegalCall;
  // Surplus coordinates are ignored: with 3 points and 8 floats, the first 6 are stored.
  RETURN_IF_BAD(graphicData_.setArrayF32(coordinates.first(pointCount * kDimensions)));
  RETURN_IF_BAD(assignOnlyValue(numberOfGraphicPoints_, static_cast<uint16_t>(pointCount)));
  return graphicAnnotationUnits_.setValueText(termOf(units));
}

StatusCondition GraphicObjectItem::assignGraphicObjectType(GraphicObjectType type) {
  return graphicType_.setValueText(kTypes.termOf(type));
}

StatusCondition GraphicObjectItem::assignFilled(bool filled) {
  return graphicFilled_.setValueText(yesOrNo(filled));
}

}  // namespace zolpren
