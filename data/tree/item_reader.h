#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "data/tree/element.h"
#include "data/tree/object_list.h"
#include "data/tree/private_creator_cache.h"

namespace zolpren {

/// What an item has to remember while it is read: where it began, the element in hand and the
/// private creators met so far. Every call is given the same list, the item's own.
class DcmItemReader {
 public:
  explicit DcmItemReader(uint64_t startPosition) : startPosition_(startPosition) {}

  uint64_t startPosition() const { return startPosition_; }
  bool isWithinElement() const { return pending_ != nullptr; }

  /// See `DcmItem::readNextElement`.
  StatusCondition readChildElement(DcmObjectList& elements, DcmReadStream& stream,
                                   DcmXferSyntax xfer, DcmGroupLengthEncoding groupLengths,
                                   uint32_t maxReadLength);

  /// Hands over the elements that are still held here.
  void finish(DcmObjectList& elements);

 private:
  StatusCondition readElementHeader(DcmReadStream& stream, DcmXferSyntax xfer,
                                    DcmTagDescriptor& elementTag, uint32_t& length) const;
  StatusCondition beginElement(DcmReadStream& stream, DcmXferSyntax xfer);
  void keepPending(DcmObjectList& elements);

  uint64_t startPosition_;
  DcmPrivateCreatorCache creators_;
  std::unique_ptr<DcmElement> pending_;
  DcmXferSyntax pendingXfer_ = XS_Unknown;

  /// Elements that came out of order. Sorting each in at once would take quadratic time.
  std::map<DcmTagId, std::unique_ptr<DcmElement>> stragglers_;
};

/// The warning about an element whose tag is below that of an earlier one.
void warnOfTagOrder(DcmTagId id);

}  // namespace zolpren
