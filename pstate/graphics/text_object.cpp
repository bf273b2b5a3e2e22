/*
 * Reads, checks, writes and edits a text that may have an anchor point, a bounding box or both.
 * Whether a part is there follows from its point element alone, and this decides what gets
 * written. After reading, each attribute is first checked by itself, and then the combinations are
 * checked. The setters for the two parts clear the old part before they fill in the new one.
 */
#include "pstate/graphics/text_object.h"

#include <array>

#include "pstate/common/attribute_checker.h"

namespace zolpren {
namespace {

// In the order of the enumerators, so that CENTER at index 2 belongs to `center`.
constexpr std::string_view kJustificationTerms[] = {"LEFT", "RIGHT", "CENTER"};
constexpr TermTable<TextJustification> kJustifications(kJustificationTerms);

void checkPoint(AttributeChecker& check, const DcmElement& point, std::string_view name) {
  // An empty point passes here, because whether it may be missing depends on the other part and is
  // decided later in `readFromItem`.
  check.expect(point.valueMultiplicity() != 1, name, " VM == 1");
  check.limit(point, name, 2);
}

StatusCondition setPoint(DcmElement& point, double x, double y) {
  return point.setArrayF32(std::array{static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

StatusCondition TextObjectItem::readFromItem(const DcmItem& item) {
  // The prefix stops before "with", because one of the messages below goes on with "without".
  AttributeChecker check(log(), "presentation state contains a text object SQ item ");
  check.include(readAttributes(item, boundingBoxAnnotationUnits_, anchorPointAnnotationUnits_,
                               unformattedTextValue_, boundingBoxTLHC_, boundingBoxBRHC_,
                               boundingBoxTextHorizontalJustification_, anchorPoint_,
                               anchorPointVisibility_));

  check.require(unformattedTextValue_, "with unformattedTextValue");
  check.limit(boundingBoxAnnotationUnits_, "with boundingBoxAnnotationUnits");
  check.limit(anchorPointAnnotationUnits_, "with anchorPointAnnotationUnits");
  check.limit(anchorPointVisibility_, "with anchorPointVisibility");
  checkPoint(check, boundingBoxTLHC_, "with boundingBoxTLHC");
  checkPoint(check, boundingBoxBRHC_, "with boundingBoxBRHC");
  check.limit(boundingBoxTextHorizontalJustification_,
              "with boundingBoxTextHorizontalJustification");
  checkPoint(check, anchorPoint_, "with anchorPoint");

  // Either corner is enough to call for the units and the justification.
  if (!boundingBoxTLHC_.isEmpty() || !boundingBoxBRHC_.isEmpty()) {
    check.requireValue(boundingBoxAnnotationUnits_,
                       "with bounding box but boundingBoxAnnotationUnits");
    check.requireValue(boundingBoxTextHorizontalJustification_,
                       "with bounding box but boundingBoxTextHorizontalJustification");
  }
  if (hasAnchorPoint()) {
    check.requireValue(anchorPointAnnotationUnits_,
                       "with anchor point but anchorPointAnnotationUnits");
    check.requireValue(anchorPointVisibility_, "with anchor point but anchorPointVisibility");
  } else {
    // With no anchor point the text needs a box to be placed at all, so each missing corner is
    // reported: two complaints when there is no box either.
    for (const DcmElement* corner : {&boundingBoxTLHC_, &boundingBoxBRHC_}) {
      check.expect(!corner->isEmpty(), "without bounding box and anchor point");
    }
  }
  return check.result();
}

StatusCondition TextObjectItem::writeToItem(DcmItem& item) const {
  RETURN_IF_BAD(insertCopy(item, unformattedTextValue_));
  // Units and visibility go out only together with their point, so leftovers of a part that is not
  // there do not reach the dataset.
  if (hasAnchorPoint()) {
    RETURN_IF_BAD(
        insertCopies(item, anchorPoint_, anchorPointAnnotationUnits_, anchorPointVisibility_));
  }
  // This also holds back a justification that `removeBoundingBox` has kept.
  if (!hasBoundingBox()) return StatusNormal;
  return insertCopies(item, boundingBoxTLHC_, boundingBoxBRHC_, boundingBoxAnnotationUnits_,
                      boundingBoxTextHorizontalJustification_);
}

StatusCondition TextObjectItem::assignText(std::string_view newText) {
  // Refused before the element is touched, so the old text stays.
  if (newText.empty()) return DcmCondIllegalCall;
  return unformattedTextValue_.setValueText(newText);
}

float TextObjectItem::coordinate(const DcmElement& point, uint32_t axis) {
  // A point with a single value gives 0 on both axes, not its x alone.
  return hasValues(point, 2) ? f32OrZero(point, axis) : 0;
}

StatusCondition TextObjectItem::assignAnchorPoint(double x, double y, AnnotationUnits units,
                                                  bool visible) {
  // Cleared first, so that old units or an old visibility cannot stay beside the new point when a
  // later step fails.
  removeAnchorPoint();
  RETURN_IF_BAD(setPoint(anchorPoint_, x, y));
  RETURN_IF_BAD(anchorPointVisibility_.setValueText(yesOrNo(visible)));
  return anchorPointAnnotationUnits_.setValueText(termOf(units));
}

void TextObjectItem::removeAnchorPoint() {
  makeAllEmpty(anchorPoint_, anchorPointVisibility_, anchorPointAnnotationUnits_);
}

TextJustification TextObjectItem::justification() const {
  return kJustifications.valueOf(boundingBoxTextHorizontalJustification_)
      .value_or(TextJustification::left);
}

StatusCondition TextObjectItem::assignBoundingBox(double topLeftX, double topLeftY,
                                                  double bottomRightX, double bottomRightY,
                                                  AnnotationUnits units,
                                                  TextJustification newJustification) {
  removeBoundingBox();
  RETURN_IF_BAD(setPoint(boundingBoxTLHC_, topLeftX, topLeftY));
  RETURN_IF_BAD(setPoint(boundingBoxBRHC_, bottomRightX, bottomRightY));
  RETURN_IF_BAD(boundingBoxAnnotationUnits_.setValueText(termOf(units)));

  const std::string_view term = kJustifications.termOf(newJustification);
  // A justification without a term leaves the earlier one in force, since `removeBoundingBox` does
  // not empty it: a box that was CENTER stays CENTER.
  if (term.empty()) return StatusNormal;
  return boundingBoxTextHorizontalJustification_.setValueText(term);
}

void TextObjectItem::removeBoundingBox() {
  // The justification is missing from this call on purpose, because `assignBoundingBox` builds on
  // its being kept.
  makeAllEmpty(boundingBoxAnnotationUnits_, boundingBoxTLHC_, boundingBoxBRHC_);
}

}  // namespace zolpren
