#pragma once

#include <cstdint>
#include <string_view>

#include "data/tree/element.h"

namespace zolpren {

/// What the coordinates of an annotation count: image pixels, or fractions of the displayed area.
enum class AnnotationUnits : int32_t { pixels = 0, display = 1 };

constexpr std::string_view termOf(AnnotationUnits units) {
  return units == AnnotationUnits::display ? "DISPLAY" : "PIXEL";
}

/// `pixels` also for a missing or unknown term.
inline AnnotationUnits annotationUnitsOf(const DcmElement& element) {
  using enum AnnotationUnits;
  return element.valueString() == termOf(display) ? display : pixels;
}

}  // namespace zolpren
