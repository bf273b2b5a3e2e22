#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zolpren {

/// A running CRC-32 with the reflected polynomial 0xEDB88320. It starts at 0 and is not inverted
/// at the end, so it differs from the checksum of zip files.
class Crc32 {
 public:
  void update(std::span<const std::byte> data);
  uint32_t value() const { return value_; }

  static uint32_t compute(std::span<const std::byte> data);

 private:
  uint32_t value_ = 0;
};

}  // namespace zolpren
