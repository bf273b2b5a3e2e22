/*
 * Copies the values of a tag list into a vector that is sorted once, so that look-ups can use
 * binary search, and appends single tags to such lists.
 */
#include "security/sign/tag_set.h"

#include <algorithm>

#include "data/values/numbers/number_elements.h"

namespace zolpren {

SigTagSet::SigTagSet(const DcmTagValueElement& list) {
  DcmTagId id;
  for (uint32_t position = 0; position < list.valueMultiplicity(); ++position) {
    // Reading stops at the first value that fails.
    if (list.getValueTag(id, position).bad()) break;
    sorted_.push_back(id);
  }
  std::ranges::sort(sorted_);
}

bool SigTagSet::contains(DcmTagId id) const { return std::ranges::binary_search(sorted_, id); }

StatusCondition appendTag(DcmTagValueElement& list, DcmTagId id) {
  return list.setValueTag(id, list.valueMultiplicity());
}

}  // namespace zolpren
