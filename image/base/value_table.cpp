#include "image/base/value_table.h"

namespace zolpren {

template <typename Index, typename Entry>
void lookUpSamples(std::span<const Index> in, const Entry* table, Entry* out) {
#pragma GCC unroll 8
  for (const Index index : in) {
    *out++ = table[index];
  }
}

template void lookUpSamples(std::span<const uint8_t>, const uint8_t*, uint8_t*);
template void lookUpSamples(std::span<const uint8_t>, const uint16_t*, uint16_t*);
template void lookUpSamples(std::span<const uint8_t>, const uint32_t*, uint32_t*);
template void lookUpSamples(std::span<const uint16_t>, const uint8_t*, uint8_t*);
template void lookUpSamples(std::span<const uint16_t>, const uint16_t*, uint16_t*);
template void lookUpSamples(std::span<const uint16_t>, const uint32_t*, uint32_t*);

}  // namespace zolpren
