#pragma once

#include <map>

#include "data/base/tag.h"

namespace zolpren {

class DcmNode;

/// The creators of the private blocks of one item, collected while the item is read, so that
/// private tags can be looked up in the dictionary (PS3.5 7.8.1).
class DcmPrivateCreatorCache {
 public:
  /// Remembers `node` if it is a creator element with a readable text, and ignores anything else.
  /// The first creator of a block stays.
  void updateCache(const DcmNode* node);

  /// The creator of the block that `id` lies in, or null.
  DcmTagDescriptor::SharedCreator findPrivateCreator(DcmTagId id) const;

  void clear() { creators_.clear(); }

 private:
  /// By the tag of the creator element.
  std::map<DcmTagId, DcmTagDescriptor::SharedCreator> creators_;
};

}  // namespace zolpren
