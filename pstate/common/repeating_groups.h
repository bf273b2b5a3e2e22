#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// The sixteen even groups in which overlays, and curves, may lie (PS3.5 7.6).
namespace zolpren {

inline constexpr size_t kRepeatingGroupCount = 16;
using GroupRange = std::array<uint16_t, kRepeatingGroupCount>;

constexpr GroupRange groupsFrom(uint16_t first) {
  GroupRange groups{};
  for (size_t i = 0; i < groups.size(); ++i) {
    groups[i] = static_cast<uint16_t>(first + 2 * i);
  }
  return groups;
}

inline constexpr GroupRange kCurveGroups = groupsFrom(0x5000);
inline constexpr GroupRange kOverlayGroups = groupsFrom(0x6000);

constexpr bool isOneOf(const GroupRange& groups, uint16_t group) {
  return group >= groups.front() && group <= groups.back() && group % 2 == 0;
}

}  // namespace zolpren
