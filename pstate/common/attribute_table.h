#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "data/tree/item.h"
#include "data/tree/sequence.h"
#include "pstate/common/element_values.h"

/// Copying between the elements of an item and the elements that an object holds as members. A
/// member knows its tag; searches never descend into sequences.
namespace zolpren {

/// For members of the repeating groups: the group that replaces the one in their tags.
using RepeatingGroup = std::optional<uint16_t>;

/// Copies the bytes of the item's element into `member`, whatever VR they came with, and loads
/// them. An absent element is no error and leaves the member alone; a sequence in its place is
/// `DcmCondIllegalCall`.
StatusCondition readAttribute(const DcmItem& item, DcmElement& member, RepeatingGroup group = {});

/// Reads all of them, and returns the first failure.
StatusCondition readAttributes(const DcmItem& item,
                               std::derived_from<DcmElement> auto&... members) {
  StatusCondition result;
  (result.keepFirstFailure(readAttribute(item, members)), ...);
  return result;
}

/// Inserts a copy of `member` in place of any element of its tag.
StatusCondition insertCopy(DcmItem& item, const DcmElement& member, RepeatingGroup group = {});

/// The same, unless the member is empty.
StatusCondition insertCopyIfSet(DcmItem& item, const DcmElement& member, RepeatingGroup group = {});

/// Inserts copies of all, up to the first failure.
StatusCondition insertCopies(DcmItem& item, const std::derived_from<DcmElement> auto&... members) {
  StatusCondition result;
  static_cast<void>(((result = insertCopy(item, members)).good() && ...));
  return result;
}

/// An absent sequence is no error and gives null. Any other element under the tag is
/// `DcmCondIllegalCall`.
StatusCondition findOptionalSequence(const DcmItem& item, DcmTagId sequenceTag,
                                     const DcmSequenceOfItems*& sequence);

/// How many items a sequence may have of which only the first is of interest.
enum class ItemCount : uint8_t { exactlyOne, atLeastOne };

/// As `findOptionalSequence`, for the first item. A sequence with the wrong number of items is
/// `DcmCondTagNotFound`.
StatusCondition findOptionalItem(const DcmItem& item, DcmTagId sequenceTag, ItemCount count,
                                 const DcmItem*& found);

/// One row of an `AttributeTable`: a member of `Owner`, and whether it is written when empty.
template <typename Owner>
struct Attribute {
  DcmElement& (*member)(Owner&);
  const DcmElement& (*constMember)(const Owner&);
  void (*reset)(Owner&);
  bool writtenWhenEmpty;
};

namespace detail {

template <auto Member, typename Owner, typename Element>
constexpr Attribute<Owner> makeAttribute(Element Owner::*, bool writtenWhenEmpty) {
  return {[](Owner& owner) -> DcmElement& { return owner.*Member; },
          [](const Owner& owner) -> const DcmElement& { return owner.*Member; },
          [](Owner& owner) { owner.*Member = Element((owner.*Member).tag().id()); },
          writtenWhenEmpty};
}

}  // namespace detail

/// The row of a member that is written even when it is empty, and of one that is not.
template <auto Member>
inline constexpr auto always = detail::makeAttribute<Member>(Member, true);
template <auto Member>
inline constexpr auto ifSet = detail::makeAttribute<Member>(Member, false);

/// Lists the element members of a class once, for reading, writing and clearing:
///
///     AttributeTable<Layer> Layer::attributes() {
///       static constexpr Attribute<Layer> kRows[] = {always<&Layer::name_>, ifSet<&Layer::note_>};
///       return AttributeTable<Layer>(kRows);
///     }
template <typename Owner>
class AttributeTable {
 public:
  /// Borrows the rows.
  constexpr explicit AttributeTable(std::span<const Attribute<Owner>> rows) : rows_(rows) {}

  /// `readAttribute` for every row; returns the first failure.
  StatusCondition read(Owner& owner, const DcmItem& item, RepeatingGroup group = {}) const {
    StatusCondition result;
    for (const Attribute<Owner>& row : rows_) {
      result.keepFirstFailure(readAttribute(item, row.member(owner), group));
    }
    return result;
  }

  StatusCondition write(const Owner& owner, DcmItem& item, RepeatingGroup group = {}) const {
    for (const Attribute<Owner>& row : rows_) {
      const DcmElement& member = row.constMember(owner);
      if (row.writtenWhenEmpty || !member.isEmpty()) RETURN_IF_BAD(insertCopy(item, member, group));
    }
    return StatusNormal;
  }

  /// Empties every member, and gives it back the dictionary's VR.
  void clear(Owner& owner) const {
    for (const Attribute<Owner>& row : rows_) {
      row.reset(owner);
    }
  }

 private:
  std::span<const Attribute<Owner>> rows_;
};

}  // namespace zolpren
