/*
 * Files dictionary entries in a fixed number of buckets, each kept in tag order. `bucketIndex`
 * picks the bucket from the tag alone, so entries of different creators for one tag share a
 * bucket, and storing, finding and removing all go through it to meet the same one. `findInBucket`
 * then compares both tag and creator. `size_` has to follow each insertion and removal.
 */
#include "data/dict/hash_dict.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace zolpren {
namespace {

/// A much used group, and the fraction of the table at which its slice of buckets ends. Each slice
/// starts where the one before ends.
struct Slice {
  uint16_t group;
  double end;
};

// Must stay sorted by group for the binary search, with rising ends of at most 1, or an index
// would leave the table.
constexpr Slice kSlices[] = {
    {0x0000, 0.0346608}, {0x0002, 0.0420354}, {0x0004, 0.0560472}, {0x0008, 0.129056},
    {0x0010, 0.153392},  {0x0018, 0.337021},  {0x0020, 0.376844},  {0x0028, 0.463127},
    {0x0032, 0.482301},  {0x0038, 0.498525},  {0x0040, 0.567847},  {0x0041, 0.590708},
    {0x0050, 0.596608},  {0x0054, 0.65413},   {0x0088, 0.660029},  {0x1000, 0.665192},
    {0x1010, 0.666667},  {0x2000, 0.672566},  {0x2010, 0.684366},  {0x2020, 0.690265},
    {0x2030, 0.692478},  {0x2040, 0.699115},  {0x2050, 0.701327},  {0x2100, 0.70944},
    {0x2110, 0.713127},  {0x2120, 0.716077},  {0x2130, 0.722714},  {0x3002, 0.735251},
    {0x3004, 0.751475},  {0x3006, 0.783923},  {0x300A, 0.949115},  {0x300C, 0.967552},
    {0x300E, 0.970501},  {0x4000, 0.972714},  {0x4008, 0.993363},  {0x7FE0, 0.99705},
    {0xFFFC, 0.997788},  {0xFFFE, 1},
};

/// The first bucket of a group's slice and the one behind its last.
std::pair<size_t, size_t> bucketsOfGroup(uint16_t group) {
  const Slice* slice = std::ranges::lower_bound(kSlices, group, {}, &Slice::group);
  if (slice == std::end(kSlices) || slice->group != group) {
    // Groups not listed spread over buckets 0 to 2045, which they share with the listed ones.
    return {0, DcmHashDict::kBucketCount - 1};
  }
  // Group 0x0010 runs from 2047 * 0.129056 to 2047 * 0.153392, cut to bucket 264 up to, but not
  // including, 313.
  const double start = slice == std::begin(kSlices) ? 0 : slice[-1].end;
  return {static_cast<size_t>(DcmHashDict::kBucketCount * start),
          static_cast<size_t>(DcmHashDict::kBucketCount * slice->end)};
}

auto findInBucket(auto& bucket, DcmTagId id, const char* creator) {
  return std::ranges::find_if(bucket, [&](const DcmDictionaryEntry& entry) {
    return entry.id() == id && entry.hasCreator(creator);
  });
}

}  // namespace

size_t DcmHashDict::bucketIndex(DcmTagId id) {
  constexpr uint32_t kWithoutTopBit = 0x7FFFFFFF;
  const auto [first, end] = bucketsOfGroup(id.groupNumber());
  // The test avoids a modulo by zero should a slice be too narrow for a bucket.
  return end > first ? first + (id.key() & kWithoutTopBit) % (end - first) : first;
}

void DcmHashDict::storeEntry(DcmDictionaryEntry entry) {
  DcmDictionaryEntryList& bucket = buckets_[bucketIndex(entry.id())];
  const auto old = findInBucket(bucket, entry.id(), entry.privateCreator());
  if (old != bucket.end()) {
    *old = std::move(entry);
    return;
  }
  // Among equal tags the new entry goes in front of those stored earlier.
  const auto place = std::ranges::lower_bound(bucket, entry.id(), {}, &DcmDictionaryEntry::id);
  bucket.insert(place, std::move(entry));
  ++size_;
}

const DcmDictionaryEntry* DcmHashDict::lookUpEntry(DcmTagId id, const char* creator) const {
  const DcmDictionaryEntry* entry = findExactEntry(id, creator);
  if (entry != nullptr || creator == nullptr) return entry;
  // Element 0x1042 is tried again as 0x0042, which may lie in another bucket, so the second search
  // computes its own index.
  const uint16_t placeInBlock = id.elementNumber() & 0x00FF;
  return findExactEntry({id.groupNumber(), placeInBlock}, creator);
}

const DcmDictionaryEntry* DcmHashDict::findExactEntry(DcmTagId id, const char* creator) const {
  const DcmDictionaryEntryList& bucket = buckets_[bucketIndex(id)];
  const auto entry = findInBucket(bucket, id, creator);
  return entry != bucket.end() ? &*entry : nullptr;
}

void DcmHashDict::removeEntry(DcmTagId id, const char* creator) {
  DcmDictionaryEntryList& bucket = buckets_[bucketIndex(id)];
  const auto entry = findInBucket(bucket, id, creator);
  // An absent entry is no error and leaves the count alone.
  if (entry != bucket.end()) {
    bucket.erase(entry);
    --size_;
  }
}

void DcmHashDict::clear() {
  for (DcmDictionaryEntryList& bucket : buckets_) {
    bucket.clear();
  }
  size_ = 0;
}

void DcmHashDict::printStatistics(std::ostream& out) const {
  out << "DcmHashDict: size=" << kBucketCount << ", total entries=" << size_ << '\n';
  std::vector<size_t> bucketsOfLength;
  for (size_t index = 0; index < kBucketCount; ++index) {
    const size_t length = buckets_[index].size();
    out << "    hashTab[" << index << "]: " << length << " entries\n";
    // Grows the tally but never shrinks it: bucket lengths 0, 2, 0 give {2, 0, 1}.
    bucketsOfLength.resize(std::max(bucketsOfLength.size(), length + 1));
    ++bucketsOfLength[length];
  }
  out << "Bucket Sizes\n";
  for (size_t length = 0; length < bucketsOfLength.size(); ++length) {
    out << "    entries{" << length << "}: " << bucketsOfLength[length] << " buckets\n";
  }
}

}  // namespace zolpren
