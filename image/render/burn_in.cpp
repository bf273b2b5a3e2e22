/*
 * Paints overlay bitplanes over a frame that already holds output values. For each overlay layer
 * of the request that has planes, burnInOverlays goes through those planes, and burnInPlane turns
 * the plane's mode into a rule that computes a new value for each selected pixel. Planes are drawn
 * straight into the same span, so a later plane reads and replaces what an earlier one left. The
 * frame must therefore be fully rendered first.
 */
#include "image/render/burn_in.h"

#include <limits>

#include "image/base/messages.h"
#include "image/display/display_curve.h"
#include "image/overlay/overlay_set.h"
#include "image/overlay/reader.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

// The display table wins if there is a valid one; otherwise the P-value is scaled linearly to the
// output depth. With 8 bits, 65535 gives 255 and 32768 gives 127. The product needs 64 bits,
// because at a depth of 32 it exceeds 32.
uint32_t shutterLevel(uint16_t pValue, const DiRenderRequest& request) {
  constexpr int kPValueBits = 16;
  DiDisplayCurve* curve = request.displayCurve;
  if (curve != nullptr && curve->isValid()) {
    const DiTableBase* table = curve->tableForDepth(kPValueBits);
    if (table != nullptr && table->isValid()) return table->clampedEntry(pValue);
  }
  return static_cast<uint32_t>(uint64_t{pValue} * maxValueOfBits(request.bits) / UINT16_MAX);
}

template <typename Out>
void burnInPlane(std::span<Out> frame, const DiOverlayBitplane& plane, const DiOverlayLayer& layer,
                 const DiRenderRequest& request) {
  // Darkness is measured against the output type, whatever the depth.
  constexpr int kHalfWidth = std::numeric_limits<Out>::digits / 2;
  // 15 for bytes and 255 for 16-bit words: the largest value that fits in the lower half of the
  // type's bits.
  constexpr Out kDarkLimit = (Out{1} << kHalfWidth) - 1;

  DiOverlayReader reader(plane);
  if (!plane.isVisible() || !reader.selectFrame(layer.frame)) return;
  const DiOverlayArea covered = layer.planes->coveredArea(plane, request.size);

  // Replaces the values under the bits that equal `when`.
  const auto draw = [&](bool when, auto newValue) {
    // An empty area leaves before the corner is computed, so no pointer is formed from its
    // position.
    if (covered.size.area() == 0) return;
    Out* corner = frame.data() + covered.top * request.size.columns + covered.left;
    // The covered area counts from the corner of the frame, while the reader takes positions
    // shifted by the origin of the overlay set.
    const DiOverlayArea area{covered.left + layer.planes->left(), covered.top + layer.planes->top(),
                             covered.size};
    reader.forEachBit(area, request.size.columns, [=](size_t index, bool bit) {
      if (bit == when) {
        corner[index] = static_cast<Out>(newValue(corner[index]));
      }
    });
  };

  const uint32_t white = maxValueOfBits(request.bits);
  const uint32_t fore = truncLow32(plane.foreground() * white);
  const uint32_t threshold = truncLow32(plane.threshold() * white);
  switch (plane.mode()) {
    case DiOverlayMode::Graphic: return draw(/*when=*/true, [=](Out) { return fore; });
    case DiOverlayMode::ThresholdFill:
      return draw(/*when=*/true, [=](Out value) { return value > threshold ? 1 : fore; });
    case DiOverlayMode::ContrastMark:
      return draw(/*when=*/true, [=](Out value) { return value <= kDarkLimit ? white : 0; });
    case DiOverlayMode::InvertedGraphic: return draw(/*when=*/false, [=](Out) { return fore; });
    case DiOverlayMode::RegionOfInterest:
      // Shifting by half the type's width darkens what lies outside the region: a byte of 200
      // becomes 12.
      return draw(/*when=*/false, [](Out value) { return value >> kHalfWidth; });
    case DiOverlayMode::BitmapShutter:
      return draw(/*when=*/true,
                  [level = shutterLevel(plane.shutterValue(), request)](Out) { return level; });
    default: imageWarning("unhandled overlay mode (", toUnderlying(plane.mode()), ") !");
  }
}

}  // namespace

template <typename Out>
void burnInOverlays(std::span<Out> frame, const DiRenderRequest& request) {
  for (const DiOverlayLayer& layer : request.overlays) {
    if (layer.planes != nullptr) {
      layer.planes->forEachPlane(
          [&](const DiOverlayBitplane& plane) { burnInPlane(frame, plane, layer, request); });
    }
  }
}

// The template body is visible in this source file alone, so other sources link against these
// three instances. A new output type needs its own line here.
template void burnInOverlays(std::span<uint8_t>, const DiRenderRequest&);
template void burnInOverlays(std::span<uint16_t>, const DiRenderRequest&);
template void burnInOverlays(std::span<uint32_t>, const DiRenderRequest&);

}  // namespace zolpren
