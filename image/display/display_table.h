#pragma once

#include <iosfwd>
#include <span>
#include <string_view>
#include <vector>

#include "image/lut/table_base.h"

namespace zolpren {

/// The light that a device gives, in cd/m^2.
struct DeviceResponse {
  uint16_t maxDdl = 0;
  /// For each DDL from 0 to `maxDdl`, without ambient light; and the extremes as measured.
  std::vector<double> luminances;
  double minLuminance = 0;
  double maxLuminance = 0;
  /// Lmin and Lmax: the usable range, ambient light included. Negative for no limit.
  double lowerLimit = -1;
  double upperLimit = -1;
  double ambientLight = 0;
  double illumination = 0;
  /// Cameras and scanners turn light into levels, so their tables run the other way.
  bool inverse = false;
};

/// Where a table lists its curve while it is built, a row for each DDL.
struct CurveListing {
  std::ostream* stream = nullptr;
  /// The measured and the resulting luminance as well as the target.
  bool writeAll = false;
};

/// A display LUT: entry v is the DDL that shows input value v. Its bits are those of the highest
/// DDL. The calibrations differ only in the luminances that they aim at.
class DiDisplayTableBase : public DiTableBase {
 public:
  /// The light that the table was built for.
  double ambientLight() const { return ambientLight_; }
  double illumination() const { return illumination_; }

 protected:
  DiDisplayTableBase(uint32_t count, uint16_t maxDdl, double ambientLight, double illumination);

  /// How many target luminances to spread over the device's range; 0 when the table or the device
  /// has too few levels for a table.
  size_t targetCount(const DeviceResponse& device) const;

  /// Fills the table with the levels that come nearest to `targets`, and lists it.
  void matchTargets(std::span<const double> targets, const DeviceResponse& device,
                    CurveListing listing, std::string_view calibration);

 private:
  void listRows(std::span<const double> targets, std::span<const double> shown, bool inverse,
                CurveListing listing) const;

  double ambientLight_;
  double illumination_;
};

}  // namespace zolpren
