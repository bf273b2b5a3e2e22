/*
 * Keeps the displayed area of an image as DICOM elements and converts between their value order
 * and the x and y of callers. Reading fills the elements first and then checks them against each
 * other, because the size mode decides which other values are needed. Spacing and aspect ratio
 * exclude each other in the setters, which empty one before they store the other. The corners are
 * stored for one rotation and flip that is not recorded here, so whoever changes the
 * transformation must pass the old one too.
 */
#include "pstate/refs/displayed_area.h"

#include <array>
#include <cmath>
#include <limits>

#include "pstate/common/attribute_checker.h"
#include "support/text/characters.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

// The terms follow the values of `PresentationSizeMode`, so the two must be changed together.
constexpr std::string_view kSizeModeTerms[] = {"SCALE TO FIT", "TRUE SIZE", "MAGNIFY"};
constexpr TermTable<PresentationSizeMode> kSizeModes(kSizeModeTerms);

// A corner has its column first, a spacing or an aspect ratio its vertical value.
constexpr uint32_t kColumn = 0;
constexpr uint32_t kRow = 1;
constexpr uint32_t kVertical = 0;
constexpr uint32_t kHorizontal = 1;

/// The vertical size under which a ratio is stored.
constexpr int32_t kAspectRatioScale = 10000;

// Tells which coordinates the top left and bottom right corners exchange.
struct CornerSwaps {
  bool columns;
  bool rows;
};

/// By rotation code. A flip after the rotation reverses what runs across the display.
constexpr CornerSwaps kPlainSwaps[] = {{false, false}, {false, true}, {true, true}, {true, false}};
// Each entry differs from the plain one in a single coordinate: the column for `none` and `by180`,
// the row for `by90` and `by270`, where a quarter turn has laid the image's rows across the
// display.
constexpr CornerSwaps kFlippedSwaps[] = {
    {true, false}, {false, false}, {false, true}, {true, true}};

/// Drops the minus signs of the first two values, and keeps their digits as they are.
PlainString withoutMinusSigns(std::string_view values) {
  // For example, "-0.5\-0.25" becomes "0.5\0.25". Once the last value has been taken `rest` is
  // empty, which ends the loop and leaves out the separator.
  PlainString result;
  std::optional<std::string_view> rest = values;
  for (uint32_t position = 0; position < 2 && rest; ++position) {
    std::string_view value = *takeNextMultiValue(rest);
    // Blanks before a value are dropped only together with a minus sign; a value without one is
    // copied as it stands.
    if (trimLeft(value).starts_with('-')) value = trimLeft(value).substr(1);
    result += concat(value, rest ? "\\" : "");
  }
  // What follows the second value is appended unchanged, so "-1\-2\-3" gives "1\2\-3".
  return result.append(rest.value_or(""));
}

// A pointer to the getter lets the same checks serve spacings, read as doubles, and aspect ratios,
// read as integers.
template <typename Number>
using ValueGetter = StatusCondition (DcmElement::*)(Number&, uint32_t) const;

// Both positions must be readable; otherwise the getter's own condition is the result.
template <typename Number>
StatusCondition checkNonZeroPair(const DcmElement& element, ValueGetter<Number> getValue) {
  for (const uint32_t position : {kVertical, kHorizontal}) {
    Number value = 0;
    RETURN_IF_BAD((element.*getValue)(value, position));
    // The lowest integer has no positive counterpart.
    if (value == 0 || value == std::numeric_limits<Number>::lowest()) return DcmCondIllegalCall;
  }
  return StatusNormal;
}

// The text is stored first, so that the element itself parses it for the check. The signs are then
// removed from the text instead of writing the numbers back, which keeps the precision given. A
// failure at any step empties the element, so no half-checked pair remains.
template <typename Number>
StatusCondition setPositivePair(DcmElement& element, std::string_view text,
                                ValueGetter<Number> getValue) {
  StatusCondition result = element.setValueText(text);
  if (result.good()) result = checkNonZeroPair(element, getValue);
  if (result.good()) result = element.setValueText(withoutMinusSigns(element.text()));
  if (result.bad()) makeAllEmpty(element);
  return result;
}

