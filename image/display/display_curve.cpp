/*
 * Turns measurements of a device into a value for each DDL and hands out the lookup tables built
 * from them. Scattered measurements pass through `completeFrom`, which sorts them, notes their
 * extremes and interpolates; complete lists and straight lines fill `values_` directly. A table
 * request goes from `tableForDepth` through `buildDisplayTable` and `deviceResponse` to the
 * derived class's `calibrate`. The setters touch just `conditions_`; a cached table is compared
 * with them when it is next asked for, so a change costs nothing until then.
 */
#include "image/display/display_curve.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "image/base/messages.h"
#include "image/display/curve_fit.h"
#include "image/display/display_file.h"

namespace zolpren {
namespace {

// Each unit of density cuts the light to a tenth: density 2 under 2000 cd/m^2 lets 20 through.
double transmittedLight(double density, double illumination) {
  return illumination * std::pow(10.0, -density);
}

// NaN needs its own test because it passes `value < 0`. Once stored, it would differ even from
// itself, so `tableForDepth` would rebuild its table on each call.
int changeLight(double& light, double value) {
  if (std::isnan(value) || value < 0) return kRefused;
  light = value;
  return kDone;
}

int changeDensity(double& density, double value) {
  constexpr int kUnset = 2;
  // A negative value is stored as it is, since the sign alone marks a density as unset.
  density = value;
  return value >= 0 ? kDone : kUnset;
}

}  // namespace

DiDisplayCurve::DiDisplayCurve(std::string_view fileName, DiDeviceType deviceType, int32_t order)
    : deviceType_(deviceType), order_(order) {
  const std::optional<DisplayMeasurements> file = readDisplayFile(fileName);
  if (!file) return;
  maxDdl_ = file->maxDdl;
  // An order of 0 overrides the file too and asks for the spline. `maxDdl_` and `order_` must be
  // set before `completeFrom`, which sizes its slots by the one and picks its method by the other.
  order_ = order >= 0 ? order : file->order;
  conditions_.ambientLight = file->ambientLight;
  conditions_.illumination = file->illumination;
  completeFrom(file->ddls, file->values);
}

DiDisplayCurve::DiDisplayCurve(std::span<const double> values, uint16_t maxDdl,
                               DiDeviceType deviceType, int32_t order)
    : deviceType_(deviceType), maxDdl_(maxDdl), order_(order) {
  // The index serves as the DDL, so a `maxDdl` of 255 needs exactly 256 values. Any other number
  // leaves the curve invalid.
  if (values.size() == size_t{maxDdl} + 1) {
    values_.assign(values.begin(), values.end());
    computeMinMax(values);
    valid_ = true;
  }
}

DiDisplayCurve::DiDisplayCurve(std::span<const uint16_t> ddls, std::span<const double> values,
                               uint16_t maxDdl, DiDeviceType deviceType, int32_t order)
    : deviceType_(deviceType), maxDdl_(maxDdl), order_(order) {
  if (ddls.size() == values.size() && ddls.size() <= DiTableBase::kMaxCount) {
    completeFrom(ddls, values);
  }
}

DiDisplayCurve::DiDisplayCurve(double minValue, double maxValue, uint32_t count,
                               DiDeviceType deviceType, int32_t order)
    : deviceType_(deviceType), order_(order), minValue_(minValue), maxValue_(maxValue) {
  // Two values are the least that make a line, and the upper bound keeps `count - 1` within 16
  // bits. NaN at either end fails the comparison and leaves the curve invalid.
  valid_ = count >= 2 && count <= DiTableBase::kMaxCount && minValue < maxValue;
  if (valid_) {
    maxDdl_ = static_cast<uint16_t>(count - 1);
    // Densities fall as the DDL rises, so a hardcopy line starts at its maximum.
    values_ =
        isHardcopy() ? evenSteps(maxValue, minValue, count) : evenSteps(minValue, maxValue, count);
  }
}

void DiDisplayCurve::completeFrom(std::span<const uint16_t> ddls, std::span<const double> values) {
  const Knots knots = sortAndCheck(ddls, values);
  // Without a DDL in range there are no knots, and the minimum of an empty list is undefined. The
  // extremes come from the knots, before interpolation can overshoot them.
  if (!knots.values.empty()) {
    computeMinMax(knots.values);
    valid_ = interpolateValues(knots);
  }
}

DiDisplayCurve::Knots DiDisplayCurve::sortAndCheck(std::span<const uint16_t> ddls,
                                                   std::span<const double> values) const {
  // One slot per DDL sorts the measurements and settles duplicates at once: (5, 1.0), (0, 0.2),
  // (5, 1.5) become the knots 0 with 0.2 and 5 with 1.5.
  std::vector<std::optional<double>> valueAt(size_t{maxDdl_} + 1);
  for (size_t i = 0; i < ddls.size(); ++i) {
    if (ddls[i] <= maxDdl_) {
      // Negative values become 0, and so does NaN, which fails the comparison.
      valueAt[ddls[i]] = values[i] > 0 ? values[i] : 0;
    }
  }
  Knots knots;
  for (size_t ddl = 0; ddl < valueAt.size(); ++ddl) {
    if (const std::optional<double> value = valueAt[ddl]) {
      knots.ddls.push_back(static_cast<uint16_t>(ddl));
      knots.values.push_back(*value);
    }
  }
  // Equal neighbours pass. A wrong order brings just a warning, and the knots are used all the
  // same.
  if (isHardcopy() && !std::ranges::is_sorted(knots.values, std::greater())) {
    imageWarning("OD values (ordered by DDLs) don't descend monotonously !");
  }
  if (!isHardcopy() && !std::ranges::is_sorted(knots.values)) {
    imageWarning("luminance values (ordered by DDLs) don't ascend monotonously !");
  }
  return knots;
}

void DiDisplayCurve::computeMinMax(std::span<const double> values) {
  minValue_ = std::ranges::min(values);
  maxValue_ = std::ranges::max(values);
}

bool DiDisplayCurve::interpolateValues(const Knots& knots) {
  // Knots have distinct DDLs up to `maxDdl_`, so more than `maxDdl_` of them means that none is
  // missing. They are then taken unchanged, even if a polynomial order is set.
  if (knots.values.size() > maxDdl_) {
    values_ = knots.values;
  } else if (order_ > 0) {
    const auto polynomial = fitPolynomial(knots.ddls, knots.values, static_cast<size_t>(order_));
    // Without a polynomial the loop does not run, `values_` stays empty and the curve ends up
    // invalid. The counter is wider than `maxDdl_` because a 16-bit one would wrap at 65535 and
    // never stop.
    for (uint32_t ddl = 0; polynomial && ddl <= maxDdl_; ++ddl) {
      values_.push_back(evaluatePolynomial(*polynomial, ddl));
    }
  } else if (knots.values.size() >= 2) {
    const CubicSpline spline(knots.ddls, knots.values);
    for (uint32_t ddl = 0; ddl <= maxDdl_; ++ddl) {
      values_.push_back(spline.valueAt(ddl));
    }
  }
  return isComplete();
}

void DiDisplayCurve::reportIfInvalid(std::string_view source) const {
  if (!valid_) {
    imageError("invalid DISPLAY ", source, " ... ignoring !");
  }
}

const DiDisplayTableBase* DiDisplayCurve::tableForDepth(int bits, uint32_t count) {
  // The depth is checked before it serves as an index below: 2 bits use slot 0, 16 bits slot 14.
  if (!valid_ || bits < kMinDepth || bits > kMaxDepth || count == 1) return nullptr;
  const uint32_t entryCount = count != 0 ? count : uint32_t{1} << bits;
  CachedTable& cached = cache_[static_cast<size_t>(bits - kMinDepth)];
  // Each depth holds one table, so asking for another count replaces it and ends the life of the
  // pointer returned before. Changed light or density limits do the same.
  if (!cached.table || cached.table->count() != entryCount || cached.builtFor != conditions_) {
    cached = {buildDisplayTable(entryCount), conditions_};
  }
  return cached.table.get();
}

int DiDisplayCurve::deleteDisplayTables(int bits) {
  if (bits == 0) {
    // Dropping everything counts as done even when no table was there.
    cache_ = {};
    return kDone;
  }
  if (bits < kMinDepth || bits > kMaxDepth) return kRefused;
  auto& table = cache_[static_cast<size_t>(bits - kMinDepth)].table;
  const int result = table ? kDone : kNothingToDo;
  table.reset();
  return result;
}

std::unique_ptr<DiDisplayTableBase> DiDisplayCurve::buildDisplayTable(uint32_t count) const {
  // The empty listing has no stream, so the table is built without writing its curve.
  return count <= DiTableBase::kMaxCount ? calibrate(count, deviceResponse(), {}) : nullptr;
}

// Describes the device in light, whatever the curve is stored in. Monitors and cameras pass their
// values through and keep the default of no limits, so Dmin and Dmax do not affect them.
DeviceResponse DiDisplayCurve::deviceResponse() const {
  DeviceResponse device{.maxDdl = maxDdl_,
                        .luminances = values_,
                        .minLuminance = minValue_,
                        .maxLuminance = maxValue_,
                        .ambientLight = ambientLight(),
                        .illumination = illumination(),
                        .inverse = isInputDevice()};
  if (isHardcopy()) {
    // Called for its warning alone; the limits are passed on either way.
    checkDensityRange();
    device.luminances = convertOdToLum(values_, /*useAmbientLight=*/false);
    // The highest density gives the least light. Under 2000 cd/m^2, densities from 0.2 to 3 give
    // luminances from about 1262 down to 2.
    device.minLuminance = transmittedLight(maxValue_, illumination());
    device.maxLuminance = transmittedLight(minValue_, illumination());
    // Unlike the luminances above, the limits include ambient light. An unset density converts to
    // -1, which means no limit.
    device.lowerLimit = luminanceAtMaxDensity();
    device.upperLimit = luminanceAtMinDensity();
  }
  return device;
}

double DiDisplayCurve::valueForDdl(uint16_t ddl) const {
  return ddl < values_.size() ? values_[ddl] : -1;
}

uint16_t DiDisplayCurve::ddlForValue(double value) const {
  size_t ddl = 0;
  // Stops at the first DDL that reaches the value, or at the last one. With luminances 1, 2, 4 and
  // a wanted 2.4 it stops at DDL 2, and `nearerOfTwo` goes back to DDL 1.
  while (ddl + 1 < values_.size() && (isHardcopy() ? values_[ddl] > value : values_[ddl] < value)) {
    ++ddl;
  }
  return static_cast<uint16_t>(nearerOfTwo(values_, ddl, value));
}

int DiDisplayCurve::changeAmbientLight(double value) {
  return changeLight(conditions_.ambientLight, value);
}

int DiDisplayCurve::changeIllumination(double value) {
  return changeLight(conditions_.illumination, value);
}

int DiDisplayCurve::changeMinDensity(double value) {
  return changeDensity(conditions_.minDensity, value);
}

int DiDisplayCurve::changeMaxDensity(double value) {
  return changeDensity(conditions_.maxDensity, value);
}

bool DiDisplayCurve::checkDensityRange() const {
  // An unset Dmin is negative and thus below any Dmax that is set, so one test covers both.
  if (maxDensity() >= 0 && minDensity() >= maxDensity()) {
    imageWarning("invalid optical density range (Dmin = ", minDensity(), ", Dmax = ", maxDensity(),
                 ") !");
    return false;
  }
  return true;
}

double DiDisplayCurve::convertOdToLum(double density, double ambientLight, double illumination) {
  // Written as what must hold, so that NaN gives -1 as well.
  const bool isPhysical = density >= 0 && ambientLight >= 0 && illumination >= 0;
  return isPhysical ? ambientLight + transmittedLight(density, illumination) : -1;
}

double DiDisplayCurve::convertOdToLum(double density, bool useAmbientLight) const {
  return convertOdToLum(density, useAmbientLight ? ambientLight() : 0, illumination());
}

// Skips the sign check of the single conversion, because an interpolated curve may dip below 0 and
// still needs a luminance at each DDL. A density of -1 gives ten times the illumination here, not
// -1.
std::vector<double> DiDisplayCurve::convertOdToLum(std::span<const double> densities,
                                                   bool useAmbientLight) const {
  const double ambient = useAmbientLight ? ambientLight() : 0;
  std::vector<double> luminances(densities.size());
  std::ranges::transform(densities, luminances.begin(), [&](double density) {
    return ambient + transmittedLight(density, illumination());
  });
  return luminances;
}

}  // namespace zolpren
