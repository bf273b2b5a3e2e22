#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "net/pdu/pdu.h"
#include "support/base/buffer.h"

namespace zolpren {

/// Takes big-endian fields from a borrowed block. Reading past the end yields zeros or nothing and
/// sets `overran`, so a run of fields needs one check.
class PduReader {
 public:
  explicit PduReader(std::span<const std::byte> bytes) : rest_(bytes) {}

  bool atEnd() const { return rest_.empty(); }
  bool overran() const { return overran_; }
  std::span<const std::byte> rest() const { return rest_; }

  std::span<const std::byte> take(size_t count) {
    if (count > rest_.size()) {
      overran_ = true;
      rest_ = {};
      return {};
    }
    const auto taken = rest_.first(count);
    rest_ = rest_.subspan(count);
    return taken;
  }

  std::string_view takeText(size_t count) { return textOf(take(count)); }
  void copyTo(std::span<std::byte> out) { std::ranges::copy(take(out.size()), out.begin()); }

  /// An unsigned number, or an enumeration over one.
  template <class Number>
  Number read() {
    uint32_t value = 0;
    for (const std::byte byte : take(sizeof(Number))) {
      value = value << 8 | std::to_integer<uint32_t>(byte);
    }
    return static_cast<Number>(value);
  }

  DulPduHeader readPduHeader() { return {read<DulPduType>(), read<uint8_t>(), read<uint32_t>()}; }
  DulItemHeader readItemHeader() {
    return {read<DulItemType>(), read<uint8_t>(), read<uint16_t>()};
  }

 private:
  std::span<const std::byte> rest_;
  bool overran_ = false;
};

/// Puts big-endian fields into a borrowed block. What does not fit is dropped and sets `overran`.
class PduWriter {
 public:
  explicit PduWriter(std::span<std::byte> buffer) : buffer_(buffer) {}

  size_t written() const { return written_; }
  bool overran() const { return overran_; }

  void put(std::span<const std::byte> bytes) {
    if (bytes.size() > buffer_.size() - written_) {
      overran_ = true;
      return;
    }
    std::ranges::copy(bytes, buffer_.subspan(written_).begin());
    written_ += bytes.size();
  }

  void putText(std::string_view text) { put(bytesOf(text)); }

  /// Unsigned numbers, or enumerations over them, each as wide as its type.
  template <class... Numbers>
  void write(Numbers... numbers) {
    (writeOne(static_cast<uint32_t>(numbers), sizeof(Numbers)), ...);
  }

  void writeHeader(const DulPduHeader& header) {
    write(header.type, header.reserved, header.length);
  }
  void writeHeader(const DulItemHeader& header) {
    write(header.type, header.reserved, header.length);
  }

 private:
  void writeOne(uint32_t value, size_t width) {
    const std::array bytes{static_cast<std::byte>(value >> 24), static_cast<std::byte>(value >> 16),
                           static_cast<std::byte>(value >> 8), static_cast<std::byte>(value)};
    put(std::span(bytes).last(width));
  }

  std::span<std::byte> buffer_;
  size_t written_ = 0;
  bool overran_ = false;
};

}  // namespace zolpren
