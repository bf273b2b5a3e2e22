/*
 * Converts between luminance and just-noticeable difference (JND) index by the formulas of PS3.14,
 * and calibrates displays with them. The curve's constructors let the base class take in the
 * device values; finishBuilding then derives jndRange_ from the darkest and brightest light and
 * sets valid_. Setters that change this light renew both through renewJndRange. calibrate hands
 * the stored range to DiJndDisplayTable, which spaces its targets evenly in JND index and converts
 * them to luminance before matching them to the device.
 */
#include "image/display/gsdf_curve.h"

#include <cmath>
#include <numeric>
#include <ostream>

#include "image/base/messages.h"
#include "image/display/curve_fit.h"

namespace zolpren {
namespace {

// PS3.14 7.1: log10 L(j) is a ratio of polynomials in ln j, and j(L) a polynomial in log10 L.
constexpr double kNumerator[] = {-1.3011877, 8.0242636e-2, 1.3646699e-1, -2.5468404e-2,
                                 1.3635334e-3};
constexpr double kDenominator[] = {1.0,          -2.5840191e-2, -1.0320229e-1,
                                   2.8745620e-2, -3.1978977e-3, 1.2992634e-4};
constexpr double kJndIndex[] = {71.498068,  94.593053,   41.912053,  9.8247004,   0.28175407,
                                -1.1878455, -0.18014349, 0.14710899, -0.017046845};
constexpr size_t kJndCount = 1023;

// Indices must be at least 1, as the logarithm of 0 is not finite. At index 1 the logarithm is 0
// and the constant terms remain: 10 to the power -1.3011877 / 1, about 0.05 cd/m2.
std::vector<double> buildGsdfTable(std::span<const uint16_t> indices) {
  std::vector<double> luminances;
  for (const uint16_t index : indices) {
    const double x = std::log(index);
    const double exponent = evaluatePolynomial(kNumerator, x) / evaluatePolynomial(kDenominator, x);
    luminances.push_back(std::pow(10.0, exponent));
  }
  return luminances;
}

CubicSpline prepareGsdfSpline() {
  std::vector<uint16_t> indices(kJndCount);
  std::iota(indices.begin(), indices.end(), uint16_t{1});
  return {indices, buildGsdfTable(indices)};
}

}  // namespace

DiJndDisplayTable::DiJndDisplayTable(uint32_t count, const DeviceResponse& device, JndRange range,
                                     CurveListing listing)
    : DiDisplayTableBase(count, device.maxDdl, device.ambientLight, device.illumination) {
  if (targetCount(device) == 0) return;
  if (range.minimum >= range.maximum) {
    imageError("invalid JND range for GSDF LUT creation (", range.minimum, " - ", range.maximum,
               ") !");
    return;
  }
  createLutData(device, range, listing);
}

void DiJndDisplayTable::createLutData(const DeviceResponse& device, JndRange range,
                                      CurveListing listing) {
  // The steps are made even while the values are still indices. The formula is not linear, so even
  // steps in luminance would not be even in JNDs.
  std::vector<double> targets = evenSteps(range.minimum, range.maximum, targetCount(device));
  std::ranges::transform(targets, targets.begin(), DiGsdfCurve::jndIndexToLuminance);
  matchTargets(targets, device, listing, "GSDF");
}

DiGsdfCurve::DiGsdfCurve(std::string_view fileName, DiDeviceType deviceType, int32_t order)
    : DiDisplayCurve(fileName, deviceType, order) {
  finishBuilding("file");
}

DiGsdfCurve::DiGsdfCurve(std::span<const double> values, uint16_t maxDdl, DiDeviceType deviceType,
                         int32_t order)
    : DiDisplayCurve(values, maxDdl, deviceType, order) {
  finishBuilding("values");
}

DiGsdfCurve::DiGsdfCurve(std::span<const uint16_t> ddls, std::span<const double> values,
                         uint16_t maxDdl, DiDeviceType deviceType, int32_t order)
    : DiDisplayCurve(ddls, values, maxDdl, deviceType, order) {
  finishBuilding("values");
}

DiGsdfCurve::DiGsdfCurve(double minValue, double maxValue, uint32_t count, DiDeviceType deviceType,
                         int32_t order)
    : DiDisplayCurve(minValue, maxValue, count, deviceType, order) {
  finishBuilding("values");
}

void DiGsdfCurve::finishBuilding(std::string_view source) {
  valid_ = computeJndRange();
  reportIfInvalid(source);
}

bool DiGsdfCurve::computeJndRange() {
  // An incomplete curve keeps its previous jndRange_, and the result marks it as invalid.
  if (!isComplete()) return false;
  double darkest = minValue() + ambientLight();
  double brightest = maxValue() + ambientLight();
  if (isHardcopy()) {
    // Hardcopy values are optical densities, where a larger value is darker, so the maximum gives
    // the darkest light. A negative density limit counts as not set, and the curve's own extreme
    // is used.
    darkest = convertOdToLum(maxDensity() >= 0 ? maxDensity() : maxValue());
    brightest = convertOdToLum(minDensity() >= 0 ? minDensity() : minValue());
  }
  jndRange_ = {luminanceToJndIndex(darkest), luminanceToJndIndex(brightest)};
  // Besides the -1 for no light, this refuses very dark values for which the polynomial itself is
  // negative: about -1.4 at 0.04 cd/m2. Whether the range is empty is checked by
  // DiJndDisplayTable.
  return jndRange_.minimum >= 0 && jndRange_.maximum >= 0;
}

int DiGsdfCurve::renewJndRange(int result, bool matters) {
  // The base setter has run by now, as its result is the argument, so the range follows the new
  // value. After a refusal the old range and valid_ still apply.
  if (result != kRefused && matters) {
    valid_ = computeJndRange();
  }
  return result;
}

int DiGsdfCurve::changeAmbientLight(double value) {
  return renewJndRange(DiDisplayCurve::changeAmbientLight(value), /*matters=*/true);
}

int DiGsdfCurve::changeIllumination(double value) {
  // Softcopy ranges come from the values and the ambient light, so illumination cannot move them.
  return renewJndRange(DiDisplayCurve::changeIllumination(value), isHardcopy());
}

int DiGsdfCurve::changeMinDensity(double value) {
  return renewJndRange(DiDisplayCurve::changeMinDensity(value),
                       deviceType() == DiDeviceType::Printer);
}

int DiGsdfCurve::changeMaxDensity(double value) {
  return renewJndRange(DiDisplayCurve::changeMaxDensity(value),
                       deviceType() == DiDeviceType::Printer);
}

double DiGsdfCurve::luminanceToJndIndex(double luminance) {
  // At 1 cd/m2 the logarithm is 0 and the index is the constant term, about 71.5. NaN fails the
  // test and gives -1.
  return luminance > 0 ? evaluatePolynomial(kJndIndex, std::log10(luminance)) : -1;
}

double DiGsdfCurve::jndIndexToLuminance(double index) {
  // Built on the first call and shared by later ones; it takes 1023 evaluations of the formula.
  static const CubicSpline kSpline = prepareGsdfSpline();
  return kSpline.valueAt(index);
}

std::unique_ptr<DiDisplayTableBase> DiGsdfCurve::calibrate(uint32_t count,
                                                           const DeviceResponse& device,
                                                           CurveListing listing) const {
  return std::make_unique<DiJndDisplayTable>(count, device, jndRange_, listing);
}

void DiGsdfCurve::describeCalibration(std::ostream& out) const {
  out << "# Barten JND index range : " << jndRange_.minimum << " - " << jndRange_.maximum << " ("
      << jndRange_.maximum - jndRange_.minimum << ")\n";
}

}  // namespace zolpren
