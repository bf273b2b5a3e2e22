/*
 * Converts runs of equally sized values from one byte order to the other, in place. An unknown
 * order is refused before a byte is touched, and equal orders skip the swap, so the data is
 * rewritten only when the orders differ.
 */
#include "data/base/byte_order.h"

#include <algorithm>
#include <cstring>

#include "data/base/conditions.h"

namespace zolpren {
namespace {

/// Swaps unit by unit in a form that the compiler turns into wide instructions.
template <typename Unit, typename Swap>
void swapUnits(std::span<std::byte> bytes, Swap swap) {
  const size_t count = bytes.size() / sizeof(Unit);
  for (size_t index = 0; index < count; ++index) {
    std::byte* place = bytes.data() + index * sizeof(Unit);
    Unit unit = 0;
    // Copying through a local variable lets a unit start at an odd address, where dereferencing a
    // cast pointer would be undefined.
    std::memcpy(&unit, place, sizeof(Unit));
    unit = swap(unit);
    std::memcpy(place, &unit, sizeof(Unit));
  }
}

}  // namespace

void reverseByteUnits(std::span<std::byte> bytes, size_t unitSize) {
  if (unitSize == sizeof(uint16_t)) {
    swapUnits<uint16_t>(bytes, [](uint16_t unit) { return byteSwap16(unit); });
  } else if (unitSize == sizeof(uint32_t)) {
    swapUnits<uint32_t>(bytes, [](uint32_t unit) { return __builtin_bswap32(unit); });
  } else if (unitSize > 1) {
    // Sizes 0 and 1 must stay out of this loop: a size of 0 would never shorten the span. With
    // 8-byte units, 20 bytes become two reversed units and four untouched bytes.
    for (; bytes.size() >= unitSize; bytes = bytes.subspan(unitSize)) {
      std::ranges::reverse(bytes.first(unitSize));
    }
  }
}

StatusCondition swapIfOrderDiffers(DcmByteOrder newOrder, DcmByteOrder oldOrder,
                                   std::span<std::byte> bytes, size_t unitSize) {
  if (newOrder == BO_unknown || oldOrder == BO_unknown) return DcmCondIllegalCall;
  if (newOrder != oldOrder) {
    reverseByteUnits(bytes, unitSize);
  }
  return StatusNormal;
}

}  // namespace zolpren
