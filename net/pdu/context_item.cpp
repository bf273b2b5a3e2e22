/*
 * Builds presentation context records and finds them by ID, through a linear search or a table
 * with one slot per possible ID, both of which give the first of any duplicates.
 */
#include "net/pdu/context_item.h"

#include <algorithm>
#include <utility>

namespace zolpren {

DulContextItem makeContextItem(DulRole proposedRole, DulRole acceptedRole, uint8_t contextID,
                               ContextResult result, std::string_view abstractSyntax,
                               std::string_view acceptedTransferSyntax,
                               std::span<const std::string_view> transferSyntaxes) {
  DulContextItem item;
  item.contextID = contextID;
  item.abstractSyntax = abstractSyntax;
  item.acceptedTransferSyntax = acceptedTransferSyntax;
  item.result = result;
  item.proposedRole = proposedRole;
  item.acceptedRole = acceptedRole;
  for (const std::string_view syntax : transferSyntaxes) {
    // If all are empty the list stays empty, and buildContextItems refuses such a context in a
    // request.
    if (!syntax.empty()) DulQueue_enqueue(item.transferSyntaxes, {syntax});
  }
  return item;
}

void freeContextList(DulContextList& list) { list = {}; }

const DulContextItem* findContextById(const DulContextList& list, uint8_t contextID) {
  const auto found = std::ranges::find(list, contextID, &DulContextItem::contextID);
  return found == list.end() ? nullptr : &*found;
}

DulContextItem* findContextById(DulContextList& list, uint8_t contextID) {
  // Casting const away is sound because the caller's list is not const.
  return const_cast<DulContextItem*>(findContextById(std::as_const(list), contextID));
}

DulContextIndex::DulContextIndex(DulContextList& list) {
  for (DulContextItem& context : list) {
    // With IDs 1, 3, 1, slot 1 keeps the first context. Contexts enqueued later are not indexed.
    if (!byID_[context.contextID]) byID_[context.contextID] = &context;
  }
}

}  // namespace zolpren
