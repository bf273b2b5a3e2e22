/*
 * Keeps private creators under their own tags, and finds the one for a private element by working
 * out the creator's tag from the element number.
 */
#include "data/tree/private_creator_cache.h"

#include "data/tree/element.h"

namespace zolpren {

void DcmPrivateCreatorCache::updateCache(const DcmNode* node) {
  if (node == nullptr || !node->tag().isPrivateCreator() || !node->isLeafNode()) return;
  const auto* element = nodeCast<DcmElement>(node);
  const char* text = nullptr;
  if (element != nullptr && element->getRawText(text).good() && text != nullptr) {
    creators_.try_emplace(node->tag().id(), std::make_shared<const std::string>(text));
  }
}

DcmTagDescriptor::SharedCreator DcmPrivateCreatorCache::findPrivateCreator(DcmTagId id) const {
  // The high byte names the block: (0029,1023) lies in block 0x10, so its creator is (0029,0010).
  const auto block = static_cast<uint16_t>(id.elementNumber() >> 8);
  const auto creator = creators_.find({id.groupNumber(), block});
  return creator != creators_.end() ? creator->second : nullptr;
}

}  // namespace zolpren
