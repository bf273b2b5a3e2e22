/*
 * Finds the smallest and largest sample in a stretch of a buffer, and picks the bit count or the
 * narrowest sample type for two given bounds, which may come in either order.
 */
#include "image/pixels/value_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zolpren {
namespace {

/// Unlike std::minmax_element, this loop is vectorised. The processor compares words faster when
/// they are signed, so unsigned ones are shifted into that range.
template <typename T>
SampleRange scan(std::span<const T> values) {
  constexpr bool kShifts = std::is_same_v<T, uint16_t>;
  constexpr int64_t kShift = kShifts ? INT16_MIN : 0;
  using Key = std::conditional_t<kShifts, int16_t, T>;
  Key minimum = std::numeric_limits<Key>::max();
  Key maximum = std::numeric_limits<Key>::min();
  for (const T value : values) {
    // For unsigned words 40000 becomes the key 7232, and taking the shift off again on return
    // restores it.
    const auto key = static_cast<Key>(value + kShift);
    minimum = std::min(minimum, key);
    maximum = std::max(maximum, key);
  }
  return {minimum - kShift, maximum - kShift};
}

}  // namespace

SampleRange scanRange(const SampleBuffer& samples, size_t start, size_t count) {
  // An empty stretch would otherwise return the inverted seeds of `scan`.
  if (count == 0) return {};
  return visitRepresentation(samples.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    return scan(samples.view<T>().subspan(start, count));
  });
}

uint32_t ImageRangeUtil::bitsForRange(double a, double b) {
  const auto [low, high] = std::minmax(a, b);
  if (low >= 0) return significantBits(truncLow32(high));
  // A range of -5 to 3 takes the bits of 5 plus one for the sign.
  return significantBits(truncLow32(std::max(std::abs(low), std::abs(high)))) + 1;
}

DiRepresentation ImageRangeUtil::representationForRange(double a, double b) {
  using enum DiRepresentation;
  const auto [low, high] = std::minmax(a, b);
  if (low >= 0) {
    if (high <= UINT8_MAX) return Unsigned8;
    return high <= UINT16_MAX ? Unsigned16 : Unsigned32;
  }
  // Both ends have to fit: -1 to 200 needs Signed16, since 200 exceeds 127.
  if (low >= INT8_MIN && high <= INT8_MAX) return Signed8;
  return low >= INT16_MIN && high <= INT16_MAX ? Signed16 : Signed32;
}

}  // namespace zolpren
