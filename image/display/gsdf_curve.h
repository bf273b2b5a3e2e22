#pragma once

#include "image/display/display_curve.h"

namespace zolpren {

/// The span of just-noticeable differences (JND) that a device can show.
struct JndRange {
  double minimum = 0;
  double maximum = 0;
};

/// A display LUT whose equal steps are equal numbers of just-noticeable differences.
class DiJndDisplayTable : public DiDisplayTableBase {
 public:
  DiJndDisplayTable(uint32_t count, const DeviceResponse& device, JndRange range,
                    CurveListing listing = {});

 private:
  void createLutData(const DeviceResponse& device, JndRange range, CurveListing listing);
};

/// Calibration by the Grayscale Standard Display Function (PS3.14).
///
/// The curve is valid only while the device's darkest and brightest light have a JND index. A
/// printer without illumination has none, and becomes valid when it is given some.
class DiGsdfCurve : public DiDisplayCurve {
 public:
  /// See `DiDisplayCurve` for the four sources. An error message reports an invalid result.
  explicit DiGsdfCurve(std::string_view fileName, DiDeviceType deviceType = DiDeviceType::Monitor,
                       int32_t order = kOrderOfFile);
  DiGsdfCurve(std::span<const double> values, uint16_t maxDdl, DiDeviceType deviceType,
              int32_t order = 0);
  DiGsdfCurve(std::span<const uint16_t> ddls, std::span<const double> values, uint16_t maxDdl,
              DiDeviceType deviceType, int32_t order = 0);
  DiGsdfCurve(double minValue, double maxValue, uint32_t count, DiDeviceType deviceType,
              int32_t order = 0);

  int changeAmbientLight(double value) override;
  int changeIllumination(double value) override;
  int changeMinDensity(double value) override;
  int changeMaxDensity(double value) override;

  /// j(L), neither rounded nor limited to 1 .. 1023; -1 for a luminance that is not above 0.
  static double luminanceToJndIndex(double luminance);

  /// L(j): the standard's formula at whole indices from 1 to 1023, a spline through them between.
  static double jndIndexToLuminance(double index);

 private:
  Names names() const override { return {"GSDF (DICOM Part 14)", "GSDF"}; }
  std::unique_ptr<DiDisplayTableBase> calibrate(uint32_t count, const DeviceResponse& device,
                                                CurveListing listing) const override;
  void describeCalibration(std::ostream& out) const override;

  void finishBuilding(std::string_view source);
  bool computeJndRange();
  /// Passes on the result of a setter, having renewed the range if it was accepted and `matters`.
  int renewJndRange(int result, bool matters);

  JndRange jndRange_;
};

}  // namespace zolpren
