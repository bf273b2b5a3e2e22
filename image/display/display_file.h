#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zolpren {

/// The measured characteristic curve of a device, as a DISPLAY file gives it.
struct DisplayMeasurements {
  uint16_t maxDdl = 0;
  double ambientLight = 0;
  double illumination = 0;
  int32_t order = 0;
  /// Pairs in the order of the file. No DDL exceeds `maxDdl`, but one may come twice.
  std::vector<uint16_t> ddls;
  std::vector<double> values;
};

/// Reads a DISPLAY file (see docs/display-calibration.md), with a message for each of its flaws.
/// None when it cannot be used.
std::optional<DisplayMeasurements> readDisplayFile(std::string_view fileName);

}  // namespace zolpren