// The parameters are doubles, so integer pairs are not divided as integers: 3 over 4 is 0.75, not
// 0.
double ratioOrOne(double horizontal, double vertical) {
  return vertical == 0 ? 1.0 : horizontal / vertical;
}

}  // namespace

AttributeTable<DisplayedAreaSelection> DisplayedAreaSelection::attributes() {
  using Self = DisplayedAreaSelection;
  // Reading and writing both go through these rows, so a new attribute needs a row here to take
  // part in either.
  static constexpr Attribute<Self> kRows[] = {
      always<&Self::displayedAreaTopLeftHandCorner_>,
      always<&Self::displayedAreaBottomRightHandCorner_>,
      always<&Self::presentationSizeMode_>,
      ifSet<&Self::presentationPixelSpacing_>,
      ifSet<&Self::presentationPixelAspectRatio_>,
      ifSet<&Self::presentationPixelMagnificationRatio_>,
  };
  return AttributeTable<Self>(kRows);
}

// All attributes are read before any is judged, and a failed check does not stop the later ones.
// The elements keep what was read even when the result is bad.
StatusCondition DisplayedAreaSelection::readFromItem(const DcmItem& item) {
  AttributeChecker check(log(),
                         "presentation state contains a display area selection SQ item with ");
  check.include(attributes().read(*this, item));
  check.include(readReferences(item));

  check.require(displayedAreaTopLeftHandCorner_, "displayedAreaTopLeftHandCorner", 2);
  check.require(displayedAreaBottomRightHandCorner_, "displayedAreaBottomRightHandCorner", 2);
  if (check.require(presentationSizeMode_, "presentationSizeMode")) {
    // An unknown term leaves `mode` empty. An empty optional differs from every mode, so the two
    // expectations that follow hold and only the unknown term is faulted.
    const auto mode = kSizeModes.valueOf(presentationSizeMode_);
    check.expect(mode.has_value(),
                 "unknown presentation size mode: ", presentationSizeMode_.valueString());
    check.expect(mode != PresentationSizeMode::trueSize || hasPresentationPixelSpacing(),
                 "mode 'TRUE SIZE' but presentationPixelSpacing VM != 2");
    check.expect(
        mode != PresentationSizeMode::magnify || hasValues(presentationPixelMagnificationRatio_, 1),
        "mode 'MAGNIFY' but presentationPixelMagnificationRatio VM != 1");
  }
  check.allow(presentationPixelSpacing_, "presentationPixelSpacing", 2);
  check.allow(presentationPixelAspectRatio_, "presentationPixelAspectRatio", 2);
  check.allow(presentationPixelMagnificationRatio_, "presentationPixelMagnificationRatio");
  // Any spacing is enough here, as its number of values has just been checked. Spacing and ratio
  // together also pass, and the ratio is then computed from the spacing.
  check.expect(!presentationPixelSpacing_.isEmpty() || hasValues(presentationPixelAspectRatio_, 2),
               "both presentationPixelSpacing and presentationPixelAspectRatio missing/incorrect");
  return check.result();
}

StatusCondition DisplayedAreaSelection::writeToItem(DcmItem& item) {
  // This changes the object itself, which is why the method is not const. The ratio that the
  // getter reports stays 1.
  if (presentationPixelSpacing_.isEmpty() && presentationPixelAspectRatio_.isEmpty()) {
    RETURN_IF_BAD(presentationPixelAspectRatio_.setValueText("1\\1"));
  }
  RETURN_IF_BAD(attributes().write(*this, item));
  return writeReferences(item);
}

