#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "image/base/sample_buffer.h"

namespace zolpren {

/// `out[i] = table[in[i]]` for every element of `in`. The table has an entry for every value of
/// `Index`. Exists for 8 and 16-bit indices and 8, 16 and 32-bit entries, all unsigned.
template <typename Index, typename Entry>
void lookUpSamples(std::span<const Index> in, const Entry* table, Entry* out);

/// `out[i] = map(in[i])`, cut to the type of `out`, which is at least as long as `in`. The two
/// may be the very same array, but must not overlap otherwise.
///
/// Where that is cheaper, `map` is asked once for every value of `In` and the samples are looked
/// up by their bit pattern. It must therefore accept any value of `In`, and have no side effects.
template <typename In, typename Out, typename Map>
void mapSamples(std::span<const In> in, std::span<Out> out, const Map& map) {
  if constexpr (sizeof(In) <= sizeof(uint16_t)) {
    using Index = std::make_unsigned_t<In>;
    using Entry = std::make_unsigned_t<Out>;
    constexpr uint32_t kEntryCount = uint32_t{1} << (8 * sizeof(In));
    if (in.size() > kEntryCount) {
      SampleBuffer table(DiRepresentationTag<Entry>::representationCode(), kEntryCount);
      if (table) {
        const std::span<Entry> entries = table.view<Entry>();
        for (uint32_t pattern = 0; pattern < kEntryCount; ++pattern) {
          entries[pattern] = static_cast<Entry>(map(static_cast<In>(pattern)));
        }
        lookUpSamples<Index, Entry>({reinterpret_cast<const Index*>(in.data()), in.size()},
                                    entries.data(), reinterpret_cast<Entry*>(out.data()));
        return;
      }
    }
  }
  for (size_t i = 0; i < in.size(); ++i) {
    out[i] = static_cast<Out>(map(in[i]));
  }
}

}  // namespace zolpren
