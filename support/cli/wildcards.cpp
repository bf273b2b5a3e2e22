#include "support/cli/wildcards.h"

#include <algorithm>

#include "support/platform/directory.h"
#include "support/text/format.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr std::string_view kWildcards = "*?";

/// `matched` is a literal path, even where the names in it hold wildcard characters.
void expand(const PlainString& matched, std::string_view pattern, std::vector<PlainString>& names) {
  const size_t wildcard = pattern.find_first_of(kWildcards);
  if (wildcard == std::string_view::npos) {
    PlainString name = concat(matched, pattern);
    if (FileAndTextUtil::pathExists(name)) names.push_back(std::move(name));
    return;
  }
  const size_t start = pattern.rfind(kPathSeparator, wildcard) + 1;
  const size_t end = std::min(pattern.find(kPathSeparator, wildcard), pattern.size());
  const PlainString directory = concat(matched, pattern.substr(0, start));
  for (const PlainString& entry : listDirectory(directory, pattern.substr(start, end - start))) {
    expand(directory + entry, pattern.substr(end), names);
  }
}

}  // namespace

std::vector<PlainString> expandWildcardsIn(std::string_view word) {
  if (word.size() > 1 && word.starts_with('"') && word.ends_with('"')) {
    return {word.substr(1, word.size() - 2)};
  }
  if (word.find_first_of(kWildcards) == std::string_view::npos ||
      FileAndTextUtil::pathExists(word)) {
    return {word};
  }
  std::vector<PlainString> names;
  expand("", word, names);
  return names;
}

}  // namespace zolpren