void DisplayedAreaSelection::getDisplayedArea(int32_t& topLeftX, int32_t& topLeftY,
                                              int32_t& bottomRightX, int32_t& bottomRightY) const {
  topLeftX = s32OrZero(displayedAreaTopLeftHandCorner_, kColumn);
  topLeftY = s32OrZero(displayedAreaTopLeftHandCorner_, kRow);
  bottomRightX = s32OrZero(displayedAreaBottomRightHandCorner_, kColumn);
  bottomRightY = s32OrZero(displayedAreaBottomRightHandCorner_, kRow);
}

PresentationSizeMode DisplayedAreaSelection::getPresentationSizeMode() const {
  return kSizeModes.valueOf(presentationSizeMode_).value_or(PresentationSizeMode::scaleToFit);
}

// The stored order is vertical first, so "0.5\0.25" gives x = 0.25 and y = 0.5.
StatusCondition DisplayedAreaSelection::getPresentationPixelSpacing(double& x, double& y) const {
  if (!hasPresentationPixelSpacing()) return DcmCondIllegalCall;
  RETURN_IF_BAD(presentationPixelSpacing_.getValueF64(x, kHorizontal));
  return presentationPixelSpacing_.getValueF64(y, kVertical);
}

StatusCondition DisplayedAreaSelection::getPresentationPixelMagnificationRatio(
    double& ratio) const {
  if (!hasValues(presentationPixelMagnificationRatio_, 1)) return DcmCondIllegalCall;
  ratio = f32OrZero(presentationPixelMagnificationRatio_);
  return StatusNormal;
}

// The spacing wins if both are present: "0.5\0.25" gives 0.25 / 0.5 = 0.5. An unreadable vertical
// value counts as 0 and so yields 1.
double DisplayedAreaSelection::getPresentationPixelAspectRatio() const {
  if (hasPresentationPixelSpacing()) {
    return ratioOrOne(f64OrZero(presentationPixelSpacing_, kHorizontal),
                      f64OrZero(presentationPixelSpacing_, kVertical));
  }
  if (hasValues(presentationPixelAspectRatio_, 2)) {
    return ratioOrOne(s32OrZero(presentationPixelAspectRatio_, kHorizontal),
                      s32OrZero(presentationPixelAspectRatio_, kVertical));
  }
  return 1.0;
}

StatusCondition DisplayedAreaSelection::setPresentationPixelSpacing(double x, double y) {
  // The y value goes first, as the element has the vertical spacing before the horizontal one.
  return setPresentationPixelSpacingText(concat(FileAndTextUtil::ftoa(y, float_format::fixed), '\\',
                                                FileAndTextUtil::ftoa(x, float_format::fixed)));
}

StatusCondition DisplayedAreaSelection::setPresentationPixelSpacingText(std::string_view spacing) {
  // An empty text must be refused before the aspect ratio is emptied, or the call would lose it
  // for nothing.
  if (spacing.empty()) return DcmCondIllegalCall;
  makeAllEmpty(presentationPixelAspectRatio_);
  return setPositivePair(presentationPixelSpacing_, spacing, &DcmElement::getValueF64);
}

// A ratio of 1.5 is stored as 10000\15000, and decimals beyond the fourth are cut off. A ratio of
// 0.00005 is therefore cut to 0, which the check for zero then refuses.
StatusCondition DisplayedAreaSelection::setPresentationPixelAspectRatio(double ratio) {
  const double horizontal = ratio * kAspectRatioScale;
  // The range is tested before the cast, because converting a double that does not fit into an
  // integer is undefined.
  if (std::isnan(horizontal) || std::abs(horizontal) > INT32_MAX) return DcmCondIllegalCall;
  return setPresentationPixelAspectRatioText(
      concat(kAspectRatioScale, '\\', static_cast<int32_t>(horizontal)));
}

StatusCondition DisplayedAreaSelection::setPresentationPixelAspectRatioText(
    std::string_view ratio) {
  if (ratio.empty()) return DcmCondIllegalCall;
  makeAllEmpty(presentationPixelSpacing_);
  return setPositivePair(presentationPixelAspectRatio_, ratio, &DcmElement::getValueS32);
}

