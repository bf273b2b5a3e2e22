/*
 * Keeps attribute definitions in two stores: a hash table for single tags and a vector for ranges
 * of tags. Construction fills them in layers, first a small skeleton, then the built-in table,
 * then external files, and a later entry replaces an earlier one with the same key. Lookup by tag
 * prefers the single tag and then takes the first range that fits. Storing therefore keeps a
 * narrow range ahead of the wider ones that enclose it, and changing that order would change what
 * lookups find.
 */
#include "data/dict/dictionary.h"

#include <algorithm>
#include <span>
#include <utility>

namespace zolpren {
namespace {

using enum DcmRangeRestriction;

// The first two rows are ranges over all groups, odd ones included, so (0010,0000) is found as a
// group length even without the built-in table.
constexpr DcmAttributeDefinition kSkeleton[] = {
    {{0x0000, 0xFFFF}, {0x0000}, EVR_UL, "GenericGroupLength", {1}, "GENERIC"},
    {{0x0000, 0xFFFF}, {0x0001}, EVR_UL, "GenericGroupLengthToEnd", {1}, "GENERIC"},
    {{0xFFFE}, {0xE000}, EVR_na, "Item", {1}, "DICOM3"},
    {{0xFFFE}, {0xE00D}, EVR_na, "ItemDelimitationItem", {1}, "DICOM3"},
    {{0xFFFE}, {0xE0DD}, EVR_na, "SequenceDelimitationItem", {1}, "DICOM3"},
};

constexpr DcmAttributeDefinition kBuiltIn[] = {
#include "data/dict/built_in_rows.inc"
};

void storeConstants(DcmDataDictionary& dictionary,
                    std::span<const DcmAttributeDefinition> definitions) {
  for (const DcmAttributeDefinition& definition : definitions) {
    // The texts are literals in constant tables and outlive the dictionary, so copying them would
    // only cost time and memory.
    dictionary.storeEntry(DcmDictionaryEntry(definition, /*copyStrings=*/false));
  }
}

// Takes the list as `auto&`, so a constant list gives a constant iterator and a changeable one an
// iterator to assign through or erase.
auto findSameKey(auto& entries, const DcmDictionaryEntry& wanted) {
  return std::ranges::find_if(
      entries, [&](const DcmDictionaryEntry& entry) { return entry.hasSameKey(wanted); });
}

}  // namespace

DcmDataDictionary::DcmDataDictionary(bool loadBuiltIn, bool loadExternal) {
  storeConstants(*this, kSkeleton);
  if (loadBuiltIn) {
    storeConstants(*this, kBuiltIn);
    // The skeleton has 5 entries. A built-in row with one of their keys replaces it and adds
    // nothing to the size, so only further keys count as loaded.
    loaded_ = size() > std::size(kSkeleton);
  }
  if (loadExternal && loadExternalFiles()) {
    loaded_ = true;
  }
}

void DcmDataDictionary::storeEntry(DcmDictionaryEntry entry) {
  if (!entry.isRange()) {
    singleTags_.storeEntry(std::move(entry));
    return;
  }
  // A replaced range keeps its place, which is right because its bounds are the same.
  if (const auto old = findSameKey(ranges_, entry); old != ranges_.end()) {
    *old = std::move(entry);
    return;
  }
  // With (0000-ffff,0000) stored, a new (6000-60ff,0000) goes in front of it, or lookups would
  // never reach it. If nothing encloses the new range, the position is the end.
  const auto wider = std::ranges::find_if(
      ranges_, [&](const DcmDictionaryEntry& stored) { return stored.encloses(entry); });
  ranges_.insert(wider, std::move(entry));
}

const DcmDictionaryEntry* DcmDataDictionary::lookUpEntry(DcmTagId id, const char* creator) const {
  if (const DcmDictionaryEntry* entry = singleTags_.lookUpEntry(id, creator)) return entry;
  const auto range = std::ranges::find_if(
      ranges_, [&](const DcmDictionaryEntry& entry) { return entry.contains(id, creator); });
  return range != ranges_.end() ? &*range : nullptr;
}

// Looks at the entries one by one, since the hash table is keyed by tag and not by name.
const DcmDictionaryEntry* DcmDataDictionary::findEntryByName(std::string_view name) const {
  const auto hasName = [name](const DcmDictionaryEntry& entry) {
    return entry.name() != nullptr && name == entry.name();
  };
  const DcmDictionaryEntry* privateEntry = nullptr;
  for (const DcmDictionaryEntryList& bucket : singleTags_.buckets()) {
    for (const DcmDictionaryEntry& entry : bucket) {
      if (!hasName(entry)) continue;
      // An even group is a standard attribute and ends the search at once. An odd group is
      // private, and the first such match is only kept as a last resort.
      if (!entry.id().hasOddGroup()) return &entry;
      if (privateEntry == nullptr) {
        privateEntry = &entry;
      }
    }
  }
  const auto range = std::ranges::find_if(ranges_, hasName);
  return range != ranges_.end() ? &*range : privateEntry;
}

const DcmDictionaryEntry* DcmDataDictionary::findMatchingEntry(
    const DcmDictionaryEntry& entry) const {
  // Compares keys, not coverage: a single tag that lies inside a stored range does not match that
  // range.
  if (!entry.isRange()) return singleTags_.findExactEntry(entry.id(), entry.privateCreator());
  const auto range = findSameKey(ranges_, entry);
  return range != ranges_.end() ? &*range : nullptr;
}

void DcmDataDictionary::discardEntry(const DcmDictionaryEntry& entry) {
  if (!entry.isRange()) {
    singleTags_.removeEntry(entry.id(), entry.privateCreator());
  } else if (const auto range = findSameKey(ranges_, entry); range != ranges_.end()) {
    ranges_.erase(range);
  }
}

// Removes the skeleton too, so group lengths and delimiters are no longer found until stored
// again. `isLoaded` keeps its answer, because it tells about construction.
void DcmDataDictionary::clear() {
  singleTags_.clear();
  ranges_.clear();
}

}  // namespace zolpren
