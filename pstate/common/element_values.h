#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "data/dict/tags.h"
#include "data/values/elements.h"

/// Short ways to the values of the elements that an object holds as members.
///
/// Here and in the classes built on these, an empty text means "none", both as an argument and as
/// a result. A text that a getter returns is borrowed from its element, is terminated, and stays
/// valid until that element changes.
namespace zolpren {

/// Whether the element holds exactly `count` values, where `count` is at least 1.
bool hasValues(const DcmElement& element, uint32_t count);

/// 0 when the value cannot be read.
uint16_t u16OrZero(const DcmElement& element, uint32_t position = 0);
int32_t s32OrZero(const DcmElement& element, uint32_t position = 0);
float f32OrZero(const DcmElement& element, uint32_t position = 0);
double f64OrZero(const DcmElement& element, uint32_t position = 0);

/// Makes `value` the element's only value.
StatusCondition assignOnlyValue(DcmElement& element, uint16_t value);

void makeAllEmpty(std::derived_from<DcmElement> auto&... elements) {
  (elements.makeEmpty().ignore(), ...);
}

/// The code strings "Y" and "N".
constexpr std::string_view yesOrNo(bool flag) { return flag ? "Y" : "N"; }
bool saysYes(const DcmElement& element);

/// The defined terms of a code string, listed in the order of the enumerators, which count from 0.
template <typename Enum>
class TermTable {
 public:
  constexpr explicit TermTable(std::span<const std::string_view> terms) : terms_(terms) {}

  /// Empty for a value without a term.
  constexpr std::string_view termOf(Enum value) const {
    const auto index = static_cast<size_t>(value);
    return index < terms_.size() ? terms_[index] : std::string_view();
  }

  /// The comparison is exact. An empty term never matches.
  constexpr std::optional<Enum> find(std::string_view term) const {
    const auto found = std::find(terms_.begin(), terms_.end(), term);
    if (term.empty() || found == terms_.end()) return std::nullopt;
    return static_cast<Enum>(found - terms_.begin());
  }

  /// What the element's first value stands for.
  std::optional<Enum> valueOf(const DcmElement& element) const {
    return find(element.valueString());
  }

 private:
  std::span<const std::string_view> terms_;
};

}  // namespace zolpren
