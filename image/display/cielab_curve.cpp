/*
 * Builds display tables whose target luminances are evenly spaced in CIE lightness. Each
 * `DiCielabCurve` constructor passes its source to the base class and then reports an invalid
 * result. `calibrate` creates a `DiLabDisplayTable`, which checks the luminance range, computes
 * the targets and leaves it to `matchTargets` to fit them to the device.
 */
#include "image/display/cielab_curve.h"

#include <cmath>

#include "image/base/messages.h"

namespace zolpren {
namespace {

// CIE 1976: lightness is a cube root of relative luminance, but linear in the darkest part.
constexpr double kLinearBelow = 0.008856;
// Slope and limit fit together: at 0.008856 the line and the cube root both give a lightness of
// about 8, so the curve has no jump there.
constexpr double kLinearSlope = 903.3;
constexpr double kRootScale = 116;
constexpr double kRootOffset = 16;
constexpr double kWhite = 100;

double lightnessOf(double relativeLuminance) {
  return relativeLuminance > kLinearBelow
             ? kRootScale * std::pow(relativeLuminance, 1.0 / 3.0) - kRootOffset
             : kLinearSlope * relativeLuminance;
}

// Inverts `lightnessOf`. The linear estimate also picks the branch: lightness 5 gives 0.0055,
// below the limit, and is returned as it is; lightness 50 gives 0.055, so the cube of 66/116,
// about 0.184, is used.
double relativeLuminanceOf(double lightness) {
  const double linear = lightness / kLinearSlope;
  const double root = (lightness + kRootOffset) / kRootScale;
  return linear > kLinearBelow ? root * root * root : linear;
}

}  // namespace

DiLabDisplayTable::DiLabDisplayTable(uint32_t count, const DeviceResponse& device,
                                     CurveListing listing)
    : DiDisplayTableBase(count, device.maxDdl, device.ambientLight, 0) {
  // Without targets, `targets.size() - 1` in `createLutData` would wrap around.
  if (targetCount(device) == 0) return;
  // Equal limits are refused as well. A rising range that ends at 0 or below skips `createLutData`
  // without a message.
  if (device.minLuminance >= device.maxLuminance) {
    imageError("invalid value range for CIELAB LUT creation (", device.minLuminance, " - ",
               device.maxLuminance, ") !");
  } else if (device.maxLuminance > 0) {
    createLutData(device, listing);
  }
}

void DiLabDisplayTable::createLutData(const DeviceResponse& device, CurveListing listing) {
  // A limit of 0 or more replaces the whole sum, so ambient light is not added to it. A negative
  // limit means that none is set.
  const double darkest =
      device.lowerLimit >= 0 ? device.lowerLimit : device.minLuminance + ambientLight();
  const double brightest =
      device.upperLimit >= 0 ? device.upperLimit : device.maxLuminance + ambientLight();
  const double black = lightnessOf(darkest / brightest);

  std::vector<double> targets(targetCount(device));
  const auto steps = static_cast<double>(targets.size() - 1);
  for (size_t i = 0; i < targets.size(); ++i) {
    // With levels from 1 to 100 and three targets, `black` is about 9 and the lightness values are
    // 9, 54.5 and 100. Scaled back by `brightest`, the targets are about 1, 22.4 and 100.
    const double lightness = black + static_cast<double>(i) * (kWhite - black) / steps;
    targets[i] = relativeLuminanceOf(lightness) * brightest;
  }
  matchTargets(targets, device, listing, "CIELAB");
}

DiCielabCurve::DiCielabCurve(std::string_view fileName, DiDeviceType deviceType, int32_t order)
    : DiDisplayCurve(fileName, deviceType, order) {
  // Runs in this body because virtual calls such as `names` reach this class only once the base
  // constructor is done.
  reportIfInvalid("file");
}

DiCielabCurve::DiCielabCurve(std::span<const double> values, uint16_t maxDdl,
                             DiDeviceType deviceType, int32_t order)
    : DiDisplayCurve(values, maxDdl, deviceType, order) {
  reportIfInvalid("values");
}

DiCielabCurve::DiCielabCurve(std::span<const uint16_t> ddls, std::span<const double> values,
                             uint16_t maxDdl, DiDeviceType deviceType, int32_t order)
    : DiDisplayCurve(ddls, values, maxDdl, deviceType, order) {
  reportIfInvalid("values");
}

DiCielabCurve::DiCielabCurve(double minValue, double maxValue, uint32_t count,
                             DiDeviceType deviceType, int32_t order)
    : DiDisplayCurve(minValue, maxValue, count, deviceType, order) {
  reportIfInvalid("values");
}

std::unique_ptr<DiDisplayTableBase> DiCielabCurve::calibrate(uint32_t count,
                                                             const DeviceResponse& device,
                                                             CurveListing listing) const {
  return std::make_unique<DiLabDisplayTable>(count, device, listing);
}

}  // namespace zolpren
