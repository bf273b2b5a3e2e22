#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace zolpren {

/// A null pointer reads as the empty text.
constexpr std::string_view textOrEmpty(const char* chars) { return chars ? chars : ""; }

/// What `PlainString` accepts as an operand: any kind of string, or one character.
template <typename T>
concept TextOperand = std::convertible_to<const T&, std::string_view> || std::same_as<T, char>;

/// The owned string of every interface.
///
/// It never contains a NUL: whatever is stored into it ends at the first one, so `c_str()` and
/// `length()` always agree. A null pointer counts as the empty text, and a position beyond the end
/// as the end. Positions are 32 bits wide, so keep them in `size_type`, not `size_t`.
class PlainString {
 public:
  using size_type = uint32_t;
  /// As a count: up to the end. As a result: not found.
  static constexpr size_type npos = UINT32_MAX;

  /// A borrowed operand, cut at its first NUL. It lives no longer than the call that takes it.
  class Text {
   public:
    template <TextOperand T>
    Text(const T& operand) {
      if constexpr (std::same_as<T, PlainString>) {
        view_ = operand.view();
      } else if constexpr (std::same_as<T, char>) {
        view_ = std::string_view(&operand, operand == '\0' ? 0 : 1);
      } else if constexpr (std::convertible_to<const T&, const char*>) {
        view_ = textOrEmpty(operand);
      } else {
        view_ = operand;
        view_ = view_.substr(0, view_.find('\0'));
      }
    }
    std::string_view view() const { return view_; }

   private:
    std::string_view view_;
  };

  PlainString() = default;
  PlainString(const char* chars) : text_(textOrEmpty(chars)) {}
  PlainString(std::string_view text) : text_(Text(text).view()) {}
  PlainString(std::string text);
  /// At most `count` characters.
  PlainString(const char* chars, size_t count);
  PlainString(const PlainString& other, size_type pos, size_type count = npos);
  PlainString(size_type count, char c) : text_(c == '\0' ? 0 : count, c) {}

  PlainString& operator=(std::same_as<char> auto c) { return assign(c); }
  PlainString& operator+=(Text text) { return append(text); }

  /// Never null.
  const char* c_str() const { return text_.c_str(); }
  const char* data() const { return text_.data(); }
  std::string_view view() const { return text_; }
  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }

  size_type length() const { return static_cast<size_type>(text_.size()); }
  size_type size() const { return length(); }
  bool empty() const { return text_.empty(); }
  /// NUL from `length()` on.
  char operator[](size_type index) const { return index < length() ? text_[index] : '\0'; }
  const char* begin() const { return text_.data(); }
  const char* end() const { return text_.data() + text_.size(); }

  // An operand is given whole, as a part of a string (text, position, count), as the start of a
  // character array (chars, count), or as a repeated character (count, c).

  PlainString& assign(Text text) { return replace(0, npos, text); }
  PlainString& assign(Text text, size_type pos, size_type count);
  PlainString& assign(const char* chars, size_t count);
  PlainString& assign(size_type count, char c);

  PlainString& append(Text text);
  PlainString& append(Text text, size_type pos, size_type count);
  PlainString& append(const char* chars, size_t count);
  PlainString& append(size_type count, char c);

  PlainString& insert(size_type pos, Text text) { return replace(pos, 0, text); }
  PlainString& insert(size_type pos, Text text, size_type subpos, size_type sublen);
  PlainString& insert(size_type pos, const char* chars, size_t count);
  PlainString& insert(size_type pos, size_type count, char c);

  PlainString& replace(size_type pos, size_type count, Text text);
  PlainString& replace(size_type pos, size_type count, Text text, size_type subpos,
                       size_type sublen);
  PlainString& replace(size_type pos, size_type count, const char* chars, size_t sublen);
  PlainString& replace(size_type pos, size_type count, size_type sublen, char c);

  PlainString& erase(size_type pos = 0, size_type count = npos) { return replace(pos, count, ""); }
  void clear() { text_.clear(); }
  /// Cuts the text at `count`, or fills it up with `c`.
  PlainString& resize(size_type count, char c = '\0');
  PlainString& reserve(size_type count);
  void swap(PlainString& other) noexcept { text_.swap(other.text_); }

  /// Copies at most `count` characters, without a terminator, and returns how many.
  size_type copy(char* destination, size_type count, size_type pos = 0) const;
  PlainString substr(size_type pos = 0, size_type count = npos) const {
    return {*this, pos, count};
  }

  /// Bytes compare as unsigned. When one text begins the other, the difference of the lengths.
  int compare(Text text) const;
  int compare(size_type pos, size_type count, Text text) const;
  int compare(size_type pos, size_type count, Text text, size_type subpos, size_type sublen) const;
  int compare(size_type pos, size_type count, const char* chars, size_t sublen) const;

  // Unlike their standard namesakes, the searches find nothing for an empty operand, and the two
  // `find_last` forms begin before `pos`. `count` limits the operand.

  size_type find(Text text, size_type pos = 0, size_type count = npos) const;
  size_type rfind(Text text, size_type pos = npos, size_type count = npos) const;
  size_type find_first_of(Text set, size_type pos = 0, size_type count = npos) const;
  size_type find_last_of(Text set, size_type pos = npos, size_type count = npos) const;
  size_type find_first_not_of(Text set, size_type pos = 0, size_type count = npos) const;
  size_type find_last_not_of(Text set, size_type pos = npos, size_type count = npos) const;

 private:
  std::string text_;
};

template <std::same_as<PlainString> Left, TextOperand Right>
bool operator==(const Left& left, const Right& right) {
  return left.view() == PlainString::Text(right).view();
}

template <std::same_as<PlainString> Left, TextOperand Right>
std::strong_ordering operator<=>(const Left& left, const Right& right) {
  return left.view() <=> PlainString::Text(right).view();
}

template <TextOperand Left, TextOperand Right>
requires std::same_as<Left, PlainString> || std::same_as<Right, PlainString> PlainString
operator+(const Left& left, const Right& right) {
  PlainString result;
  result.append(left).append(right);
  return result;
}

/// Writes exactly the text; the stream's field width is ignored.
std::ostream& operator<<(std::ostream& out, const PlainString& text);
/// Reads one word, of at most the stream's field width when that is set.
std::istream& operator>>(std::istream& in, PlainString& word);

}  // namespace zolpren

template <>
struct std::hash<zolpren::PlainString> : std::hash<std::string_view> {
  using is_transparent = void;
};
