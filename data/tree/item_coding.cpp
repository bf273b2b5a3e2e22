// How an item is measured, read and written.

#include "data/dict/tags.h"
#include "data/tree/coding.h"
#include "data/tree/item.h"
#include "data/tree/item_reader.h"

namespace zolpren {
namespace {

/// A dataset almost always begins with a group below this one.
constexpr uint16_t kFirstHighGroup = 0x0100;

// Looks at the first two characters without a length check, so the caller must pass at least two.
bool isStandardVRText(std::string_view letters) {
  return DcmVRInfo::fromHeader(letters[0], letters[1]).isStandardVR();
}

/// Whether the tag at the front of `bytes` makes more sense as big endian.
bool looksBigEndian(std::span<const std::byte> bytes) {
  // The same four bytes are decoded in both orders. For 00 08 00 05, little endian gives group
  // 0x0800 and big endian gives 0x0008. If neither reading is in error, the last test then answers
  // big endian, while 08 00 05 00 answers little endian.
  const DcmTagDescriptor little(decodeTag(bytes, BO_littleEndian));
  const DcmTagDescriptor big(decodeTag(bytes, BO_bigEndian));
  // The order of these two tests settles the case where both readings are bad: it counts as little
  // endian.
  if (big.error().bad()) return false;
  if (little.error().bad()) return true;
  return little.groupNumber() >= kFirstHighGroup && big.groupNumber() < kFirstHighGroup;
}

}  // namespace

DcmXferSyntax DcmItem::detectTransferSyntax(DcmReadStream& stream) {
  const auto bytes = peekBytes<kSyntaxProbeSize>(stream);
  const bool bigEndian = looksBigEndian(bytes);
  // Under explicit VR two letters follow the tag directly, where implicit VR has the first bytes
  // of the length. The answer is one of four uncompressed syntaxes.
  if (isStandardVRText(textOf(bytes).substr(kTagKeySize))) {
    return bigEndian ? XS_BigEndianExplicit : XS_LittleEndianExplicit;
  }
  return bigEndian ? XS_BigEndianImplicit : XS_LittleEndianImplicit;
}

uint64_t DcmItem::encodedValueLength(DcmXferSyntax xfer, DcmEncodingType encoding) const {
  return elements_.encodedSize(xfer, encoding);
}

// An undefined length needs a closing delimiter, which is as long as the item header. With
// eight-byte headers, 100 bytes of content make 108 with a defined length and 116 with an
// undefined one.
uint64_t DcmItem::encodedSizeWithHeader(DcmXferSyntax xfer, DcmEncodingType encoding) const {
  const uint32_t delimiterSize = encoding == lengthUndefined ? kItemHeaderSize : 0;
  return kItemHeaderSize + encodedValueLength(xfer, encoding) + delimiterSize;
}

bool DcmItem::canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer) const {
  return elements_.canEncodeIn(newXfer, oldXfer);
}

void DcmItem::resetTransfer() {
  // The reader may still hold elements that are not in the list yet. They must be handed over
  // first, or the reset of `elements_` would miss them.
  endReading();
  DcmNode::resetTransfer();
  elements_.resetTransfer();
}

void DcmItem::finishTransfer() {
  endReading();
  DcmNode::finishTransfer();
  elements_.finishTransfer();
}

void DcmItem::beginReading(const DcmReadStream& stream) {
  // A resumed read finds its reader still here and keeps it, together with the start position that
  // `bytesRead` measures from.
  if (reader_ == nullptr) {
    reader_ = std::make_unique<DcmItemReader>(stream.position());
  }
  setTransferState(transferInWork);
}

// Valid only between `beginReading` and `endReading`, since the reader is used without a null
// check.
uint64_t DcmItem::bytesRead(const DcmReadStream& stream) const {
  return stream.position() - reader_->startPosition();
}

bool DcmItem::isWithinElement() const { return reader_->isWithinElement(); }

