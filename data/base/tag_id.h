#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>

#include "support/base/plain_string.h"

namespace zolpren {

/// The key of an attribute: group and element. Keys order as attributes do in a dataset.
class DcmTagId {
 public:
  /// (FFFF,FFFF), which stands for no tag.
  constexpr DcmTagId() = default;
  constexpr DcmTagId(uint16_t group, uint16_t element) : group_(group), element_(element) {}

  constexpr uint16_t groupNumber() const { return group_; }
  constexpr uint16_t elementNumber() const { return element_; }

  /// Both numbers in one word, the group in the upper half.
  constexpr uint32_t key() const { return uint32_t{group_} << 16 | element_; }

  /// The same element in another group: `tag::OverlayRows.inGroup(0x6002)`.
  constexpr DcmTagId inGroup(uint16_t group) const { return {group, element_}; }

  constexpr bool isGroupLength() const { return element_ == 0; }
  constexpr bool hasOddGroup() const { return (group_ & 1) != 0; }

  /// Whether this is an element (gggg,0010-00FF) that reserves a private block (PS3.5 7.8.1).
  constexpr bool isPrivateCreator() const {
    return hasOddGroup() && element_ >= 0x0010 && element_ <= 0x00FF;
  }

  constexpr void copyTagGroupElement(DcmTagId other) { *this = other; }

  /// "(gggg,eeee)" in lower case; question marks in place of the digits for no tag.
  PlainString asText() const;

  /// Whether an attribute with this tag may be covered by a digital signature (PS3.3 C.12.1.1.3).
  bool mayBeSigned() const;

  friend constexpr std::strong_ordering operator<=>(DcmTagId, DcmTagId) = default;

 private:
  uint16_t group_ = 0xFFFF;
  uint16_t element_ = 0xFFFF;
};

std::ostream& operator<<(std::ostream& out, DcmTagId id);

}  // namespace zolpren
