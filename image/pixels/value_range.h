#pragma once

#include <cstddef>
#include <cstdint>

#include "image/base/sample_buffer.h"

namespace zolpren {

/// The two ends of a set of samples, both included.
struct SampleRange {
  int64_t minimum = 0;
  int64_t maximum = 0;

  bool operator==(const SampleRange&) const = default;
};

/// The smallest and largest of `count` samples from `start` on; 0, 0 for none.
SampleRange scanRange(const SampleBuffer& samples, size_t start, size_t count);

/// The range that covers both.
inline SampleRange unionOf(SampleRange a, SampleRange b) {
  return {a.minimum < b.minimum ? a.minimum : b.minimum,
          a.maximum > b.maximum ? a.maximum : b.maximum};
}

/// What it takes to hold the values between two ends, given in either order.
struct ImageRangeUtil {
  /// The bits of the larger magnitude, and one more when the range has negative values:
  /// 0..4095 gives 12, and -128..127 gives 9.
  static uint32_t bitsForRange(double a, double b);

  /// The narrowest sample type; a 32-bit one when none is wide enough.
  static DiRepresentation representationForRange(double a, double b);
};

}  // namespace zolpren
