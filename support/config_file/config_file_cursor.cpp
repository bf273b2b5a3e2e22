#include "support/config_file/config_file_cursor.h"

#include <algorithm>

#include "support/text/numbers.h"

namespace zolpren {

bool ConfigFileCursor::isValid(ConfigLevel level) const {
  // A node is only ever set below another, so the levels above need no test.
  return level <= ConfigLevel::superSection && nodes_[toUnderlying(level)];
}

const ConfigFileNode* ConfigFileCursor::node(ConfigLevel level) const {
  return isValid(level) ? nodes_[toUnderlying(level)] : nullptr;
}

ConfigFileNode* ConfigFileCursor::parent(ConfigLevel level) const {
  return level < ConfigLevel::superSection ? nodes_[toUnderlying(level) + 1] : nullptr;
}

void ConfigFileCursor::moveTo(ConfigLevel level, ConfigFileNode* target) {
  std::fill_n(nodes_.begin(), toUnderlying(level), nullptr);
  nodes_[toUnderlying(level)] = target;
}

void ConfigFileCursor::first(ConfigLevel level, ConfigFileNode* anchor) {
  if (level == ConfigLevel::superSection) {
    moveTo(level, anchor);
  } else if (const ConfigFileNode* above = parent(level)) {
    moveTo(level, above->son);
  } else {
    clear();
  }
}

void ConfigFileCursor::next(ConfigLevel level) {
  if (const ConfigFileNode* current = node(level)) {
    moveTo(level, current->brother);
  } else {
    clear();
  }
}

void ConfigFileCursor::set(ConfigLevel level, std::string_view keyword, ConfigFileNode* anchor) {
  first(level, anchor);
  while (isValid(level) && node(level)->keyword != keyword) {
    next(level);
  }
}

void ConfigFileCursor::insert(ConfigLevel level, ConfigFileNode& added, ConfigFileNode*& anchor) {
  ConfigFileNode** link = nullptr;
  if (isValid(level)) {
    link = &nodes_[toUnderlying(level)]->brother;
  } else if (level == ConfigLevel::superSection) {
    link = &anchor;
  } else if (ConfigFileNode* above = parent(level)) {
    link = &above->son;
  } else {
    return;
  }
  added.brother = std::exchange(*link, &added);
  moveTo(level, &added);
}

}  // namespace zolpren
