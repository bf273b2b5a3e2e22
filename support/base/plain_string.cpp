/*
 * Edits and searches text by first reducing an operand to a view that is cut at its first NUL and
 * clamped to its length. Assigning, inserting and erasing come down to the three-argument
 * `replace`, or to building a new string, while appending goes straight to `text_`. The searches
 * run on views and narrow the result to 32 bits. Code that writes `text_` directly has to keep
 * NULs out itself.
 */
#include "support/base/plain_string.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

namespace zolpren {
namespace {

using size_type = PlainString::size_type;

std::string_view slice(std::string_view text, size_type pos, size_type count) {
  // `substr` throws for a start beyond the end, so the start is clamped; an excessive count it
  // shortens itself. Position 5 in "abc" gives the empty text.
  return text.substr(std::min<size_t>(pos, text.size()), count);
}

std::string_view prefix(const char* chars, size_t count) {
  if (!chars) return {};
  // Stops after `count` characters, so the array needs no terminator when it is at least that
  // long.
  return {chars, ::strnlen(chars, count)};
}

/// Narrowing maps the standard `npos` onto ours.
size_type narrow(size_t position) { return static_cast<size_type>(position); }

}  // namespace

PlainString::PlainString(std::string text) : text_(std::move(text)) {
  // Five characters "ab\0cd" shrink to the two before the NUL.
  text_.resize(std::strlen(text_.c_str()));
}

PlainString::PlainString(const char* chars, size_t count) : text_(prefix(chars, count)) {}

PlainString::PlainString(const PlainString& other, size_type pos, size_type count)
    : text_(slice(other, pos, count)) {}

PlainString& PlainString::assign(Text text, size_type pos, size_type count) {
  return assign(slice(text.view(), pos, count));
}

PlainString& PlainString::assign(const char* chars, size_t count) {
  return assign(prefix(chars, count));
}

PlainString& PlainString::assign(size_type count, char c) { return *this = PlainString(count, c); }

PlainString& PlainString::append(Text text) {
  text_.append(text.view());
  return *this;
}

PlainString& PlainString::append(Text text, size_type pos, size_type count) {
  return append(slice(text.view(), pos, count));
}

PlainString& PlainString::append(const char* chars, size_t count) {
  return append(prefix(chars, count));
}

PlainString& PlainString::append(size_type count, char c) {
  // A repeated character has not passed through `Text`, so a NUL must be stopped here.
  if (c != '\0') text_.append(count, c);
  return *this;
}

PlainString& PlainString::insert(size_type pos, Text text, size_type subpos, size_type sublen) {
  return replace(pos, 0, text, subpos, sublen);
}

PlainString& PlainString::insert(size_type pos, const char* chars, size_t count) {
  return replace(pos, 0, chars, count);
}

PlainString& PlainString::insert(size_type pos, size_type count, char c) {
  return replace(pos, 0, count, c);
}

PlainString& PlainString::replace(size_type pos, size_type count, Text text) {
  // Position 9 in "abc" becomes 3, which turns the replacement into an append instead of an
  // exception. A count that is too large ends at the end of the text.
  text_.replace(std::min(pos, length()), count, text.view());
  return *this;
}

PlainString& PlainString::replace(size_type pos, size_type count, Text text, size_type subpos,
                                  size_type sublen) {
  return replace(pos, count, slice(text.view(), subpos, sublen));
}

PlainString& PlainString::replace(size_type pos, size_type count, const char* chars,
                                  size_t sublen) {
  return replace(pos, count, prefix(chars, sublen));
}

PlainString& PlainString::replace(size_type pos, size_type count, size_type sublen, char c) {
  // The temporary lives until the call returns, so the view of it stays valid; for a NUL it is
  // empty and the range is just erased.
  return replace(pos, count, PlainString(sublen, c));
}

PlainString& PlainString::resize(size_type count, char c) {
  // With the default NUL as filler a text can shrink but not grow: "abc" resized to 10 keeps
  // length 3.
  return count < length() ? erase(count) : append(count - length(), c);
}

PlainString& PlainString::reserve(size_type count) {
  // `npos` means no particular size here; passed on, it would request about 4 GiB.
  if (count != npos) text_.reserve(count);
  return *this;
}

size_type PlainString::copy(char* destination, size_type count, size_type pos) const {
  return narrow(slice(text_, pos, count).copy(destination, count));
}

int PlainString::compare(Text text) const {
  const std::string_view other = text.view();
  const size_t common = std::min(text_.size(), other.size());
  if (const int order = view().substr(0, common).compare(other.substr(0, common))) return order;
  // The unsigned difference wraps, and the cast makes it negative again: "abc" against "abcde"
  // gives -2.
  return static_cast<int>(text_.size() - other.size());
}

int PlainString::compare(size_type pos, size_type count, Text text) const {
  return substr(pos, count).compare(text);
}

int PlainString::compare(size_type pos, size_type count, Text text, size_type subpos,
                         size_type sublen) const {
  return compare(pos, count, slice(text.view(), subpos, sublen));
}

int PlainString::compare(size_type pos, size_type count, const char* chars, size_t sublen) const {
  return compare(pos, count, prefix(chars, sublen));
}

size_type PlainString::find(Text text, size_type pos, size_type count) const {
  const std::string_view wanted = text.view().substr(0, count);
  // The standard search would report an empty operand as found at `pos`. `count` shortens the
  // operand, not the searched text: "cab" with count 1 looks for "c".
  return wanted.empty() ? npos : narrow(view().find(wanted, pos));
}

size_type PlainString::rfind(Text text, size_type pos, size_type count) const {
  const std::string_view wanted = text.view().substr(0, count);
  return wanted.empty() ? npos : narrow(view().rfind(wanted, pos));
}

size_type PlainString::find_first_of(Text set, size_type pos, size_type count) const {
  // An empty set needs no check, as the standard search finds nothing for it either.
  return narrow(view().find_first_of(set.view().substr(0, count), pos));
}

size_type PlainString::find_last_of(Text set, size_type pos, size_type count) const {
  // Cutting the text at `pos` excludes the character there: in "a/b/" a search for "/" from 3
  // gives 1, where the standard one gives 3.
  return narrow(view().substr(0, pos).find_last_of(set.view().substr(0, count)));
}

size_type PlainString::find_first_not_of(Text set, size_type pos, size_type count) const {
  const std::string_view skipped = set.view().substr(0, count);
  // Without the check an empty set would match the first character looked at, since none is in the
  // set.
  return skipped.empty() ? npos : narrow(view().find_first_not_of(skipped, pos));
}

size_type PlainString::find_last_not_of(Text set, size_type pos, size_type count) const {
  const std::string_view skipped = set.view().substr(0, count);
  return skipped.empty() ? npos : narrow(view().substr(0, pos).find_last_not_of(skipped));
}

std::ostream& operator<<(std::ostream& out, const PlainString& text) {
  // Unformatted output leaves a set field width pending for the next formatted write.
  return out.write(text.data(), text.length());
}

std::istream& operator>>(std::istream& in, PlainString& word) {
  std::string read;
  in >> read;
  // Extraction may fail before it resets the width, so this clears it in that case too.
  in.width(0);
  // After a failed read `read` is still empty, so `word` loses its old text.
  word = std::move(read);
  return in;
}

}  // namespace zolpren
