#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zolpren {

/// The six integer types in which samples are held.
enum class DiRepresentation : int32_t {
  Unsigned8 = 0,
  Signed8 = 1,
  Unsigned16 = 2,
  Signed16 = 3,
  Unsigned32 = 4,
  Signed32 = 5,
};

constexpr bool isSigned(DiRepresentation representation) {
  return static_cast<int32_t>(representation) % 2 != 0;
}

/// 1, 2 or 4.
constexpr size_t bytesPerSample(DiRepresentation representation) {
  return size_t{1} << (static_cast<int32_t>(representation) / 2);
}

/// The narrowest type of that signedness which holds `bits` bits; 32 bits wide at most.
constexpr DiRepresentation representationForBits(uint32_t bits, bool signedSamples) {
  using enum DiRepresentation;
  if (bits <= 8) return signedSamples ? Signed8 : Unsigned8;
  if (bits <= 16) return signedSamples ? Signed16 : Unsigned16;
  return signedSamples ? Signed32 : Unsigned32;
}

/// Ties a sample type to its code, in both directions.
template <typename T>
struct DiRepresentationTag {
  static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(uint32_t));
  using Type = T;

  static constexpr DiRepresentation representationCode() {
    return representationForBits(8 * sizeof(T), std::is_signed_v<T>);
  }
};

/// Calls `visitor` with the tag of the type that `representation` names:
///
///     visitRepresentation(code, [&]<typename T>(DiRepresentationTag<T>) { ... });
template <typename Visitor>
decltype(auto) visitRepresentation(DiRepresentation representation, Visitor&& visitor) {
  switch (representation) {
    case DiRepresentation::Unsigned8: return visitor(DiRepresentationTag<uint8_t>{});
    case DiRepresentation::Signed8: return visitor(DiRepresentationTag<int8_t>{});
    case DiRepresentation::Unsigned16: return visitor(DiRepresentationTag<uint16_t>{});
    case DiRepresentation::Signed16: return visitor(DiRepresentationTag<int16_t>{});
    case DiRepresentation::Unsigned32: return visitor(DiRepresentationTag<uint32_t>{});
    case DiRepresentation::Signed32: break;
  }
  return visitor(DiRepresentationTag<int32_t>{});
}

/// The same for work that only moves samples: `visitor` sees the unsigned type of that width.
template <typename Visitor>
decltype(auto) visitSampleWidth(DiRepresentation representation, Visitor&& visitor) {
  switch (bytesPerSample(representation)) {
    case sizeof(uint8_t): return visitor(DiRepresentationTag<uint8_t>{});
    case sizeof(uint16_t): return visitor(DiRepresentationTag<uint16_t>{});
    default: return visitor(DiRepresentationTag<uint32_t>{});
  }
}

/// The engine's one way from a double to an integer: truncates toward zero and keeps the low 32
/// bits (two's complement). NaN and values beyond 64 bits, which files can produce, give 0.
constexpr uint32_t truncLow32(double value) {
  constexpr double kLimit = 0x1p63;
  const bool fits = value >= -kLimit && value < kLimit;
  return fits ? static_cast<uint32_t>(static_cast<int64_t>(value)) : 0;
}

/// 2^bits - 1; all 32 bits set from 32 up.
constexpr uint32_t maxValueOfBits(uint32_t bits) {
  return bits < 32 ? (uint32_t{1} << bits) - 1 : UINT32_MAX;
}

/// How many bits it takes to write `value`; 0 for 0.
constexpr uint32_t significantBits(uint32_t value) {
  return static_cast<uint32_t>(std::bit_width(value));
}

}  // namespace zolpren
