#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "support/base/status.h"

namespace zolpren {

enum class DcmByteOrder : int32_t { BO_unknown = 0, BO_littleEndian = 1, BO_bigEndian = 2 };
using enum DcmByteOrder;

/// The byte order of this machine.
inline constexpr DcmByteOrder localByteOrder =
    std::endian::native == std::endian::little ? BO_littleEndian : BO_bigEndian;

constexpr uint16_t byteSwap16(uint16_t value) { return std::rotl(value, 8); }

/// Reverses the bytes inside each whole unit; bytes after the last whole unit stay as they are.
/// `bytes` need not be aligned.
void reverseByteUnits(std::span<std::byte> bytes, size_t unitSize);

/// Converts `bytes` from `oldOrder` to `newOrder` in place. An unknown order is
/// `DcmCondIllegalCall` and changes nothing.
StatusCondition swapIfOrderDiffers(DcmByteOrder newOrder, DcmByteOrder oldOrder,
                                   std::span<std::byte> bytes, size_t unitSize);

}  // namespace zolpren
