#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "image/base/sample_buffer.h"
#include "support/base/plain_string.h"

namespace zolpren {

/// How two lookup tables relate.
enum class TableComparison : int32_t {
  Equal = 0,
  /// One of the two is missing or invalid.
  Invalid = 1,
  /// Count, first input value or bits differ.
  DescriptorsDiffer = 2,
  EntriesDiffer = 3,
};

/// A lookup table of 16-bit entries: modality, VOI, presentation and display LUTs alike.
class DiTableBase {
 public:
  static constexpr uint32_t kMaxCount = 65536;

  DiTableBase(const DiTableBase&) = delete;
  DiTableBase& operator=(const DiTableBase&) = delete;
  virtual ~DiTableBase() = default;

  /// A valid table has 1 to 65536 entries.
  bool isValid() const { return !entries_.empty(); }
  uint32_t count() const { return count_; }

  /// The input value that entry 0 maps, as its 16-bit pattern: negative for signed input when the
  /// top bit is set.
  uint16_t firstEntry() const { return firstEntry_; }

  /// No entry exceeds 2^bits - 1.
  uint16_t bits() const { return bits_; }
  uint16_t minimum() const { return minimum_; }
  uint16_t maximum() const { return maximum_; }
  const PlainString& explanation() const { return explanation_; }

  /// Empty unless the table is valid.
  std::span<const uint16_t> entries() const { return entries_; }

  /// The entry of a valid table at `index`; the first or the last for an index outside it.
  uint16_t clampedEntry(int64_t index) const {
    return entries_[static_cast<size_t>(std::clamp<int64_t>(index, 0, int64_t{count_} - 1))];
  }

  TableComparison compare(const DiTableBase* other) const;
  bool equals(const DiTableBase& other) const { return compare(&other) == TableComparison::Equal; }

 protected:
  explicit DiTableBase(uint32_t count = 0, uint16_t bits = 0) : count_(count), bits_(bits) {}

  /// Makes `array` the table's entries. Without an array the table becomes invalid.
  void adoptEntries(SampleBuffer array);

  uint32_t count_;
  uint16_t firstEntry_ = 0;
  uint16_t bits_;
  uint16_t minimum_ = 0;
  uint16_t maximum_ = 0;
  PlainString explanation_;
  /// The entries in use: `ownedEntries_` when there are any, else borrowed.
  std::span<const uint16_t> entries_;
  SampleBuffer ownedEntries_;
};

}  // namespace zolpren
