#pragma once

#include <deque>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "support/config_file/config_file_cursor.h"

namespace zolpren {

/// Saved cursors, the last one on top.
using ConfigFileCursorStack = std::vector<ConfigFileCursor>;

/// A configuration file, read whole, with a cursor that the lookups move.
///
/// The syntax knows no errors; docs/configuration.md describes what becomes of odd input. Names
/// are stored in upper case and looked up exactly; of two equal names the first is found. Returned
/// texts live as long as the tree.
class ConfigFileTree {
 public:
  /// Reads to the end or to an error. Null gives an empty tree.
  explicit ConfigFileTree(std::istream* file = nullptr);
  ConfigFileTree(const ConfigFileTree&) = delete;
  ConfigFileTree& operator=(const ConfigFileTree&) = delete;

  /// Moves to the super-section `outer`, then to its section `inner`. Null skips a step.
  void selectSection(const char* inner, const char* outer = nullptr);
  /// Moves to an entry of the selected section and returns its value, or null.
  const char* getEntry(std::string_view keyword);

  /// Both null when the cursor is not valid on that level.
  const char* getKeyword(ConfigLevel level) const;
  const char* getValue() const;
  /// The cursor's entry, read by `parseConfigFlag`.
  bool getBoolValue(bool defaultValue) const;

  void pushCursor() { savedCursors_.push_back(cursor_); }
  /// Clears the cursor when none was saved.
  void popCursor();

  ConfigFileCursor& cursor() { return cursor_; }
  /// The first super-section, from which any cursor starts.
  ConfigFileNode* anchor() const { return anchor_; }

 private:
  std::deque<ConfigFileNode> nodes_;
  ConfigFileNode* anchor_ = nullptr;
  ConfigFileCursor cursor_;
  ConfigFileCursorStack savedCursors_;
};

/// The letters, digits and underscores of a value, in upper case.
PlainString configWord(std::string_view value);

/// YES, TRUE, ON and 1, or NO, FALSE, OFF and 0, as by `configWord`; nothing for any other word.
std::optional<bool> parseConfigFlag(std::string_view value);

}  // namespace zolpren
