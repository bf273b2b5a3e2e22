/*
 * Times work with a monotonic clock, prints the quotient of two such times, and ends the process
 * when a step fails. A ratio above its limit is only printed as MISSED and leaves the exit status
 * alone, while a failed step exits at once with a failure status.
 */
#include "bench/harness/ratio.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>

#include "support/console/console.h"

namespace zolpren::bench {

double bestSeconds(int repeats, const std::function<void()>& work) {
  using Clock = std::chrono::steady_clock;
  // Infinity is the start of the minimum, so it is also the result when `repeats` is 0 or less.
  double best = std::numeric_limits<double>::infinity();
  for (int run = 0; run < repeats; ++run) {
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

void reportRatio(std::string_view name, double measured, double baseline, double limit) {
  const double ratio = measured / baseline;
  printOutputLine(formatText("%-52s %6.2f x  limit %4.1f  %-6s (%.4g against %.4g)",
                             PlainString(name).c_str(), ratio, limit,
                             ratio <= limit ? "ok" : "MISSED", measured, baseline));
}

void require(bool succeeded, std::string_view step) {
  if (succeeded) return;
  printErrorLine("benchmark step failed: ", step);
  std::exit(EXIT_FAILURE);
}

}  // namespace zolpren::bench
