#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

namespace zolpren {

/// The moment at which a wait ends. It is on the monotonic clock, so setting the time of day
/// neither shortens nor lengthens the wait.
class Deadline {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Deadline(int32_t seconds, Clock::time_point start = Clock::now())
      : end_(start + std::chrono::seconds(seconds)) {}

  /// Rounded up: zero during the first second after the deadline, negative from then on.
  int32_t secondsLeft() const { return left<std::chrono::seconds>(); }
  int32_t millisecondsLeft() const { return left<std::chrono::milliseconds>(); }

 private:
  template <class Unit>
  int32_t left() const {
    using Limits = std::numeric_limits<int32_t>;
    const int64_t count = std::chrono::ceil<Unit>(end_ - Clock::now()).count();
    return static_cast<int32_t>(std::clamp<int64_t>(count, Limits::min(), Limits::max()));
  }

  Clock::time_point end_;
};

}  // namespace zolpren
