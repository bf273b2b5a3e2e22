#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

/// ASCII character classes. Unlike those of <cctype> they take any `char` and ignore the locale.
namespace zolpren {

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isLetter(char c) { return isLower(c) || isUpper(c); }
constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr char toUpper(char c) { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char toLower(char c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool equalsIgnoringCase(std::string_view one, std::string_view other) {
  return std::ranges::equal(one, other, {}, toUpper, toUpper);
}

constexpr bool startsWithIgnoringCase(std::string_view text, std::string_view start) {
  return equalsIgnoringCase(text.substr(0, start.size()), start);
}

constexpr std::string_view trimLeft(std::string_view text, std::string_view set = kWhiteSpace) {
  const size_t first = text.find_first_not_of(set);
  return text.substr(first == std::string_view::npos ? text.size() : first);
}

constexpr std::string_view trimRight(std::string_view text, std::string_view set = kWhiteSpace) {
  return text.substr(0, text.find_last_not_of(set) + 1);
}

constexpr std::string_view trim(std::string_view text, std::string_view set = kWhiteSpace) {
  return trimRight(trimLeft(text, set), set);
}

/// Removes `wanted` from the front of `rest` if it is there.
constexpr bool takeCharacter(std::string_view& rest, char wanted) {
  if (!rest.starts_with(wanted)) return false;
  rest.remove_prefix(1);
  return true;
}

/// Removes the text up to and including the first `separator` from `rest`, or all of it when
/// there is none, and returns that text without the separator.
constexpr std::string_view takeField(std::string_view& rest, char separator) {
  const std::string_view field = rest.substr(0, rest.find(separator));
  rest.remove_prefix(field.size() < rest.size() ? field.size() + 1 : field.size());
  return field;
}

/// The pieces between the separators, empty ones included; none for an empty text.
inline std::vector<std::string_view> splitText(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (size_t start = 0; !text.empty() && start <= text.size();) {
    const size_t end = std::min(text.find(separator, start), text.size());
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace zolpren
