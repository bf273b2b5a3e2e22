#pragma once

#include "image/display/display_curve.h"

namespace zolpren {

/// A display LUT whose equal steps are equal steps of CIE 1976 lightness, from that of the
/// device's darkest level up to L* = 100 at its brightest.
class DiLabDisplayTable : public DiDisplayTableBase {
 public:
  DiLabDisplayTable(uint32_t count, const DeviceResponse& device, CurveListing listing = {});

 private:
  void createLutData(const DeviceResponse& device, CurveListing listing);
};

/// Calibration by CIELAB lightness.
class DiCielabCurve : public DiDisplayCurve {
 public:
  /// See `DiDisplayCurve` for the four sources. An error message reports an invalid result.
  explicit DiCielabCurve(std::string_view fileName, DiDeviceType deviceType = DiDeviceType::Monitor,
                         int32_t order = kOrderOfFile);
  DiCielabCurve(std::span<const double> values, uint16_t maxDdl, DiDeviceType deviceType,
                int32_t order = 0);
  DiCielabCurve(std::span<const uint16_t> ddls, std::span<const double> values, uint16_t maxDdl,
                DiDeviceType deviceType, int32_t order = 0);
  DiCielabCurve(double minValue, double maxValue, uint32_t count, DiDeviceType deviceType,
                int32_t order = 0);

 private:
  Names names() const override { return {"CIELAB", "CIELAB"}; }
  std::unique_ptr<DiDisplayTableBase> calibrate(uint32_t count, const DeviceResponse& device,
                                                CurveListing listing) const override;
};

}  // namespace zolpren
