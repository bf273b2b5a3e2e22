/*
 * Writes a curve as a text file, using the table calculation itself to produce the rows.
 * `saveCurveTable` gathers the header in memory, then has `calibrate` build a temporary table that
 * appends its rows to the same stream. The target file is touched after that has succeeded, so a
 * failed calibration leaves it alone.
 */
#include <locale>
#include <sstream>

#include "image/display/display_curve.h"
#include "support/platform/file_replacement.h"

namespace zolpren {
namespace {

std::string_view describeType(DiDeviceType type) {
  switch (type) {
    case DiDeviceType::Printer: return "Printer (hardcopy)";
    case DiDeviceType::Scanner: return "Scanner (hardcopy)";
    case DiDeviceType::Camera: return "Camera (softcopy)";
    default: return "Monitor (softcopy)";
  }
}

/// Writes " (Dmin = 0.2, Dmax = n/s)", or nothing when neither limit is set.
void describeLimits(std::ostream& out, char quantity, double lower, double upper) {
  const auto describe = [&](std::string_view end, double limit) {
    out << quantity << end << " = ";
    if (limit >= 0) {
      out << limit;
    } else {
      out << "n/s";
    }
  };
  // With one limit set both are written, the other as "n/s".
  if (lower >= 0 || upper >= 0) {
    out << " (";
    describe("min", lower);
    out << ", ";
    describe("max", upper);
    out << ')';
  }
}

}  // namespace

bool DiDisplayCurve::saveCurveTable(std::string_view fileName, bool writeAll) const {
  if (fileName.empty()) return false;
  std::ostringstream out;
  // Keeps the decimal point and plain digits whatever the global locale is.
  out.imbue(std::locale::classic());
  const DeviceResponse device = deviceResponse();
  out << "# Display function       : " << names().title << '\n';
  describeDevice(out, device);
  describeCalibration(out);
  describeColumns(out, writeAll);

  const auto levels = static_cast<uint32_t>(values_.size());
  // The table gets one entry per DDL, since `matchTargets` lists rows only when both counts agree.
  // This must follow the header, because the rows go to the end of the stream and switch it to
  // fixed notation.
  if (!calibrate(levels, device, {&out, writeAll})->isValid()) return false;
  FileReplacement target{PlainString(fileName)};
  // Each step runs only if the one before succeeded, so a partial write is not committed.
  return target.file().isOpen() && target.file().write(bytesOf(out.view())) && target.commit();
}

void DiDisplayCurve::describeDevice(std::ostream& out, const DeviceResponse& device) const {
  out << "# Type of output device  : " << describeType(deviceType_) << '\n';
  out << "# Device driving levels  : " << values_.size() << '\n';
  if (isHardcopy()) {
    out << "# Illumination  [cd/m^2] : " << illumination() << '\n';
  }
  out << "# Ambient light [cd/m^2] : " << ambientLight() << '\n';
  // The range leaves out ambient light, but the limits in brackets include it, so the two differ
  // by that amount.
  out << "# Luminance w/o [cd/m^2] : " << device.minLuminance << " - " << device.maxLuminance;
  describeLimits(out, 'L', device.lowerLimit, device.upperLimit);
  out << '\n';
  if (isHardcopy()) {
    out << "# Optical density   [OD] : " << minValue_ << " - " << maxValue_;
    describeLimits(out, 'D', minDensity(), maxDensity());
    out << '\n';
  }
}

void DiDisplayCurve::describeColumns(std::ostream& out, bool writeAll) const {
  out << "# Interpolation method   : ";
  if (order_ > 0) {
    out << "Curve fitting algorithm with order " << order_ << "\n\n";
  } else {
    out << "Cubic spline interpolation\n\n";
  }
  const std::string_view target = names().column;
  if (writeAll) {
    // For cameras and scanners the last column holds the target that an entry points to, not a
    // luminance of the device, hence the other heading.
    const std::string_view result = isInputDevice() ? "PSC'" : "PSC";
    out << "# NB: values for CC, " << target << " and " << result << " are specified in cd/m^2\n\n";
    out << "DDL\tCC\t" << target << '\t' << result << '\n';
  } else {
    out << "# NB: values for CC and " << target << " are specified in cd/m^2\n\n";
    out << "DDL\t" << target << '\n';
  }
}

}  // namespace zolpren
