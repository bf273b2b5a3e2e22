#pragma once

#include <string_view>

#include "pstate/common/owned_list.h"

namespace zolpren {

/// Whether `item` is drawn on that layer. Names are compared exactly, and an empty one never
/// matches.
bool isOnLayer(const auto& item, std::string_view name) {
  return !name.empty() && item.layer() == name;
}

/// Adds the operations on layer names to a list whose items have `layer` and `assignLayer`. An
/// empty name changes nothing.
template <typename List>
class LayeredList : public List {
 public:
  bool usesLayer(std::string_view name) const {
    return this->findIf([&](const auto& item) { return isOnLayer(item, name); });
  }

  // These take owned names, so that one borrowed from an item is copied before the item changes.

  void renameLayer(const PlainString& oldName, const PlainString& newName) {
    if (newName.empty()) return;
    for (auto& item : *this) {
      if (isOnLayer(item, oldName)) item.assignLayer(newName);
    }
  }

  void removeLayer(const PlainString& name) {
    this->removeIf([&](const auto& item) { return isOnLayer(item, name); });
  }

 protected:
  using List::List;
};

}  // namespace zolpren
