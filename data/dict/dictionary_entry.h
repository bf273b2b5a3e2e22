#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "data/base/tag_id.h"
#include "data/base/vr.h"

namespace zolpren {

enum class DcmRangeRestriction : int32_t { none = 0, odd = 1, even = 2 };

/// The group numbers or the element numbers that an entry stands for; both bounds are included.
struct DcmNumberRange {
  uint16_t low = 0;
  uint16_t high = low;
  DcmRangeRestriction restriction = DcmRangeRestriction::none;

  constexpr bool contains(uint16_t number) const {
    const auto excluded = number % 2 == 0 ? DcmRangeRestriction::odd : DcmRangeRestriction::even;
    return low <= number && number <= high && restriction != excluded;
  }

  /// Compares the bounds only.
  constexpr bool encloses(DcmNumberRange other) const {
    return low <= other.low && other.high <= high;
  }

  friend constexpr bool operator==(DcmNumberRange, DcmNumberRange) = default;
};

/// How many values an attribute may have.
struct DcmMultiplicity {
  static constexpr int32_t kUnbounded = -1;

  int32_t minimum = 1;
  int32_t maximum = minimum;

  friend constexpr bool operator==(DcmMultiplicity, DcmMultiplicity) = default;
};

/// What the dictionary says about one tag, or about a range of tags. Any of the texts may be null.
struct DcmAttributeDefinition {
  DcmNumberRange groups;
  DcmNumberRange elements;
  DcmVRInfo vr;
  const char* name = nullptr;
  DcmMultiplicity multiplicity{};
  const char* version = nullptr;
  const char* privateCreator = nullptr;
};

/// A definition together with the ownership of its texts. Copied freely.
class DcmDictionaryEntry {
 public:
  /// Without `copyStrings` the texts must live as long as the entry and its copies.
  explicit DcmDictionaryEntry(const DcmAttributeDefinition& definition, bool copyStrings = true);

  /// The lowest tag.
  DcmTagId id() const { return {groups().low, elements().low}; }
  DcmNumberRange groups() const { return definition_.groups; }
  DcmNumberRange elements() const { return definition_.elements; }
  DcmVRInfo vr() const { return definition_.vr; }
  const char* name() const { return definition_.name; }
  DcmMultiplicity multiplicity() const { return definition_.multiplicity; }
  const char* version() const { return definition_.version; }
  const char* privateCreator() const { return definition_.privateCreator; }

  bool isRange() const {
    return groups().low != groups().high || elements().low != elements().high;
  }

  /// Null matches only an entry without a creator.
  bool hasCreator(const char* creator) const;

  bool contains(DcmTagId tagId, const char* creator) const {
    return elements().contains(tagId.elementNumber()) && groups().contains(tagId.groupNumber()) &&
           hasCreator(creator);
  }

  /// Whether `other` has the same creator and lies within these bounds.
  bool encloses(const DcmDictionaryEntry& other) const;

  /// Whether `other` has the same creator, bounds and restrictions.
  bool hasSameKey(const DcmDictionaryEntry& other) const;

 private:
  struct Texts;

  DcmAttributeDefinition definition_;
  std::shared_ptr<const Texts> texts_;
};

using DcmDictionaryEntryList = std::vector<DcmDictionaryEntry>;

std::ostream& operator<<(std::ostream& out, const DcmDictionaryEntry& entry);

/// Writes "(nil)" for null.
std::ostream& operator<<(std::ostream& out, const DcmDictionaryEntry* entry);

}  // namespace zolpren
