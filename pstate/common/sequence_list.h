#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "pstate/common/attribute_table.h"
#include "pstate/common/owned_list.h"

namespace zolpren {

enum class WhenEmpty : uint8_t { writeNothing, writeEmptySequence };

/// A list that stands for one sequence. `Item` reads and writes one of its items with
/// `readFromItem(item, options...)` and `writeToItem(item, options...)`.
template <typename Item>
class SequenceList : public OwnedList<Item> {
 public:
  /// Appends every item of the sequence, also those that fail to read, and returns the first
  /// failure. An absent sequence is no error.
  StatusCondition readFromItem(const DcmItem& parent, const auto&... options) {
    const DcmSequenceOfItems* sequence = nullptr;
    RETURN_IF_BAD(findOptionalSequence(parent, sequenceTag_, sequence));
    if (!sequence) return StatusNormal;

    StatusCondition result;
    for (const DcmItem& source : *sequence) {
      result.keepFirstFailure(this->append(this->makeItem()).readFromItem(source, options...));
    }
    return result;
  }

  /// Replaces the sequence in `parent`, which a failure leaves unchanged. The second form is for
  /// items that complete themselves as they are written.
  StatusCondition writeToItem(DcmItem& parent, const auto&... options) const {
    return writeItems(*this, parent, options...);
  }
  StatusCondition writeToItem(DcmItem& parent, const auto&... options) {
    return writeItems(*this, parent, options...);
  }

 protected:
  SequenceList(DcmTagId sequenceTag, WhenEmpty whenEmpty)
      : sequenceTag_(sequenceTag), whenEmpty_(whenEmpty) {}

 private:
  static StatusCondition writeItems(auto& list, DcmItem& parent, const auto&... options) {
    if (list.empty() && list.whenEmpty_ == WhenEmpty::writeNothing) return StatusNormal;

    auto sequence = std::make_unique<DcmSequenceOfItems>(list.sequenceTag_);
    for (auto& item : list) {
      auto target = std::make_unique<DcmItem>();
      RETURN_IF_BAD(item.writeToItem(*target, options...));
      RETURN_IF_BAD(sequence->appendItem(std::move(target)));
    }
    return parent.insert(std::move(sequence), /*replaceOld=*/true);
  }

  DcmTagId sequenceTag_;
  WhenEmpty whenEmpty_;
};

}  // namespace zolpren
