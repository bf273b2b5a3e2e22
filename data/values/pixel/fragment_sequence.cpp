/*
 * Holds compressed pixels as the items of a sequence and narrows the sequence base class to what
 * such data allows. Fragments are reached by moving the cursor of the item list and then acting on
 * the node under it, so the two steps belong together. Reading and writing first bind the object
 * to a transfer syntax, or check the one it has, and then leave the work to the base class with
 * the length forced to undefined.
 */
#include "data/values/pixel/fragment_sequence.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "data/dict/tags.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

constexpr size_t kKilobyte = 1024;

}  // namespace

DcmFragmentSequence::DcmFragmentSequence() : DcmFragmentSequence({tag::PixelData, EVR_OB}) {}

// `length` is ignored, because a sequence of undefined length ends at a delimiter and not after a
// count of bytes.
DcmFragmentSequence::DcmFragmentSequence(const DcmTagDescriptor& tag, uint32_t /*length*/)
    : DcmSequenceOfItems(tag, kUndefinedLength) {
  setTagVR(EVR_OB);
}

std::unique_ptr<DcmNode> DcmFragmentSequence::duplicate() const {
  return std::make_unique<DcmFragmentSequence>(*this);
}

StatusCondition DcmFragmentSequence::assignFrom(const DcmNode& source) {
  const auto* other = nodeCast<DcmFragmentSequence>(&source);
  // A source of another kind is left to the base class. The assignment below copies `xfer_` too,
  // so this object becomes bound to the syntax of its source.
  if (other == nullptr) return DcmSequenceOfItems::assignFrom(source);
  *this = *other;
  return record(StatusNormal);
}

StatusCondition DcmFragmentSequence::insert(std::unique_ptr<DcmItem> /*item*/, uint32_t /*index*/,
                                            bool /*before*/) {
  // Closes the inherited route for ordinary items. The item was passed by value, so it is
  // destroyed with this call.
  return record(DcmCondIllegalCall);
}

StatusCondition DcmFragmentSequence::insertFragment(std::unique_ptr<DcmFragmentItem> fragment,
                                                    uint32_t position) {
  if (!fragment) return record(DcmCondIllegalCall);
  // In a list that has items, position 0 makes the new fragment the second one, behind the offset
  // table.
  items().moveCursorToIndex(position);
  items().insertAtPosition(std::move(fragment), DcmListMove::next);
  return record(StatusNormal);
}

StatusCondition DcmFragmentSequence::fragmentAt(uint32_t position, DcmFragmentItem*& fragment) {
  // A position without an item and an item of another class both end as null, and so as the same
  // error.
  fragment = nodeCast<DcmFragmentItem>(items().moveCursorToIndex(position));
  return record(fragment != nullptr ? StatusNormal : DcmCondIllegalCall);
}

StatusCondition DcmFragmentSequence::fragmentAt(uint32_t position,
                                                const DcmFragmentItem*& fragment) const {
  fragment = nodeCast<DcmFragmentItem>(items().moveCursorToIndex(position));
  return record(fragment != nullptr ? StatusNormal : DcmCondIllegalCall);
}

// The shared end of both removals, which must place the cursor first. When there is no node under
// it, `removed` is null and the call fails.
StatusCondition DcmFragmentSequence::removeAtCursor(std::unique_ptr<DcmFragmentItem>& removed) {
  removed = nodeCast<DcmFragmentItem>(items().unlinkCurrent());
  return record(removed ? StatusNormal : DcmCondIllegalCall);
}

StatusCondition DcmFragmentSequence::removeFragmentAt(uint32_t position,
                                                      std::unique_ptr<DcmFragmentItem>& removed) {
  items().moveCursorToIndex(position);
  return removeAtCursor(removed);
}

StatusCondition DcmFragmentSequence::removeFragment(const DcmFragmentItem* fragment,
                                                    std::unique_ptr<DcmFragmentItem>& removed) {
  items().moveCursorToNode(fragment);
  return removeAtCursor(removed);
}

