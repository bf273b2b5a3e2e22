#pragma once

#include <cstdint>
#include <string_view>

#include "support/text/characters.h"
#include "support/text/numbers.h"

namespace zolpren {

/// Reads the numbers of a date or a time, each of at most so many digits.
class DigitFields {
 public:
  /// When `delimited`, one character of any kind stands between two numbers.
  DigitFields(std::string_view text, bool delimited) : rest_(text), delimited_(delimited) {}

  bool read(size_t width, uint32_t& value) {
    rest_ = trimLeft(rest_);
    std::string_view field = rest_.substr(0, width);
    if (scanInteger(field, value) != NumberStatus::normal) return false;
    rest_.remove_prefix(static_cast<size_t>(field.data() - rest_.data()));
    if (delimited_ && !rest_.empty()) rest_.remove_prefix(1);
    return true;
  }

 private:
  std::string_view rest_;
  bool delimited_;
};

}  // namespace zolpren