StatusCondition DcmItem::readNextElement(DcmReadStream& stream, DcmXferSyntax xfer,
                                         DcmGroupLengthEncoding groupLengths,
                                         uint32_t maxReadLength) {
  return reader_->readChildElement(elements_, stream, xfer, groupLengths, maxReadLength);
}

void DcmItem::endReading() {
  // Without a reader this does nothing, so it may be called at any time and more than once.
  if (reader_ != nullptr) {
    reader_->finish(elements_);
    reader_.reset();
  }
}

StatusCondition DcmItem::read(DcmReadStream& stream, DcmXferSyntax xfer,
                              DcmGroupLengthEncoding groupLengths, uint32_t maxReadLength) {
  RETURN_IF_BAD(record(checkTransfer(stream)));
  if (transferState() == transferReady) return StatusNormal;

  beginReading(stream);
  const StatusCondition result = readElements(stream, xfer, groupLengths, maxReadLength);
  // A suspended read keeps the reader, so that the next call can go on in the middle of an
  // element. Any other outcome, errors included, moves what was read so far into the list.
  if (result != DcmCondStreamSuspended) {
    endReading();
  }
  if (result.good()) {
    setTransferState(transferReady);
  }
  return record(result);
}

/// The last element may overrun a defined length, and a delimiter ends an item of either kind:
/// stored files rely on both.
StatusCondition DcmItem::readElements(DcmReadStream& stream, DcmXferSyntax xfer,
                                      DcmGroupLengthEncoding groupLengths, uint32_t maxReadLength) {
  const bool delimited = length() == kUndefinedLength;
  // An element in hand is finished even if the defined length is already used up. With a length of
  // 40 and 30 bytes read, one more element is begun, and it may end at 46.
  while (delimited || isWithinElement() || bytesRead(stream) < length()) {
    StatusCondition result = readNextElement(stream, xfer, groupLengths, maxReadLength);
    if (result == DcmCondItemEnd) break;
    // An item of undefined length may simply run out with the stream. Under a defined length,
    // bytes that were promised are missing.
    if (result == DcmCondEndOfStream) return delimited ? StatusNormal : DcmCondInvalidStream;
    if (result.bad()) return result;
  }
  return StatusNormal;
}

StatusCondition DcmItem::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                               DcmEncodingType encoding) {
  return record(writeItem(DcmWriteForm::stored, stream, xfer, encoding));
}

StatusCondition DcmItem::writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                           DcmEncodingType encoding) {
  return record(writeItem(DcmWriteForm::signature, stream, xfer, encoding));
}

StatusCondition DcmItem::writeItem(DcmWriteForm form, DcmWriteStream& stream, DcmXferSyntax xfer,
                                   DcmEncodingType encoding) {
  RETURN_IF_BAD(checkTransfer(stream));
  if (transferState() == transferReady) return StatusNormal;

  const bool stored = form == DcmWriteForm::stored;
  if (transferState() == transferInitial) {
    // Space is required up front, so that a full stream leaves the state at initial and the next
    // call starts the header afresh.
    RETURN_IF_BAD(requireSpace(stream, stored ? kItemHeaderSize : kTagKeySize));
    if (stored) {
      uint32_t lengthField = 0;
      RETURN_IF_BAD(containerLength(*this, xfer, encoding, lengthField));
      // The length is kept in the item because a resumed call skips this block and still has to
      // know below whether a delimiter is due.
      setLength(lengthField);
      RETURN_IF_BAD(writeItemHeader(stream, tag(), lengthField, xfer));
    } else {
      RETURN_IF_BAD(writeTagKey(stream, tag(), xfer));
    }
    setTransferState(transferInWork);
  }

  // A bad result leaves the state in work, so the next call comes straight back here without a
  // second header. The signature form gets neither length nor delimiter.
  RETURN_IF_BAD(elements_.write(form, stream, xfer, encoding));
  if (stored && length() == kUndefinedLength) {
    RETURN_IF_BAD(writeDelimiter(stream, tag::ItemDelimitationItem, xfer));
  }
  setTransferState(transferReady);
  return StatusNormal;
}

}  // namespace zolpren
