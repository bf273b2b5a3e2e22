/*
 * Translates between the ShutterShape text and one flag per shutter kind, and keeps the other
 * shutter attributes in agreement with them. One table gives each geometric attribute its shutter,
 * number of values, default and error text; reading, checking, filling and writing all loop over
 * it. Reading copies attributes without touching the flags, so a pass that parses ShutterShape has
 * to follow: a strict one that reports problems, or a lenient one that switches incomplete
 * shutters off. Writing goes the other way and rebuilds ShutterShape from the flags.
 */
#include "pstate/state/display_shutters.h"

#include "pstate/common/attribute_checker.h"
#include "pstate/common/presentation_helpers.h"
#include "pstate/common/repeating_groups.h"

namespace zolpren {
namespace {

using enum ShutterKind;
using Shutters = DisplayShutters;

// Both by `ShutterKind`.
constexpr std::string_view kShapeTerms[] = {"RECTANGULAR", "CIRCULAR", "POLYGONAL", "BITMAP"};
constexpr bool Shutters::*kFlags[] = {&Shutters::useShutterRectangular,
                                      &Shutters::useShutterCircular, &Shutters::useShutterPolygonal,
                                      &Shutters::useShutterBitmap};
constexpr TermTable<ShutterKind> kShapes(kShapeTerms);

/// As a number of values: any even one.
constexpr uint32_t kPairs = 0;

/// An attribute that a geometric shutter needs.
struct Geometry {
  ShutterKind kind;
  DcmIntegerStringElement Shutters::*member;
  uint32_t values;
  std::string_view defaultText;
  std::string_view problem;

