#pragma once

#include <cstdint>
#include <optional>

namespace zolpren {

/// One reading of the system clock, in the local zone.
struct LocalTime {
  uint32_t year;
  uint32_t month;
  uint32_t day;
  uint32_t hour;
  uint32_t minute;
  /// With milliseconds.
  double second;
  /// Hours east of UTC.
  double zone;
};

std::optional<LocalTime> readLocalTime();

/// Whole seconds since 1970.
int64_t currentEpochSeconds();

/// Suspends the calling thread; signals do not cut the time short.
void sleepForSeconds(uint32_t seconds);

}  // namespace zolpren
