#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "image/base/vocabulary.h"
#include "image/display/display_table.h"

namespace zolpren {

/// Monitors and cameras are described by luminances, which rise with the DDL; printers and
/// scanners by optical densities, which fall. Any other number acts as `Monitor`.
enum class DiDeviceType : int32_t { Monitor = 0, Camera = 1, Printer = 2, Scanner = 3 };

/// A display function: a device's characteristic curve, completed to one value for each digital
/// driving level (DDL), and a calibration that turns it into display LUTs.
///
/// Light is in cd/m^2 and densities are plain optical densities. A constructor that fails leaves
/// the curve invalid. Tables are built on demand, so even reading is for one thread at a time.
class DiDisplayCurve {
 public:
  /// As an `order`: keep the file's. Above 0 a polynomial of that order is fitted to the
  /// measurements; otherwise a cubic spline is laid through them.
  static constexpr int32_t kOrderOfFile = -1;

  DiDisplayCurve(const DiDisplayCurve&) = delete;
  DiDisplayCurve& operator=(const DiDisplayCurve&) = delete;
  virtual ~DiDisplayCurve() = default;

  bool isValid() const { return valid_; }
  DiDeviceType deviceType() const { return deviceType_; }
  uint16_t maxDdlValue() const { return maxDdl_; }
  double ambientLight() const { return conditions_.ambientLight; }
  double illumination() const { return conditions_.illumination; }

  /// Dmin and Dmax, the densities that a hardcopy is limited to; negative when not set.
  double minDensity() const { return conditions_.minDensity; }
  double maxDensity() const { return conditions_.maxDensity; }

  /// The table for input of 2 to 16 bits, with `count` entries (0 for 2^bits); null for other
  /// arguments and for an invalid curve. The table itself may be invalid. It belongs to the curve
  /// and lasts until this depth is asked for with another count or after a changed setting.
  const DiDisplayTableBase* tableForDepth(int bits, uint32_t count = 0);

  /// Drops the table of a depth, or all of them for 0. `kNothingToDo` when the depth had none.
  int deleteDisplayTables(int bits);

  /// The luminance or density at a DDL; -1 when there is none.
  double valueForDdl(uint16_t ddl) const;

  /// The DDL whose luminance or density is nearest.
  uint16_t ddlForValue(double value) const;

  /// `kRefused` for a value below 0.
  virtual int changeAmbientLight(double value);
  virtual int changeIllumination(double value);

  /// A negative value unsets the density, which is answered with 2.
  virtual int changeMinDensity(double value);
  virtual int changeMaxDensity(double value);

  /// False, with a warning, when both densities are set and leave no range between them.
  bool checkDensityRange() const;

  /// La + L0 x 10^-D (PS3.14 7.2); -1 when an argument is negative.
  static double convertOdToLum(double density, double ambientLight, double illumination);

  /// The same under the curve's own light.
  double convertOdToLum(double density, bool useAmbientLight = true) const;

  /// The same for many densities, negative ones included.
  std::vector<double> convertOdToLum(std::span<const double> densities,
                                     bool useAmbientLight = true) const;

  /// The darkest and the brightest that a hardcopy may show; -1 when that density is not set.
  double luminanceAtMaxDensity() const { return convertOdToLum(maxDensity()); }
  double luminanceAtMinDensity() const { return convertOdToLum(minDensity()); }

  /// Writes a text file that lists the target luminance of each DDL and, with `writeAll`, the
  /// luminance before and after calibration. False when it cannot be computed or written.
  bool saveCurveTable(std::string_view fileName, bool writeAll = true) const;

  /// A new table of `count` entries, which may be invalid; null above 65536.
  std::unique_ptr<DiDisplayTableBase> buildDisplayTable(uint32_t count) const;

 protected:
  /// From a DISPLAY file.
  DiDisplayCurve(std::string_view fileName, DiDeviceType deviceType, int32_t order);

  /// From one value for each DDL from 0 to `maxDdl`, taken as it is.
  DiDisplayCurve(std::span<const double> values, uint16_t maxDdl, DiDeviceType deviceType,
                 int32_t order);

  /// From up to 65536 measurements in any order; of two for one DDL the later counts.
  DiDisplayCurve(std::span<const uint16_t> ddls, std::span<const double> values, uint16_t maxDdl,
                 DiDeviceType deviceType, int32_t order);

  /// A straight line over 2 to 65536 DDLs.
  DiDisplayCurve(double minValue, double maxValue, uint32_t count, DiDeviceType deviceType,
                 int32_t order);

  /// What the curve data file calls a calibration, in its title and in its columns.
  struct Names {
    std::string_view title;
    std::string_view column;
  };

  virtual Names names() const = 0;
  virtual std::unique_ptr<DiDisplayTableBase> calibrate(uint32_t count,
                                                        const DeviceResponse& device,
                                                        CurveListing listing) const = 0;

  /// Adds the calibration's own lines to the header of the curve data file.
  virtual void describeCalibration(std::ostream& /*out*/) const {}

  bool isHardcopy() const {
    return deviceType_ == DiDeviceType::Printer || deviceType_ == DiDeviceType::Scanner;
  }

  /// Whether there is a value for every DDL. Nothing can make a curve valid that lacks them.
  bool isComplete() const { return !values_.empty(); }

  /// The extremes of the measurements, which interpolated values may pass.
  double minValue() const { return minValue_; }
  double maxValue() const { return maxValue_; }

  /// Says so when the curve could not be built from its `source`: "file" or "values".
  void reportIfInvalid(std::string_view source) const;

  bool valid_ = false;

 private:
  static constexpr int kMinDepth = 2;
  static constexpr int kMaxDepth = 16;

  struct ViewingConditions {
    double ambientLight = 0;
    double illumination = 0;
    double minDensity = -1;
    double maxDensity = -1;

    bool operator==(const ViewingConditions&) const = default;
  };

  struct CachedTable {
    std::unique_ptr<DiDisplayTableBase> table;
    ViewingConditions builtFor;
  };

  /// Measurements with strictly rising DDLs.
  struct Knots {
    std::vector<uint16_t> ddls;
    std::vector<double> values;
  };

  void completeFrom(std::span<const uint16_t> ddls, std::span<const double> values);
  Knots sortAndCheck(std::span<const uint16_t> ddls, std::span<const double> values) const;
  void computeMinMax(std::span<const double> values);
  bool interpolateValues(const Knots& knots);

  bool isInputDevice() const {
    return deviceType_ == DiDeviceType::Camera || deviceType_ == DiDeviceType::Scanner;
  }

  DeviceResponse deviceResponse() const;
  void describeDevice(std::ostream& out, const DeviceResponse& device) const;
  void describeColumns(std::ostream& out, bool writeAll) const;

  DiDeviceType deviceType_;
  uint16_t maxDdl_ = 0;
  int32_t order_;
  ViewingConditions conditions_;
  /// Indexed by DDL.
  std::vector<double> values_;
  double minValue_ = 0;
  double maxValue_ = 0;
  std::array<CachedTable, kMaxDepth - kMinDepth + 1> cache_;
};

}  // namespace zolpren
