// The pass that settles group lengths and trailing padding before an item is written.

#include <utility>

#include "data/dict/tags.h"
#include "data/tree/coding.h"
#include "data/tree/element_factory.h"
#include "data/tree/item.h"
#include "data/tree/sequence.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

std::unique_ptr<DcmElement> newGroupLength(uint16_t group) {
  return newElementOfVR(DcmTagDescriptor(group, 0, EVR_UL));
}

/// Drops the elements that are to go, and puts a UL wherever a group length is to be.
DcmObjectList::Nodes rearrange(DcmObjectList::Nodes nodes, DcmGroupLengthEncoding groupLengths,
                               DcmPaddingEncoding padding) {
  DcmObjectList::Nodes kept;
  kept.reserve(nodes.size());
  for (auto& node : nodes) {
    const DcmTagId id = node->tag().id();
    // Old padding goes even when new padding is to be made. Otherwise it would count towards the
    // size, and the new element would meet its own tag already present.
    if (id == tag::DataSetTrailingPadding && padding != paddingUnchanged) continue;
    if (id.isGroupLength() && groupLengths != groupLengthUnchanged) {
      // Only recalculation keeps existing group lengths. For `groupLengthCreate` they are dropped
      // as well, and fresh ones are made below.
      if (groupLengths != groupLengthRecalculate) continue;
      if (node->kind() != EVR_UL) {
        node = newGroupLength(id.groupNumber());
        printErrorLine("DcmItem: Group Length with VR other than UL found, corrected.");
      }
    }
    // Comparing with the last kept element means that dropped ones open no group: a group that
    // held only its length vanishes. With `groupLengthCreate`, elements of groups 8, 8 and 10
    // become length, 8, 8, length, 10. This needs the nodes in tag order.
    const bool opensGroup = kept.empty() || kept.back()->tag().groupNumber() != id.groupNumber();
    if (opensGroup && groupLengths == groupLengthCreate) {
      kept.push_back(newGroupLength(id.groupNumber()));
    }
    kept.push_back(std::move(node));
  }
  return kept;
}

StatusCondition storeGroupLength(DcmElement& element, uint64_t size) {
  // A UL holds 32 bits, so a larger group is an error and is not cut short.
  if (size > UINT32_MAX) return DcmCondIllegalCall;
  const auto value = static_cast<uint32_t>(size);
  if (element.setValueU32(value).good()) return StatusNormal;

  // The old value was no whole number of ULs.
  RETURN_IF_BAD(element.makeEmpty());
  return element.setValueU32(value);
}

/// Gives each group length the size of the other elements of its group.
StatusCondition sumGroups(DcmItem& item, DcmXferSyntax xfer, DcmEncodingType encoding) {
  for (auto position = item.begin(); position != item.end();) {
    DcmElement& first = *position++;
    if (!first.tag().isGroupLength()) continue;

    uint64_t size = 0;
    const uint16_t group = first.tag().groupNumber();
    // Both loops share `position`, so the outer one resumes at the first element of the next
    // group. The length element itself is not counted: if 20 and 16 bytes follow it in its group,
    // it gets 36.
    for (; position != item.end() && position->tag().groupNumber() == group; ++position) {
      size += position->encodedSizeWithHeader(xfer, encoding);
    }
    RETURN_IF_BAD(storeGroupLength(first, size));
  }
  return StatusNormal;
}

/// Appends the element that brings `size` bytes up to a multiple of `padLength`.
StatusCondition appendPadding(DcmItem& item, uint64_t size, uint32_t padLength,
                              DcmXferSyntax xfer) {
  const DcmTagDescriptor paddingTag(tag::DataSetTrailingPadding, EVR_OB);
  const uint32_t headerSize = DcmTransferSyntaxInfo(xfer).headerSizeForVR(EVR_OB);
  // With 1000 bytes, a header of 12 and a `padLength` of 256, 1012 leaves 244, so the value takes
  // 12 bytes and the total is 1024. The outer remainder turns a full 256 into 0 when the header
  // alone fills the gap. `padLength` must not be 0.
  const uint64_t valueSize = (padLength - (size + headerSize) % padLength) % padLength;

  Buffer zeros;
  RETURN_IF_BAD(zeros.allocateZeroed(valueSize));
  return item.setElementArrayU8(paddingTag, zeros.as<uint8_t>(), /*replaceOld=*/false);
}

}  // namespace

StatusCondition DcmItem::updateGroupLengthsAndPadding(DcmGroupLengthEncoding groupLengths,
                                                      DcmPaddingEncoding padding,
                                                      DcmXferSyntax xfer, DcmEncodingType encoding,
                                                      uint32_t padLength, uint32_t subPadLength,
                                                      uint64_t instanceLength) {
  const bool pads = padding == paddingCreate;
  const bool sums = groupLengths == groupLengthCreate || groupLengths == groupLengthRecalculate;
  if (pads && (padLength % 2 != 0 || subPadLength % 2 != 0)) return DcmCondIllegalCall;
  // Sizes depend on the transfer syntax, so anything that measures needs a known one. These checks
  // run before the first change to the item.
  if ((pads || sums) && xfer == XS_Unknown) return DcmCondIllegalCall;
  if (groupLengths == groupLengthUnchanged && padding == paddingUnchanged) return StatusNormal;

  for (DcmElement& element : *this) {
    // Nested items are settled first, since the group lengths and padding out here measure their
    // final size. `subPadLength` is passed twice, so every deeper level is padded to the same
    // multiple.
    if (auto* sequence = element.isLeafNode() ? nullptr : nodeCast<DcmSequenceOfItems>(&element)) {
      RETURN_IF_BAD(sequence->updateGroupLengthsAndPadding(groupLengths, padding, xfer, encoding,
                                                           subPadLength, subPadLength));
    }
  }

  elements_.exchangeNodes(rearrange(elements_.exchangeNodes(), groupLengths, padding));
  // Sums must be stored before the size is taken below: a newly created group length is still
  // empty and would be measured without its 4 value bytes. The second pass after padding changes
  // values but not their sizes, so the multiple holds.
  if (sums) {
    RETURN_IF_BAD(sumGroups(*this, xfer, encoding));
  }
  if (!pads || padLength == 0) return StatusNormal;

  // Only a dataset has bytes in front of it that count. With 300 before and 724 of its own, 1024
  // is already a multiple of 256 and no padding is added.
  const uint64_t before = kind() == EVR_dataset ? instanceLength : 0;
  const uint64_t size = before + encodedValueLength(xfer, encoding);
  if (size % padLength == 0) return StatusNormal;
  RETURN_IF_BAD(appendPadding(*this, size, padLength, xfer));

  // The padding's own group may have a length too.
  return sums ? sumGroups(*this, xfer, encoding) : StatusNormal;
}

StatusCondition DcmSequenceOfItems::updateGroupLengthsAndPadding(
    DcmGroupLengthEncoding groupLengths, DcmPaddingEncoding padding, DcmXferSyntax xfer,
    DcmEncodingType encoding, uint32_t padLength, uint32_t subPadLength, uint64_t instanceLength) {
  // A sequence has no group lengths or padding of its own. It hands both pad lengths on unchanged,
  // and the first item that fails ends the pass.
  for (DcmItem& item : *this) {
    RETURN_IF_BAD(item.updateGroupLengthsAndPadding(groupLengths, padding, xfer, encoding,
                                                    padLength, subPadLength, instanceLength));
  }
  return StatusNormal;
}

}  // namespace zolpren
