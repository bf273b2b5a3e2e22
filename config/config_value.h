#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "support/base/plain_string.h"

namespace zolpren {

/// The value of one configuration key, which may be absent, in each form that keys have. A number
/// is read from the start of the text; one that is out of range counts as unreadable.
class ConfigValue {
 public:
  /// `text` is borrowed; null means absent.
  explicit ConfigValue(const char* text) : text_(text) {}

  const char* text(const char* ifAbsent = nullptr) const { return text_ ? text_ : ifAbsent; }
  bool flag(bool defaultValue) const;
  uint16_t asShort(uint16_t defaultValue = 0) const;
  /// 0 when absent or unreadable.
  uint32_t asLong() const;
  /// -1 when absent, 0 when unreadable.
  int32_t asSigned() const;
  /// 0 when unreadable.
  double asReal(double ifAbsent) const;
  /// Whether the text begins with the upper-case `word`, in either case.
  bool beginsWith(std::string_view word) const;

  /// Two numbers around a backslash; both 0 unless both are readable.
  std::pair<uint32_t, uint32_t> pair() const;

  // A list: items between backslashes.

  uint32_t count() const;
  /// Empty beyond the last.
  std::string_view item(uint32_t index) const;
  /// Returns the characters of `result`, or null when the item is empty.
  const char* copyItem(uint32_t index, PlainString& result) const;
  /// As `pair`, for an item with a comma.
  std::pair<uint32_t, uint32_t> pairAt(uint32_t index) const;

 private:
  std::string_view view() const { return textOrEmpty(text_); }

  const char* text_;
};

}  // namespace zolpren
