// How a sequence is measured, read and written.

#include <array>
#include <utility>

#include "data/dict/tags.h"
#include "data/tree/coding.h"
#include "data/tree/sequence.h"
#include "data/values/directory/directory_record.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

/// Counts the sequences that this thread is reading within one another. A resumed read descends
/// from the top again, so the count needs no place in the tree.
class NestingLevel {
 public:
  // Construction and destruction are paired, so each early return from `readItems` lowers the
  // count again.
  NestingLevel() { ++depth_; }
  // A copy would lower the count a second time without having raised it.
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;
  ~NestingLevel() { --depth_; }

  // The count includes the sequence being entered: 256 levels are accepted, the 257th is refused.
  bool isTooDeep() const { return depth_ > kMaxSequenceNesting; }

 private:
  static inline thread_local uint32_t depth_ = 0;
};

}  // namespace

uint64_t DcmSequenceOfItems::encodedValueLength(DcmXferSyntax xfer,
                                                DcmEncodingType encoding) const {
  return items_.encodedSize(xfer, encoding);
}

uint64_t DcmSequenceOfItems::encodedSizeWithHeader(DcmXferSyntax xfer,
                                                   DcmEncodingType encoding) const {
  // A sequence delimiter has the layout of an item header, a tag followed by a 32-bit length, and
  // so adds the same number of bytes.
  const uint32_t delimiterSize = encoding == lengthUndefined ? kItemHeaderSize : 0;
  return DcmElement::encodedSizeWithHeader(xfer, encoding) + delimiterSize;
}

bool DcmSequenceOfItems::canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer) const {
  return items_.canEncodeIn(newXfer, oldXfer);
}

void DcmSequenceOfItems::resetTransfer() {
  DcmElement::resetTransfer();
  // With no item half done, the next read starts at an item header.
  lastItemComplete_ = true;
  items_.resetTransfer();
}

void DcmSequenceOfItems::finishTransfer() {
  DcmElement::finishTransfer();
  items_.finishTransfer();
}

StatusCondition DcmSequenceOfItems::checkItemTag(const DcmTagDescriptor& itemTag) {
  if (itemTag.evr() != EVR_na) return DcmCondCorruptedData;
  if (itemTag == tag::Item) return StatusNormal;
  if (itemTag == tag::SequenceDelimitationItem) return DcmCondSequenceEnd;
  return itemTag == tag::ItemDelimitationItem ? DcmCondItemEnd : DcmCondInvalidTag;
}

StatusCondition DcmSequenceOfItems::createItemForTag(std::unique_ptr<DcmNode>& item,
                                                     const DcmTagDescriptor& itemTag,
                                                     uint32_t itemLength) {
  // Runs first, so `item` stays null when the header is a delimiter or a foreign tag.
  RETURN_IF_BAD(checkItemTag(itemTag));
  if (tag() == tag::DirectoryRecordSequence) {
    item = std::make_unique<DcmDirectoryRecord>(itemTag, itemLength);
  } else {
    item = std::make_unique<DcmItem>(itemTag, itemLength);
  }
  return StatusNormal;
}

/// Consumes a whole header or nothing, and leaves the stream's mark before it.
StatusCondition DcmSequenceOfItems::readItemHeader(DcmReadStream& stream, DcmXferSyntax xfer,
                                                   DcmTagDescriptor& itemTag,
                                                   uint32_t& itemLength) const {
  const DcmByteOrder order = DcmTransferSyntaxInfo(xfer).byteOrder();
  if (order == BO_unknown) return DcmCondIllegalCall;

  std::array<std::byte, kItemHeaderSize> header;
  stream.setMark();
  RETURN_IF_BAD(readAllOrNothing(stream, header, DcmCondInvalidStream));
  itemTag = DcmTagDescriptor(decodeTag(header, order));
  itemLength = decodeNumber<uint32_t>(std::span(header).subspan(kTagKeySize), order);
  // An odd length is reported but does not stop the read.
  if (isOddLength(itemLength)) {
    printErrorLine("DcmSequenceOfItems: Length of item in sequence ", tag().asText(), " is odd");
  }
  return StatusNormal;
}

/// Reads the next header, and appends the item that it announces.
StatusCondition DcmSequenceOfItems::beginItem(DcmReadStream& stream, DcmXferSyntax xfer) {
  DcmTagDescriptor itemTag;
  uint32_t itemLength = 0;
  RETURN_IF_BAD(readItemHeader(stream, xfer, itemTag, itemLength));

  std::unique_ptr<DcmNode> item;
  StatusCondition result = createItemForTag(item, itemTag, itemLength);
  if (result.good()) {
    // The item joins the list before its content is read, so a read that is interrupted finds it
    // again as the last child.
    items_.appendNode(std::move(item));
  } else if (result != DcmCondSequenceEnd) {
    const bool invalid = result == DcmCondInvalidTag;
    // Only a foreign tag is put back, which leaves the stream standing before it. In the other
    // cases the header stays consumed.
    if (invalid) {
      stream.rewindToMark();
    }
    printErrorLine("DcmSequenceOfItems: Parse error in sequence, found ", itemTag.asText(),
                   invalid ? " instead of item tag" : " instead of a sequence delimiter");
  }
  return result;
}

