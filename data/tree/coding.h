#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "data/base/byte_order.h"
#include "data/stream/read_stream.h"
#include "data/stream/write_stream.h"
#include "data/tree/node.h"

// The small steps that the readers and writers of the tree share.

namespace zolpren {

/// A tag and what may be a VR: enough to tell the uncompressed syntaxes apart.
inline constexpr uint32_t kSyntaxProbeSize = 6;

/// The number at the front of `bytes`.
template <std::unsigned_integral T>
T decodeNumber(std::span<const std::byte> bytes, DcmByteOrder order) {
  std::array<std::byte, sizeof(T)> unit;
  std::memcpy(unit.data(), bytes.data(), sizeof(T));
  if (order != localByteOrder) {
    std::ranges::reverse(unit);
  }
  return std::bit_cast<T>(unit);
}

inline DcmTagId decodeTag(std::span<const std::byte> bytes, DcmByteOrder order) {
  return {decodeNumber<uint16_t>(bytes, order), decodeNumber<uint16_t>(bytes.subspan(2), order)};
}

/// Collects the fields of one header, so that they reach the stream in one call.
class DcmHeaderBytes {
 public:
  explicit DcmHeaderBytes(DcmXferSyntax xfer) : order_(DcmTransferSyntaxInfo(xfer).byteOrder()) {}

  template <std::unsigned_integral T>
  void addNumber(T number) {
    auto unit = std::bit_cast<std::array<std::byte, sizeof(T)>>(number);
    if (order_ != localByteOrder) {
      std::ranges::reverse(unit);
    }
    std::memcpy(bytes_.data() + size_, unit.data(), sizeof(T));
    size_ += sizeof(T);
  }

  void addTag(DcmTagId id);

  /// The two letters, and the two reserved bytes of a VR with the 32-bit length field.
  void addVR(DcmVRInfo vr);

  /// `DcmCondIllegalCall` for a syntax without a byte order. The stream must have room.
  StatusCondition writeTo(DcmWriteStream& stream) const;

 private:
  std::array<std::byte, kLongHeaderSize> bytes_{};
  size_t size_ = 0;
  DcmByteOrder order_;
};

/// Why `stream` delivers nothing: its error, `whenAtEnd`, or `DcmCondStreamSuspended`.
StatusCondition whyStalled(const DcmReadStream& stream, StatusCondition whenAtEnd);

/// Reads exactly `out.size()` bytes, or none and says why as `whyStalled` does.
StatusCondition readAllOrNothing(DcmReadStream& stream, std::span<std::byte> out,
                                 StatusCondition whenAtEnd = DcmCondStreamSuspended);

/// The next bytes, without consuming them; zeros where there are fewer.
template <size_t Count>
std::array<std::byte, Count> peekBytes(DcmReadStream& stream) {
  std::array<std::byte, Count> bytes{};
  stream.setMark();
  stream.readBytes(bytes);
  stream.rewindToMark();
  return bytes;
}

/// The length field that `container` is written with; `DcmCondIllegalCall` if 32 bits cannot hold
/// it.
StatusCondition containerLength(const DcmNode& container, DcmXferSyntax xfer,
                                DcmEncodingType encoding, uint32_t& length);

/// Writes the item or sequence delimiter `id`, or suspends.
StatusCondition writeDelimiter(DcmWriteStream& stream, DcmTagId id, DcmXferSyntax xfer);

constexpr bool isOddLength(uint32_t length) {
  return length % 2 != 0 && length != kUndefinedLength;
}

/// A measured size as a length field; undefined when it does not fit.
constexpr uint32_t lengthFieldOf(uint64_t size) {
  return static_cast<uint32_t>(std::min<uint64_t>(size, kUndefinedLength));
}

}  // namespace zolpren
