/*
 * Reads small configuration texts from memory and checks the tree built from them, first its whole
 * shape and then the lookups that walk it. Lookups share one cursor inside the tree, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "support/config_file/config_file_tree.h"

namespace zolpren {
namespace {

using enum ConfigLevel;

// Writes siblings one after another and nests the children in the parentheses of their parent,
// after its value.
std::string outline(const ConfigFileNode* node) {
  std::string text;
  for (; node; node = node->brother) {
    text += node->keyword.str() + '(' + node->value.str() + outline(node->son) + ')';
  }
  return text;
}

TEST(ConfigFileTree, ReadsAnAwkwardFileAlikeWithEveryLineEnd) {
  // Keywords lose blanks and dots and become upper case. A line that starts with a blank continues
  // the value, even if a "#" follows.
  const std::string awkward =
      "lost = 1\n[lost too]\nwith = entry\n"
      "[ [ general ] ]\n[A.p-p]\n"
      "# a comment\n"
      "my key =  Some # Value  \n"
      "two = first\n#between\n\t second\n  # third\n\n\n"
      "empty =\n"
      "no equals sign\nnext = swallowed\n"
      "[[[deep]]]\n[unclosed\nx = 1";
  for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
    std::istringstream file(std::regex_replace(awkward, std::regex("\n"), lineEnd));
    EXPECT_EQ(outline(ConfigFileTree(&file).anchor()),
              "GENERAL(AP-P(MYKEY(Some # Value  )TWO(first\nsecond\n# third)EMPTY()"
              "NOEQUALSSIGNNEXT(swallowed)))DEEP(UNCLOSEDX1())");
  }
}

TEST(ConfigFileTree, LookupsMoveTheCursor) {
  std::istringstream file("[[G]]\n[A]\nk = y e s\nk = no\nodd = maybe\n[B]\nk = Off\n");
  ConfigFileTree tree(&file);
  tree.selectSection("A", "G");
  EXPECT_STREQ(tree.getEntry("K"), "y e s");
  EXPECT_TRUE(tree.getBoolValue(false));

  tree.pushCursor();
  tree.cursor().next(section);
  EXPECT_EQ(tree.getValue(), nullptr);
  EXPECT_STREQ(tree.getEntry("K"), "Off");
  EXPECT_FALSE(tree.getBoolValue(true));
  tree.popCursor();

  EXPECT_STREQ(tree.getKeyword(section), "A");
  EXPECT_EQ(tree.getEntry("k"), nullptr);
  EXPECT_STREQ(tree.getEntry("ODD"), "maybe");
  // "maybe" is neither yes nor no, so the default comes back.
  EXPECT_TRUE(tree.getBoolValue(true));
  tree.selectSection("A", "ABSENT");
  EXPECT_EQ(tree.getEntry("K"), nullptr);
  EXPECT_EQ(tree.getKeyword(superSection), nullptr);
}

}  // namespace
}  // namespace zolpren
