#pragma once

#include <cstdint>

#include "pstate/common/attribute_table.h"

namespace zolpren {

/// The three attributes of a modality, VOI or presentation lookup table (PS3.3 C.11).
///
/// Descriptors arrive as US or SS and data as US or OW. Both are held in elements of the US class,
/// through which the image engine reads them, and are written with the VR that they came with. An
/// image that was given the table borrows `data`.
struct LutElements {
  /// The positions of the descriptor's values.
  static constexpr uint32_t kEntryCount = 0;
  static constexpr uint32_t kFirstMapped = 1;
  static constexpr uint32_t kBitsPerEntry = 2;
  static constexpr uint32_t kDescriptorValues = 3;

  /// Whether there are data and a descriptor of three values. They are not compared.
  bool isComplete() const;

  /// Copies the elements, of whatever class. Unless they make a complete table, the result is
  /// `DcmCondIllegalCall` and nothing changes.
  StatusCondition assign(const DcmElement& newDescriptor, const DcmElement& newData,
                         const DcmElement& newExplanation);

  void clear() { *this = LutElements(); }

  /// `item` is one of a LUT sequence. Nothing is checked, and what is absent stays as it is.
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  /// Reads the first item of a LUT sequence, with the results of `findOptionalItem`.
  StatusCondition readFromSequence(const DcmItem& parent, DcmTagId sequenceTag, ItemCount count);
  StatusCondition writeAsSequence(DcmItem& parent, DcmTagId sequenceTag) const;

  DcmUShortElement descriptor{DcmTagDescriptor(tag::LUTDescriptor, EVR_US)};
  DcmLongStringElement explanation{tag::LUTExplanation};
  DcmUShortElement data{DcmTagDescriptor(tag::LUTData, EVR_US)};
};

}  // namespace zolpren