// Both refusals come before the first change, so a refused mode leaves the item as it was.
StatusCondition DisplayedAreaSelection::setSizeMode(PresentationSizeMode mode,
                                                    double magnification) {
  using enum PresentationSizeMode;
  if (mode == trueSize && !hasPresentationPixelSpacing()) return DcmCondIllegalCall;
  if (mode == magnify && magnification == 0) return DcmCondIllegalCall;

  const std::string_view term = kSizeModes.termOf(mode);
  if (term.empty()) return StatusNormal;
  RETURN_IF_BAD(presentationSizeMode_.setValueText(term));
  // The old magnification goes with the old mode, so that it cannot remain beside TRUE SIZE or
  // SCALE TO FIT.
  makeAllEmpty(presentationPixelMagnificationRatio_);
  if (mode != magnify) return StatusNormal;
  return presentationPixelMagnificationRatio_.setValueF32(static_cast<float>(magnification));
}

StatusCondition DisplayedAreaSelection::setDisplayedArea(PresentationSizeMode mode,
                                                         int32_t topLeftX, int32_t topLeftY,
                                                         int32_t bottomRightX, int32_t bottomRightY,
                                                         double magnification) {
  // The mode is set first because it can be refused; the corners are then still untouched.
  RETURN_IF_BAD(setSizeMode(mode, magnification));
  RETURN_IF_BAD(displayedAreaTopLeftHandCorner_.setArrayS32(std::array{topLeftX, topLeftY}));
  return displayedAreaBottomRightHandCorner_.setArrayS32(std::array{bottomRightX, bottomRightY});
}

void DisplayedAreaSelection::swapCorners(uint32_t axis) {
  // Both values are read before either is written. With corners 1\1 and 512\256, exchanging the
  // columns gives 512\1 and 1\256. A coordinate that cannot be read takes part as 0.
  const int32_t topLeft = s32OrZero(displayedAreaTopLeftHandCorner_, axis);
  const int32_t bottomRight = s32OrZero(displayedAreaBottomRightHandCorner_, axis);
  displayedAreaTopLeftHandCorner_.setValueS32(bottomRight, axis).ignore();
  displayedAreaBottomRightHandCorner_.setValueS32(topLeft, axis).ignore();
}

void DisplayedAreaSelection::swapColumns() { swapCorners(kColumn); }

void DisplayedAreaSelection::swapRows() { swapCorners(kRow); }

void DisplayedAreaSelection::applyTransform(RotationCode rotation, bool flipped) {
  // A negative code becomes a very large unsigned index, so one comparison rejects codes on both
  // sides of the range.
  const auto index = static_cast<size_t>(rotation);
  if (index >= std::size(kPlainSwaps)) return;
  // For `by90` without a flip only the rows change places: corners 1\1 and 512\256 become 1\256
  // and 512\1.
  const CornerSwaps swaps = flipped ? kFlippedSwaps[index] : kPlainSwaps[index];
  if (swaps.columns) swapColumns();
  if (swaps.rows) swapRows();
}

// Applying the old transformation again takes the corners back to the untransformed image, since
// each exchange is its own inverse. From `by90` to `by180` the rows are exchanged twice and the
// columns once. The old values must be those that the corners now stand for, or the result is
// wrong.
void DisplayedAreaSelection::changeTransform(RotationCode oldRotation, bool oldFlipped,
                                             RotationCode newRotation, bool newFlipped) {
  applyTransform(oldRotation, oldFlipped);
  applyTransform(newRotation, newFlipped);
}

void DisplayedAreaSelectionList::changeTransform(RotationCode oldRotation, bool oldFlipped,
                                                 RotationCode newRotation, bool newFlipped) {
  for (DisplayedAreaSelection& area : *this) {
    area.changeTransform(oldRotation, oldFlipped, newRotation, newFlipped);
  }
}

}  // namespace zolpren
