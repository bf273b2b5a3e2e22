/*
 * Reads the real-time clock, as local calendar fields or as seconds since 1970, and suspends
 * threads. The calendar fields and the milliseconds of a `LocalTime` come from a single reading,
 * so they belong to the same instant.
 */
#include "support/platform/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace zolpren {
namespace {

timespec readClock() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

}  // namespace

std::optional<LocalTime> readLocalTime() {
  const timespec now = readClock();
  std::tm local{};
  ::tzset();  // Unlike localtime, localtime_r need not notice that the zone has changed.
  if (!::localtime_r(&now.tv_sec, &local)) return std::nullopt;

  const int second = std::min(local.tm_sec, 59);  // A leap second repeats the one before it.
  // Cut off, not rounded: 999,999,999 ns gives 999 ms, so `second` reaches 59.999 at most.
  const long milliseconds = now.tv_nsec / 1'000'000;
  // `tm` counts years from 1900 and months from 0, and gives the offset in seconds: 19800 becomes
  // a zone of 5.5.
  return LocalTime{.year = static_cast<uint32_t>(local.tm_year + 1900),
                   .month = static_cast<uint32_t>(local.tm_mon + 1),
                   .day = static_cast<uint32_t>(local.tm_mday),
                   .hour = static_cast<uint32_t>(local.tm_hour),
                   .minute = static_cast<uint32_t>(local.tm_min),
                   .second = second + static_cast<double>(milliseconds) / 1000,
                   .zone = static_cast<double>(local.tm_gmtoff) / 3600};
}

int64_t currentEpochSeconds() { return readClock().tv_sec; }

void sleepForSeconds(uint32_t seconds) {
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
}

}  // namespace zolpren
