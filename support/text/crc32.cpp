#include "support/text/crc32.h"

#include <array>

namespace zolpren {
namespace {

constexpr uint32_t kPolynomial = 0xEDB88320;

constexpr auto kTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t index = 0; index < table.size(); ++index) {
    uint32_t entry = index;
    for (int bit = 0; bit < 8; ++bit) {
      entry = (entry >> 1) ^ ((entry & 1) ? kPolynomial : 0);
    }
    table[index] = entry;
  }
  return table;
}();

}  // namespace

void Crc32::update(std::span<const std::byte> data) {
  for (const std::byte byte : data) {
    value_ = (value_ >> 8) ^ kTable[(std::to_integer<uint32_t>(byte) ^ value_) & 0xFF];
  }
}

uint32_t Crc32::compute(std::span<const std::byte> data) {
  Crc32 crc;
  crc.update(data);
  return crc.value();
}

}  // namespace zolpren
