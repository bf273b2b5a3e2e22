#pragma once

#include <cstddef>
#include <iosfwd>
#include <vector>

#include "data/dict/dictionary_entry.h"

namespace zolpren {

/// The dictionary's single-tag entries, by tag and private creator. Each much used group has a
/// slice of the buckets to itself. An entry found stays valid until the table changes.
class DcmHashDict {
 public:
  static constexpr size_t kBucketCount = 2047;

  static size_t bucketIndex(DcmTagId id);

  /// Replaces an entry with the same tag and creator.
  void storeEntry(DcmDictionaryEntry entry);

  /// The entry with this tag and creator (null for none), or null.
  const DcmDictionaryEntry* findExactEntry(DcmTagId id, const char* creator) const;

  /// Like `findExactEntry`, but with a creator it also tries the low byte of the element alone,
  /// under which private entries are written whatever block they come to lie in.
  const DcmDictionaryEntry* lookUpEntry(DcmTagId id, const char* creator) const;

  void removeEntry(DcmTagId id, const char* creator);
  void clear();

  size_t size() const { return size_; }

  /// All entries; each bucket is in the order of the tags.
  const std::vector<DcmDictionaryEntryList>& buckets() const { return buckets_; }

  /// The length of every bucket, and how many buckets have each length.
  void printStatistics(std::ostream& out) const;

 private:
  std::vector<DcmDictionaryEntryList> buckets_ = std::vector<DcmDictionaryEntryList>(kBucketCount);
  size_t size_ = 0;
};

}  // namespace zolpren