  bool isValidIn(const Shutters& shutters) const {
    const DcmElement& element = shutters.*member;
    if (values != kPairs) return hasValues(element, values);
    // A vertex list passes with six values (three vertices) and fails with seven, which would
    // leave a row without its column. The emptiness test is needed because zero is even too.
    return !element.isEmpty() && element.valueMultiplicity() % 2 == 0;
  }
};

constexpr Geometry kGeometry[] = {
    {rectangular, &Shutters::shutterLeftVerticalEdge, 1, "1",
     "rectangular shutter used but shutterLeftVerticalEdge absent or VM != 1"},
    {rectangular, &Shutters::shutterRightVerticalEdge, 1, "1024",
     "rectangular shutter used but shutterRightVerticalEdge absent or VM != 1"},
    {rectangular, &Shutters::shutterUpperHorizontalEdge, 1, "1",
     "rectangular shutter used but shutterUpperHorizontalEdge absent or VM != 1"},
    {rectangular, &Shutters::shutterLowerHorizontalEdge, 1, "1024",
     "rectangular shutter used but shutterLowerHorizontalEdge absent or VM != 1"},
    {circular, &Shutters::centerOfCircularShutter, 2, R"(512\512)",
     "circular shutter used but centerOfCircularShutter absent or VM != 2"},
    {circular, &Shutters::radiusOfCircularShutter, 1, "512",
     "circular shutter used but radiusOfCircularShutter absent or VM != 1"},
    {polygonal, &Shutters::verticesOfThePolygonalShutter, kPairs,
     R"(1\1\1\1024\1024\1024\1024\1\1\1)",
     "polygonal shutter used but verticesOfThePolygonalShutter absent or VM != 2-2n"},
};

/// Sets the flags from ShutterShape, and gives every value that it does not know to `onUnknown`.
void parseShapes(Shutters& shutters, const auto& onUnknown) {
  // Starting from all off keeps a flag of an earlier parse from surviving when its term is gone. A
  // term that occurs twice just sets its flag again.
  for (const auto flag : kFlags) {
    shutters.*flag = false;
  }
  const uint32_t count =
      shutters.shutterShape.isEmpty() ? 0 : shutters.shutterShape.valueMultiplicity();
  for (uint32_t position = 0; position < count; ++position) {
    const PlainString term = shutters.shutterShape.valueString(position);
    if (const auto kind = kShapes.find(term)) {
      shutters.setUse(*kind, true);
    } else {
      onUnknown(term);
    }
  }
}

// Geometry hides the bitmap term. The loop fixes the order, whatever order was read: with the
// circular and rectangular flags set, the result is RECTANGULAR\CIRCULAR.
PlainString shapesInUse(const Shutters& shutters) {
  if (!shutters.usesGeometry()) return shutters.useShutterBitmap ? kShapes.termOf(bitmap) : "";
  PlainString shapes;
  for (const ShutterKind kind : {rectangular, circular, polygonal}) {
    if (shutters.uses(kind)) shapes += concat(shapes.empty() ? "" : "\\", kShapes.termOf(kind));
  }
  return shapes;
}

}  // namespace

bool DisplayShutters::uses(ShutterKind kind) const {
  const auto index = static_cast<size_t>(kind);
  // A negative kind becomes a huge `size_t` in the cast, so the one comparison refuses values on
  // both sides of the range.
  return index < std::size(kFlags) && this->*kFlags[index];
}

void DisplayShutters::setUse(ShutterKind kind, bool use) {
  const auto index = static_cast<size_t>(kind);
  if (index < std::size(kFlags)) this->*kFlags[index] = use;
}

StatusCondition DisplayShutters::readFromItem(const DcmItem& item) {
  StatusCondition result =
      readAttributes(item, shutterShape, shutterPresentationValue, shutterOverlayGroup);
  for (const Geometry& attribute : kGeometry) {
    result.keepFirstFailure(readAttribute(item, this->*attribute.member));
  }
  return result;
}

StatusCondition DisplayShutters::useAllShapes(const LogSettings& log) {
  AttributeChecker check(log, "", " in presentation state");
  parseShapes(*this, [&](const PlainString& term) {
    log.print("Error: unknown shutter type '", term, "'");
    check.include(DcmCondIllegalCall);
  });

  // A shutter that fails here keeps its flag, unlike in `useCompleteGeometry`, so the caller has
  // to go by the returned condition.
  for (const Geometry& attribute : kGeometry) {
    if (uses(attribute.kind)) check.expect(attribute.isValidIn(*this), attribute.problem);
  }
  if (useShutterBitmap) {
    check.expect(hasValues(shutterOverlayGroup, 1),
                 "bitmap shutter used but shutterOverlayGroup absent or VM != 1");
  }
  if (useShutterBitmap || usesGeometry()) {
    check.expect(hasValues(shutterPresentationValue, 1),
                 "shutter used but shutterPresentationValue absent or VM != 1");
  }
  check.expect(!useShutterBitmap || !usesGeometry(),
               "both bitmap and rect/circ/poly shutter specified");
  return check.result();
}

void DisplayShutters::useCompleteGeometry() {
  parseShapes(*this, [](const PlainString&) {});
  useShutterBitmap = false;
  makeAllEmpty(shutterOverlayGroup);
  // One bad attribute switches off its whole shutter: a rectangle with three edges is dropped,
  // while a complete circle beside it stays in use.
  for (const Geometry& attribute : kGeometry) {
    if (!attribute.isValidIn(*this)) setUse(attribute.kind, false);
  }
  // With no geometry left, ShutterShape keeps the text it had; `writeToItem` later rebuilds it
  // from the flags.
  if (!usesGeometry()) return;

  shutterShape.setValueText(shapesInUse(*this)).ignore();
  if (!hasValues(shutterPresentationValue, 1)) {
    assignOnlyValue(shutterPresentationValue, 0).ignore();
  }
}

StatusCondition DisplayShutters::fillDefaults() {
  if (!hasValues(shutterPresentationValue, 1)) {
    RETURN_IF_BAD(assignOnlyValue(shutterPresentationValue, 0));
  }
  if (!hasValues(shutterOverlayGroup, 1)) {
    RETURN_IF_BAD(assignOnlyValue(shutterOverlayGroup, kOverlayGroups.front()));
  }
  StatusCondition result;
  // The flags stay as they are, so a rectangle filled with 1 and 1024 here is still not written
  // unless its flag is set.
  for (const Geometry& attribute : kGeometry) {
    putDefaultIfEmpty(result, this->*attribute.member, attribute.defaultText);
  }
  return result;
}

StatusCondition DisplayShutters::writeToItem(DcmItem& item) {
  RETURN_IF_BAD(shutterShape.setValueText(shapesInUse(*this)));
  if (shutterShape.isEmpty()) return StatusNormal;

  RETURN_IF_BAD(insertCopies(item, shutterShape, shutterPresentationValue));
  // ShutterShape is not empty here, so without geometry the bitmap shutter is the one in use.
  if (!usesGeometry()) return insertCopy(item, shutterOverlayGroup);
  for (const Geometry& attribute : kGeometry) {
    if (uses(attribute.kind)) RETURN_IF_BAD(insertCopy(item, this->*attribute.member));
  }
  return StatusNormal;
}

}  // namespace zolpren
