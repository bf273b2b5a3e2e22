#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "support/base/plain_string.h"

namespace zolpren {

/// `[[SUPER-SECTION]]` holds `[SECTION]` holds `ENTRY = value`.
enum class ConfigLevel : uint32_t { entry = 0, section = 1, superSection = 2 };

/// A section or an entry. The tree owns all nodes.
struct ConfigFileNode {
  /// In upper case.
  PlainString keyword;
  PlainString value;
  /// The next node of the same level, in file order.
  ConfigFileNode* brother = nullptr;
  /// The first node of the level below.
  ConfigFileNode* son = nullptr;
};

/// A position in a `ConfigFileTree`: one node for each level. Moving on one level clears those
/// below it, and a move from an invalid position clears the whole cursor. `anchor` is the tree's
/// first super-section.
class ConfigFileCursor {
 public:
  /// Whether there is a node on this level and on all above it.
  bool isValid(ConfigLevel level) const;
  /// Null unless valid there.
  const ConfigFileNode* node(ConfigLevel level) const;

  void first(ConfigLevel level, ConfigFileNode* anchor);
  void next(ConfigLevel level);
  /// Moves to the first node of exactly this keyword; invalid on the level when there is none.
  void set(ConfigLevel level, std::string_view keyword, ConfigFileNode* anchor);
  /// Links `added` behind the cursor and moves to it. Without a node above, it stays unlinked.
  void insert(ConfigLevel level, ConfigFileNode& added, ConfigFileNode*& anchor);
  void clear() { nodes_ = {}; }

 private:
  void moveTo(ConfigLevel level, ConfigFileNode* target);
  /// The node on the level above, if the cursor is valid there.
  ConfigFileNode* parent(ConfigLevel level) const;

  std::array<ConfigFileNode*, 3> nodes_{};
};

}  // namespace zolpren
