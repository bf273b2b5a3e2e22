/*
 * Parses the input into a tree of three levels, then walks the lists and looks each node up again
 * by name. Lookups move the cursor of the tree, so an entry is sought only after both sections
 * above it are selected.
 */
#include <sstream>

#include "fuzz/harness/target.h"
#include "support/base/buffer.h"
#include "support/config_file/config_file_tree.h"
#include "tests/fixtures/require.h"

namespace zolpren::fuzz {

std::vector<std::string> seeds() {
  return {"[[GENERAL]]\n[APP]\nkey = value\n\tcontinued\r\n# comment\rflag=yes\n[ [[x]] ]\n"};
}

/// Parses the input, and finds every entry of the tree again by its names.
void run(std::span<const std::byte> input) {
  using enum ConfigLevel;
  std::istringstream file{std::string(textOf(input))};
  ConfigFileTree tree(&file);

  for (const auto* outer = tree.anchor(); outer; outer = outer->brother) {
    tree.selectSection(nullptr, outer->keyword.c_str());
    test::require(tree.cursor().isValid(superSection), "a listed section can be selected");
    if (tree.cursor().node(superSection) != outer) continue;  // A later namesake.
    for (const auto* inner = outer->son; inner; inner = inner->brother) {
      tree.selectSection(inner->keyword.c_str());
      // If selection lands on another section of the same name, the entries of this one are
      // skipped, since the lookup would search the other.
      if (tree.cursor().node(section) != inner) continue;
      for (const auto* item = inner->son; item; item = item->brother) {
        test::require(tree.getEntry(item->keyword) != nullptr, "a listed entry is found");
        tree.getBoolValue(false);
      }
    }
  }
}

}  // namespace zolpren::fuzz
