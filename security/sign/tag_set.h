#pragma once

#include <vector>

#include "data/base/tag_id.h"
#include "support/base/status.h"

namespace zolpren {

class DcmTagValueElement;

/// The values of an AT element, copied for quick look-ups.
class SigTagSet {
 public:
  /// Values that cannot be read are left out.
  explicit SigTagSet(const DcmTagValueElement& list);

  bool contains(DcmTagId id) const;

 private:
  std::vector<DcmTagId> sorted_;
};

/// Makes `id` the last value of `list`.
StatusCondition appendTag(DcmTagValueElement& list, DcmTagId id);

}  // namespace zolpren
