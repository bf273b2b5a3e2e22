/*
 * Parses a whole configuration stream into a tree of super-sections, sections and entries, then
 * answers lookups by moving one cursor through it. The constructor strips comments, takes one
 * header or entry after another from the remaining text and hands each new node to the cursor,
 * whose position decides where it is linked. Lookups share that cursor: `getEntry` needs a
 * selected section, while `getValue` and `getBoolValue` read the entry it stands on. The nodes sit
 * in a deque, so pointers between them survive every append.
 */
#include "support/config_file/config_file_tree.h"

#include <algorithm>
#include <istream>
#include <string>

#include "support/text/characters.h"

namespace zolpren {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kBlanksAndLineEnds = " \t\n";

/// The file with LF for every kind of line end and a blank for NUL, and without comment lines.
std::string readWithoutComments(std::istream& file) {
  std::string text;
  bool inComment = false;
  for (char c = 0; file.get(c);) {
    if (c == '\r') {
      // CR LF collapses into one line end and a lone CR becomes one too, so "a\r\nb\rc" gives
      // three lines.
      if (file.peek() == '\n') file.get();
      c = '\n';
    }
    // Only a '#' in the first column starts a comment; in "A = 1 # x" it stays in the value. A
    // comment line adds nothing to `text`, so the last character is still LF when a second comment
    // line follows.
    inComment |= c == '#' && (text.empty() || text.back() == '\n');
    if (!inComment) text += c == '\0' ? ' ' : c;
    // Reset after the append above, so that the comment's own line end is dropped with it.
    if (c == '\n') inComment = false;
  }
  return text;
}

/// Keeps letters, digits and `punctuation`, in upper case.
PlainString filterName(std::string_view text, std::string_view punctuation) {
  PlainString name;
  for (const char c : text) {
    // Other characters vanish without a replacement: with "-_" allowed, "Max-Size 2" becomes
    // "MAX-SIZE2". Blanks around a name therefore need no trimming.
    if (isLetter(c) || isDigit(c) || punctuation.find(c) != std::string_view::npos) {
      name += toUpper(c);
    }
  }
  return name;
}

PlainString takeName(std::string_view& rest, char terminator) {
  return filterName(takeField(rest, terminator), "-_");
}

/// Reads a section header whose first bracket starts `rest`.
ConfigLevel takeHeader(std::string_view& rest, PlainString& name) {
  size_t brackets = 0;
  // Blanks and line ends may stand between the brackets, so "[ [" counts as two.
  for (; rest.starts_with('['); ++brackets) {
    rest = trimLeft(rest.substr(1), kBlanksAndLineEnds);
  }
  name = takeName(rest, ']');
  // One ']' ended the name, so "[[A]]" needs one more pass here and "[A]" none.
  for (size_t closed = 1; closed < brackets; ++closed) {
    takeField(rest, ']');
  }
  return brackets == 1 ? ConfigLevel::section : ConfigLevel::superSection;
}

/// Reads the rest of the line and the indented lines that follow it.
PlainString takeValue(std::string_view& rest) {
  PlainString value;
  do {
    const std::string_view line = trimLeft(takeField(rest, '\n'), kBlanks);
    // Line ends go only between pieces that have text: "A = 1" followed by an indented "2" gives
    // "1\n2", while "A =" followed by an indented "x" gives just "x".
    if (!line.empty() && !value.empty()) value += '\n';
    value += line;
  } while (rest.starts_with(' ') || rest.starts_with('\t'));
  return value;
}

}  // namespace

ConfigFileTree::ConfigFileTree(std::istream* file) {
  if (!file) return;
  const std::string text = readWithoutComments(*file);
  std::string_view rest = trimLeft(text, kBlanksAndLineEnds);
  // Trimming before each test puts `rest` at the start of a header or name, and lets trailing
  // blank lines end the loop.
  for (; !rest.empty(); rest = trimLeft(rest, kBlanksAndLineEnds)) {
    ConfigFileNode& node = nodes_.emplace_back();
    ConfigLevel level = ConfigLevel::entry;
    if (rest.starts_with('[')) {
      level = takeHeader(rest, node.keyword);
    } else {
      node.keyword = takeName(rest, '=');
      node.value = takeValue(rest);
    }
    cursor_.insert(level, node, anchor_);
  }
}

void ConfigFileTree::selectSection(const char* inner, const char* outer) {
  // The outer step comes first because moving on the super-section level clears the section below
  // it. With `outer` null, `inner` is sought in the super-section already selected.
  if (outer) cursor_.set(ConfigLevel::superSection, outer, anchor_);
  if (inner) cursor_.set(ConfigLevel::section, inner, anchor_);
}

const char* ConfigFileTree::getEntry(std::string_view keyword) {
  // Moving from an invalid position would clear the whole cursor; returning early keeps a selected
  // super-section.
  if (!cursor_.isValid(ConfigLevel::section)) return nullptr;
  cursor_.set(ConfigLevel::entry, keyword, anchor_);
  return getValue();
}

const char* ConfigFileTree::getKeyword(ConfigLevel level) const {
  const ConfigFileNode* node = cursor_.node(level);
  return node ? node->keyword.c_str() : nullptr;
}

const char* ConfigFileTree::getValue() const {
  const ConfigFileNode* entry = cursor_.node(ConfigLevel::entry);
  return entry ? entry->value.c_str() : nullptr;
}

// The default covers both a missing entry and a word that is no flag.
bool ConfigFileTree::getBoolValue(bool defaultValue) const {
  return parseConfigFlag(textOrEmpty(getValue())).value_or(defaultValue);
}

void ConfigFileTree::popCursor() {
  if (savedCursors_.empty()) {
    cursor_.clear();
    return;
  }
  cursor_ = savedCursors_.back();
  savedCursors_.pop_back();
}

PlainString configWord(std::string_view value) { return filterName(value, "_"); }

std::optional<bool> parseConfigFlag(std::string_view value) {
  const PlainString word = configWord(value);
  if (word == "YES" || word == "1" || word == "TRUE" || word == "ON") return true;
  if (word == "NO" || word == "0" || word == "FALSE" || word == "OFF") return false;
  return std::nullopt;
}

}  // namespace zolpren