StatusCondition DcmSequenceOfItems::readItems(DcmReadStream& stream, DcmXferSyntax xfer,
                                              DcmGroupLengthEncoding groupLengths,
                                              uint32_t maxReadLength) {
  const NestingLevel level;
  if (level.isTooDeep()) return DcmCondCorruptedData;

  const bool delimited = length() == kUndefinedLength;
  // A delimited sequence leaves this loop only through a status that is not good. With an explicit
  // length of 100 and a start at position 200, new items begin as long as the position is below
  // 300; a length of 0 reads nothing. An unfinished item is continued even if the position has
  // already reached the end.
  while (delimited || !lastItemComplete_ || stream.position() - startPosition_ < length()) {
    if (lastItemComplete_ || items_.isEmpty()) {
      RETURN_IF_BAD(beginItem(stream, xfer));
      // Cleared only once the header was read in full. If the input runs out in the header, the
      // next call reads the header again; if it runs out inside the item, the next call goes on
      // with that item.
      lastItemComplete_ = false;
    }
    DcmNode* item = items_.moveCursor(DcmListMove::last);
    RETURN_IF_BAD(item->read(stream, xfer, groupLengths, maxReadLength));
    lastItemComplete_ = true;
  }
  return StatusNormal;
}

StatusCondition DcmSequenceOfItems::read(DcmReadStream& stream, DcmXferSyntax xfer,
                                         DcmGroupLengthEncoding groupLengths,
                                         uint32_t maxReadLength) {
  RETURN_IF_BAD(record(checkTransfer(stream)));
  if (transferState() == transferReady) return StatusNormal;
  // Only the first call notes the start, because the explicit length is measured from there across
  // all resumed calls.
  if (transferState() == transferInitial) {
    startPosition_ = stream.position();
    setTransferState(transferInWork);
  }

  // The delimiter may also come from within an item, which it then closes as well.
  const StatusCondition result =
      readItems(stream, readAsUN_ ? XS_LittleEndianImplicit : xfer, groupLengths, maxReadLength);
  // The state stays `transferInWork` on failure, so after running out of input a further call
  // resumes where this one stopped.
  if (result.bad() && result != DcmCondSequenceEnd) return record(result);
  setTransferState(transferReady);
  return record(StatusNormal);
}

StatusCondition DcmSequenceOfItems::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                          DcmEncodingType encoding) {
  return record(writeSequence(DcmWriteForm::stored, stream, xfer, encoding));
}

StatusCondition DcmSequenceOfItems::writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                                      DcmEncodingType encoding) {
  return record(writeSequence(DcmWriteForm::signature, stream, xfer, encoding));
}

/// The header without its length field.
StatusCondition DcmSequenceOfItems::writeSignatureHeader(DcmWriteStream& stream,
                                                         DcmXferSyntax xfer) const {
  DcmHeaderBytes header(xfer);
  header.addTag(tag());
  if (DcmTransferSyntaxInfo(xfer).isExplicitVR()) {
    header.addVR(headerVR());
  }
  return header.writeTo(stream);
}

StatusCondition DcmSequenceOfItems::writeSequence(DcmWriteForm form, DcmWriteStream& stream,
                                                  DcmXferSyntax xfer, DcmEncodingType encoding) {
  RETURN_IF_BAD(checkTransfer(stream));
  // Calling again after the end writes nothing, so a container may repeat the call while it
  // resumes its own write.
  if (transferState() == transferReady) return StatusNormal;

  const bool stored = form == DcmWriteForm::stored;
  if (transferState() == transferInitial) {
    // Asks for room for the header before writing, so that a full buffer leaves the state at
    // `transferInitial` and the call can be repeated from the start.
    RETURN_IF_BAD(requireSpace(stream, headerSize(xfer)));
    if (stored) {
      uint32_t lengthField = 0;
      RETURN_IF_BAD(containerLength(*this, xfer, encoding, lengthField));
      // The length is set before the header is written, and it decides further down whether a
      // delimiter follows.
      setLength(lengthField);
      uint32_t headerBytes = 0;
      RETURN_IF_BAD(writeHeader(stream, xfer, headerBytes));
    } else {
      RETURN_IF_BAD(writeSignatureHeader(stream, xfer));
    }
    setTransferState(transferInWork);
  }

  // When this returns early, the header is not written a second time, since the state is already
  // `transferInWork`.
  RETURN_IF_BAD(items_.write(form, stream, xfer, encoding));
  // The signature form closes with the bare delimiter tag, without a length and regardless of
  // `encoding`. The stored form goes by the length field set above, not by the argument.
  if (!stored) {
    RETURN_IF_BAD(requireSpace(stream, kTagKeySize));
    RETURN_IF_BAD(writeTagKey(stream, tag::SequenceDelimitationItem, xfer));
  } else if (length() == kUndefinedLength) {
    RETURN_IF_BAD(writeDelimiter(stream, tag::SequenceDelimitationItem, xfer));
  }
  setTransferState(transferReady);
  return StatusNormal;
}

}  // namespace zolpren
