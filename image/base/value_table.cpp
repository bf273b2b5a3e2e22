/*
 * Replaces samples by their table entries, in groups of eight and then one by one for the rest.
 * `mapSamples` fills such a table and calls this with unsigned views of its samples. The template
 * body is visible only here, so callers can use just the type pairs instantiated at the end.
 */
#include "image/base/value_table.h"

namespace zolpren {

template <typename Index, typename Entry>
void lookUpSamples(std::span<const Index> in, const Entry* table, Entry* out) {
  // Reading a group before writing any of it lets the compiler store the group at once.
  constexpr size_t kGroupSize = 8;
  // For example, 20 samples make two groups and leave 4 to the last loop.
  for (; in.size() >= kGroupSize; in = in.subspan(kGroupSize)) {
    Entry group[kGroupSize];
    for (size_t i = 0; i < kGroupSize; ++i) {
      group[i] = table[in[i]];
    }
    for (const Entry entry : group) {
      *out++ = entry;
    }
  }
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
