/*
 * Fills display tables by matching target luminances with those a device gives. `matchTargets`
 * adds ambient light to the device's luminances, maps in the direction the device needs, adopts
 * the entries and then lists them if a stream is given. Both mappings walk the two lists side by
 * side instead of searching anew for each entry, which relies on targets and luminances that rise.
 */
#include "image/display/display_table.h"

#include <iomanip>
#include <ostream>
#include <utility>

#include "image/base/messages.h"
#include "image/display/curve_fit.h"

namespace zolpren {
namespace {

/// Moves `cursor` up to the first of `levels` that reaches `wanted`, but not beyond `last`, and
/// returns that index or the one before it, whichever is nearer.
size_t advanceToNearest(std::span<const double> levels, size_t& cursor, size_t last,
                        double wanted) {
  // Levels already passed are not looked at again, so the wanted values must not fall from call to
  // call.
  while (cursor < last && levels[cursor] < wanted) {
    ++cursor;
  }
  return nearerOfTwo(levels, cursor, wanted);
}

/// For each target, the DDL that shows it best within the usable range.
void mapForward(std::span<const double> targets, std::span<const double> shown,
                const DeviceResponse& device, std::span<uint16_t> entries) {
  size_t cursor = 0;
  size_t last = shown.size() - 1;
  // The search starts at the first level that reaches Lmin and ends at the last one not above
  // Lmax. For levels 1, 2, 4, 8 and limits 1.5 and 5 these are indices 1 and 2. Both loops stop
  // where the ends meet, so one level remains even if no level fits.
  while (device.lowerLimit >= 0 && cursor < last && shown[cursor] < device.lowerLimit) {
    ++cursor;
  }
  while (device.upperLimit >= 0 && last > cursor && shown[last] > device.upperLimit) {
    --last;
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    cursor = advanceToNearest(shown, cursor, last, targets[k]);
    entries[k] = static_cast<uint16_t>(cursor);
  }
}

/// For each level that the device delivers, the target that its light comes nearest to.
void mapInverse(std::span<const double> targets, std::span<const double> shown,
                std::span<uint16_t> entries) {
  const size_t last = shown.size() - 1;
  size_t cursor = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    // Spreads the device's levels evenly over the entries: with 256 levels and 4096 entries, entry
    // 2048 takes level 127 and entry 4095 level 255. It needs at least two entries, or the divisor
    // is 0.
    const double light = shown[k * last / (entries.size() - 1)];
    entries[k] = static_cast<uint16_t>(advanceToNearest(targets, cursor, last, light));
  }
}

}  // namespace

DiDisplayTableBase::DiDisplayTableBase(uint32_t count, uint16_t maxDdl, double ambientLight,
                                       double illumination)
    : DiTableBase(count, static_cast<uint16_t>(significantBits(maxDdl))),
      ambientLight_(ambientLight > 0 ? ambientLight : 0),
      illumination_(illumination > 0 ? illumination : 0) {}

size_t DiDisplayTableBase::targetCount(const DeviceResponse& device) const {
  if (count() < 2 || device.luminances.size() < 2) return 0;
  // An inverse table points into the targets, so it needs one for each device level; a forward
  // table needs one for each entry. With 4096 entries and 256 levels, a camera gets 256 targets
  // and a monitor 4096.
  return device.inverse ? device.luminances.size() : count();
}

void DiDisplayTableBase::matchTargets(std::span<const double> targets, const DeviceResponse& device,
                                      CurveListing listing, std::string_view calibration) {
  SampleBuffer table(DiRepresentation::Unsigned16, count());
  if (!table) return;
  // The device's luminances come without ambient light, but its limits include it. It is added to
  // a copy, so that these and the targets are compared on the same footing.
  std::vector<double> shown = device.luminances;
  for (double& luminance : shown) {
    luminance += ambientLight_;
  }
  if (device.inverse) {
    mapInverse(targets, shown, table.view<uint16_t>());
  } else {
    mapForward(targets, shown, device, table.view<uint16_t>());
  }
  // Must come before the listing, as `listRows` reads the adopted entries.
  adoptEntries(std::move(table));

  if (listing.stream == nullptr) return;
  // A row uses its DDL as an index into the entries and the luminances alike, so the counts must
  // agree. If not, only the listing is dropped; the table keeps its entries.
  if (count() != shown.size()) {
    imageWarning("can't write curve data, wrong DISPLAY file or ", calibration, " LUT !");
    return;
  }
  listRows(targets, shown, device.inverse, listing);
}

void DiDisplayTableBase::listRows(std::span<const double> targets, std::span<const double> shown,
                                  bool inverse, CurveListing listing) const {
  constexpr int kDecimals = 6;
  std::ostream& out = *listing.stream;
  out << std::fixed << std::setprecision(kDecimals);
  for (size_t ddl = 0; ddl < shown.size(); ++ddl) {
    out << ddl << '\t';
    if (listing.writeAll) {
      // Inverse entries are indices into the targets, forward ones into the device's levels.
      const double result = (inverse ? targets : shown)[entries()[ddl]];
      out << shown[ddl] << '\t' << targets[ddl] << '\t' << result << '\n';
    } else {
      out << targets[ddl] << '\n';
    }
  }
}

}  // namespace zolpren