StatusCondition DcmFragmentSequence::appendFrameAsFragments(LinkedList<uint32_t>& frameSizes,
                                                            std::span<const uint8_t> frame,
                                                            uint32_t fragmentKilobytes) {
  // Only a null pointer is refused. An empty frame with a valid pointer adds no fragment but still
  // records a size of 0.
  if (frame.data() == nullptr) return DcmCondIllegalCall;

  // With 64 kilobytes, a frame of 150000 bytes becomes fragments of 65536, 65536 and 18928 bytes.
  // Multiples of 1024 are even, so with a limit only the last fragment can have an odd length.
  // `kKilobyte` is a `size_t`, which makes the product one too.
  const size_t fragmentSize = fragmentKilobytes > 0 ? fragmentKilobytes * kKilobyte : frame.size();
  // Fragments are collected here first, so that a failed copy or an oversized total leaves the
  // sequence and `frameSizes` as they were.
  std::vector<std::unique_ptr<DcmFragmentItem>> fragments;
  uint64_t encodedSize = 0;
  while (!frame.empty()) {
    const size_t size = std::min(fragmentSize, frame.size());
    DcmFragmentItem& fragment = *fragments.emplace_back(std::make_unique<DcmFragmentItem>());
    RETURN_IF_BAD(fragment.setArrayU8(frame.first(size)));
    // Offsets in the table count the item headers as well. The three fragments of the example,
    // with 8 bytes of header each, add up to 150024.
    encodedSize += fragment.encodedSizeWithHeader();
    if (encodedSize > UINT32_MAX) return StatusIllegalParameter;
    frame = frame.subspan(size);
  }

  for (auto& fragment : fragments) {
    items().appendNode(std::move(fragment));
  }
  frameSizes.push_back(static_cast<uint32_t>(encodedSize));
  return StatusNormal;
}

void DcmFragmentSequence::dump(std::ostream& out, DcmPrintFlags flags, int level,
                               const char* pixelFileName, int32_t* pixelCounter) const {
  const char* lengthKind = length() != kUndefinedLength ? "with explicit length " : "";
  dumpWithTitle(concat("(PixelSequence ", lengthKind, "#=", count(), ')'), out, flags, level,
                pixelFileName, pixelCounter);
}

uint64_t DcmFragmentSequence::encodedSizeWithHeader(DcmXferSyntax xfer,
                                                    DcmEncodingType /*encoding*/) const {
  // Ignores the requested encoding just as `write` does, so that the measured size agrees with the
  // written one.
  return DcmSequenceOfItems::encodedSizeWithHeader(xfer, lengthUndefined);
}

bool DcmFragmentSequence::canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer) const {
  // Nothing is converted here, so only the syntax already bound qualifies. Before the first read
  // or write `xfer_` is `XS_Unknown`, and each known syntax is refused.
  return DcmTransferSyntaxInfo(newXfer).isEncapsulated() && newXfer == oldXfer && newXfer == xfer_;
}

StatusCondition DcmFragmentSequence::adoptTransferSyntax(DcmXferSyntax xfer) {
  // A transfer in several steps comes here on each call, so the same syntax must pass again. The
  // binding is made before any data moves and stays even if the transfer then fails.
  if (xfer_ != XS_Unknown && xfer_ != xfer) return record(DcmCondIllegalCall);
  xfer_ = xfer;
  return StatusNormal;
}

StatusCondition DcmFragmentSequence::createItemForTag(std::unique_ptr<DcmNode>& item,
                                                      const DcmTagDescriptor& itemTag,
                                                      uint32_t itemLength) {
  // A wrong tag is refused before `item` is touched. Creating `DcmFragmentItem` objects here is
  // what lets the casts in `fragmentAt` and `removeAtCursor` succeed.
  RETURN_IF_BAD(checkItemTag(itemTag));
  item = std::make_unique<DcmFragmentItem>(itemTag, itemLength);
  return StatusNormal;
}

StatusCondition DcmFragmentSequence::read(DcmReadStream& stream, DcmXferSyntax xfer,
                                          DcmGroupLengthEncoding groupLengths,
                                          uint32_t maxReadLength) {
  RETURN_IF_BAD(adoptTransferSyntax(xfer));
  return DcmSequenceOfItems::read(stream, xfer, groupLengths, maxReadLength);
}

StatusCondition DcmFragmentSequence::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                           DcmEncodingType /*encoding*/) {
  RETURN_IF_BAD(adoptTransferSyntax(xfer));
  return DcmSequenceOfItems::write(stream, xfer, lengthUndefined);
}

StatusCondition DcmFragmentSequence::writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                                       DcmEncodingType /*encoding*/) {
  RETURN_IF_BAD(adoptTransferSyntax(xfer));
  return DcmSequenceOfItems::writeForSignature(stream, xfer, lengthUndefined);
}

}  // namespace zolpren
