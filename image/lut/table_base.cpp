/*
 * Compares two tables, descriptor fields before entries, and takes over entry arrays for a table.
 */
#include "image/lut/table_base.h"

#include <utility>

namespace zolpren {

TableComparison DiTableBase::compare(const DiTableBase* other) const {
  if (!isValid() || other == nullptr || !other->isValid()) return TableComparison::Invalid;
  if (count_ != other->count_ || firstEntry_ != other->firstEntry_ || bits_ != other->bits_) {
    return TableComparison::DescriptorsDiffer;
  }
  return std::ranges::equal(entries_, other->entries_) ? TableComparison::Equal
                                                       : TableComparison::EntriesDiffer;
}

void DiTableBase::adoptEntries(SampleBuffer array) {
  // The move comes first: the view must refer to the array held by the member, not to the
  // parameter.
  ownedEntries_ = std::move(array);
  entries_ = ownedEntries_.view<uint16_t>();
}

}  // namespace zolpren
