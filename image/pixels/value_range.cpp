#include "image/pixels/value_range.h"

#include <algorithm>
#include <cmath>

namespace zolpren {

SampleRange scanRange(const SampleBuffer& samples, size_t start, size_t count) {
  if (count == 0) {
    return {};
  }
  return visitRepresentation(samples.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    const std::span<const T> values = samples.view<T>().subspan(start, count);
    // Unlike std::minmax_element, this loop is vectorised.
    T minimum = values.front();
    T maximum = values.front();
    for (const T value : values) {
      minimum = std::min(minimum, value);
      maximum = std::max(maximum, value);
    }
    return SampleRange{minimum, maximum};
  });
}

uint32_t ImageRangeUtil::bitsForRange(double a, double b) {
  const auto [low, high] = std::minmax(a, b);
  if (low >= 0) {
    return significantBits(truncLow32(high));
  }
  return significantBits(truncLow32(std::max(std::abs(low), std::abs(high)))) + 1;
}

DiRepresentation ImageRangeUtil::representationForRange(double a, double b) {
  using enum DiRepresentation;
  const auto [low, high] = std::minmax(a, b);
  if (low >= 0) {
    if (high <= UINT8_MAX) {
      return Unsigned8;
    }
    return high <= UINT16_MAX ? Unsigned16 : Unsigned32;
  }
  if (low >= INT8_MIN && high <= INT8_MAX) {
    return Signed8;
  }
  return low >= INT16_MIN && high <= INT16_MAX ? Signed16 : Signed32;
}

}  // namespace zolpren
