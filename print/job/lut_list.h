#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "pstate/common/sequence_list.h"
#include "pstate/lut/presentation_lut.h"

namespace zolpren {

class StoredPrintImageBoxList;
struct DimseMessage;

/// The presentation LUTs of a print job, or those that a printer has been asked to create. Boxes
/// name them by their instance UIDs, so a LUT does not change once it is in the list.
class StoredPrintPresentationLutList : private SequenceList<PresentationLut> {
 public:
  StoredPrintPresentationLutList();

  using SequenceList::attachLog;
  using SequenceList::empty;
  using SequenceList::size;

  void clear();

  /// Appends every item of the PresentationLUTContentSequence, also those that fail to read, and
  /// returns the first failure.
  StatusCondition readFromItem(const DcmItem& dataset);

  /// An empty list writes nothing.
  StatusCondition writeToItem(DcmItem& dataset) const;

  /// The first LUT with exactly this instance UID, or null. It lasts until it is removed.
  const PresentationLut* findByUID(std::string_view instanceUID) const;

  /// The UID of the listed LUT that stands for `lut`, of which a copy is added when none does yet;
  /// empty for null. `invert` mirrors a table. INVERSE is listed as IDENTITY, since the pixels of
  /// a hardcopy image have been inverted already.
  std::string_view addUnlessEquivalent(const PresentationLut* lut, bool invert);

  /// Null is ignored.
  void adoptLut(std::unique_ptr<PresentationLut> lut);

  /// Deletes every LUT but the one to keep and those that one of the boxes refers to.
  void purgeUnused(std::string_view uidToKeep, const StoredPrintImageBoxList& boxes);

  /// The provider's handling of an N-DELETE request. The response is touched only on failure.
  void removeByUID(const DimseMessage& request, DimseMessage& response);

 private:
  void rebuildIndex();

  std::unordered_map<PlainString, size_t, std::hash<PlainString>, std::equal_to<>> indexByUID_;
};

}  // namespace zolpren
