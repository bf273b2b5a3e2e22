#include "data/file/meta_info.h"

#include <algorithm>
#include <ostream>

#include "data/dict/tags.h"
#include "data/tree/coding.h"
#include "data/tree/text_forms.h"
#include "support/console/console.h"

// While the header is read, its length field holds the size expected of the group: 0 before the
// group length has been read, and undefined when there is no usable one.

namespace zolpren {
namespace {

constexpr std::string_view kPrefix = "DICM";
constexpr DcmTagId kGroupLengthTag(0x0002, 0x0000);

/// The size of the group length element, which is the least that a header can be.
constexpr uint64_t kGroupLengthSize = 12;

/// Whether the next tag belongs to group 0002, in either byte order.
bool nextIsMetaGroup(DcmReadStream& stream) {
  const auto group = decodeNumber<uint16_t>(peekBytes<sizeof(uint16_t)>(stream), localByteOrder);
  return group == kGroupLengthTag.groupNumber() ||
         byteSwap16(group) == kGroupLengthTag.groupNumber();
}

}  // namespace

std::unique_ptr<DcmNode> DcmMetaInfo::duplicate() const {
  return std::make_unique<DcmMetaInfo>(*this);
}

void DcmMetaInfo::resetTransfer() {
  DcmItem::resetTransfer();
  preambleState_ = transferInitial;
  preambleTransferred_ = 0;
}

void DcmMetaInfo::dump(std::ostream& out, DcmPrintFlags flags, int level, const char* pixelFileName,
                       int32_t* pixelCounter) const {
  printHeading(out, flags, level, "Dicom-Meta-Information-Header");
  printSyntaxLine(out, flags, level, metaXfer_);
  elements().dump(out, flags, level + 1, pixelFileName, pixelCounter);
}

StatusCondition DcmMetaInfo::emitXml(std::ostream& out, DcmXmlFlags flags) const {
  out << "<meta-header" << xmlSyntaxAttributes(metaXfer_) << ">\n";
  elements().emitXml(out, flags);
  out << "</meta-header>\n";
  return StatusNormal;
}

uint64_t DcmMetaInfo::encodedSizeWithHeader(DcmXferSyntax /*xfer*/,
                                            DcmEncodingType encoding) const {
  return preamble_.size() + encodedValueLength(XS_LittleEndianExplicit, encoding);
}

/// Consumes the preamble and the prefix, or nothing when the input has none.
StatusCondition DcmMetaInfo::readPreamble(DcmReadStream& stream) {
  if (preambleState_ == transferInitial) {
    stream.setMark();
    preambleState_ = transferInWork;
  }
  const std::span<std::byte> area = std::as_writable_bytes(std::span(preamble_));
  preambleTransferred_ += stream.readBytes(area.subspan(preambleTransferred_));
  const bool complete = preambleTransferred_ == area.size();
  if (!complete) {
    // A few zeros are a file cut in its preamble, although they would parse as a bare dataset.
    const bool blank =
        textOf(area.first(preambleTransferred_)).find_first_not_of('\0') == std::string_view::npos;
    RETURN_IF_BAD(whyStalled(stream, blank ? DcmCondInvalidStream : StatusNormal));
  }

  preambleUsed_ = complete && textOf(area.last(kPrefixSize)) == kPrefix;
  if (!preambleUsed_) {
    preamble_.fill(0);
    stream.rewindToMark();
  }
  preambleState_ = transferReady;
  return stream.condition();
}

/// Reads the first element, and takes the expected size from it if it is the group length.
StatusCondition DcmMetaInfo::readMetaGroupLength(DcmReadStream& stream,
                                                 DcmGroupLengthEncoding groupLengths,
                                                 uint32_t maxReadLength) {
  RETURN_IF_BAD(readNextElement(stream, metaXfer_, groupLengths, maxReadLength));
  setLength(kUndefinedLength);

  const DcmElement* element = find(kGroupLengthTag);
  if (element == nullptr || element->length() == 0) {
    printErrorLine("DcmMetaInfo: No Group Length available in Meta Information Header");
    return StatusNormal;
  }
  uint32_t groupLength = 0;
  RETURN_IF_BAD(element->getValueU32(groupLength));
  setLength(std::min(lengthFieldOf(bytesRead(stream) + groupLength), DcmElement::kMaxValueLength));
  return StatusNormal;
}

/// Reads up to the expected size, but never beyond the group: the dataset begins there.
StatusCondition DcmMetaInfo::readMetaGroup(DcmReadStream& stream,
                                           DcmGroupLengthEncoding groupLengths,
                                           uint32_t maxReadLength) {
  if (length() == 0) {
    RETURN_IF_BAD(readMetaGroupLength(stream, groupLengths, maxReadLength));
  }
  while (isWithinElement() || (bytesRead(stream) < length() && !stream.atEnd())) {
    if (!isWithinElement()) {
      if (stream.bytesAvailable() < sizeof(uint16_t)) return DcmCondStreamSuspended;
      if (!nextIsMetaGroup(stream)) break;
    }
    RETURN_IF_BAD(readNextElement(stream, metaXfer_, groupLengths, maxReadLength));
  }
  return stream.condition();
}

StatusCondition DcmMetaInfo::readHeader(DcmReadStream& stream, DcmGroupLengthEncoding groupLengths,
                                        uint32_t maxReadLength) {
  if (transferState() == transferInitial) {
    if (preambleState_ != transferReady) {
      RETURN_IF_BAD(readPreamble(stream));
    }
    // A whole input too short for a group length may still be a dataset of one short element.
    const uint64_t available = stream.bytesAvailable();
    if (available < kGroupLengthSize && !stream.holdsAllInput()) return DcmCondStreamSuspended;
    if (available == 0) return DcmCondEndOfStream;
    if (available < kSyntaxProbeSize || !nextIsMetaGroup(stream)) {
      setLength(kUndefinedLength);
      return StatusNormal;
    }
    metaXfer_ = detectTransferSyntax(stream);
    setLength(0);
  }

  beginReading(stream);
  StatusCondition result = readMetaGroup(stream, groupLengths, maxReadLength);
  if (result == DcmCondStreamSuspended) return result;
  if (result == DcmCondItemEnd) {
    result = StatusNormal;
  }
  if (result.good() && length() != kUndefinedLength && length() != bytesRead(stream)) {
    printErrorLine("DcmMetaInfo: Group Length of MetaInformation Header has incorrect value.");
  }
  endReading();
  return result;
}

StatusCondition DcmMetaInfo::read(DcmReadStream& stream, DcmXferSyntax xfer,
                                  DcmGroupLengthEncoding groupLengths, uint32_t maxReadLength) {
  RETURN_IF_BAD(record(checkTransfer(stream)));
  if (transferState() == transferReady) return StatusNormal;
  if (preambleState_ == transferInitial) {
    metaXfer_ = xfer;
    if (stream.atEnd()) return record(DcmCondEndOfStream);
  }
  if (xfer == XS_Unknown) {
    RETURN_IF_BAD(record(readHeader(stream, groupLengths, maxReadLength)));
  }
  setTransferState(transferReady);
  return StatusNormal;
}

StatusCondition DcmMetaInfo::writePreamble(DcmWriteStream& stream) {
  std::ranges::copy(kPrefix, preamble_.begin() + kPreambleSize);
  const std::span<const std::byte> area = std::as_bytes(std::span(preamble_));
  preambleTransferred_ += stream.writeBytes(area.subspan(preambleTransferred_));
  RETURN_IF_BAD(stream.condition());
  return preambleTransferred_ == area.size() ? StatusNormal : DcmCondStreamSuspended;
}

StatusCondition DcmMetaInfo::write(DcmWriteStream& stream, DcmXferSyntax /*xfer*/,
                                   DcmEncodingType encoding) {
  RETURN_IF_BAD(record(checkTransfer(stream)));
  if (transferState() == transferReady) return StatusNormal;
  if (transferState() == transferInitial && (preambleUsed_ || count() > 0)) {
    RETURN_IF_BAD(record(writePreamble(stream)));
    setTransferState(transferInWork);
  }
  RETURN_IF_BAD(
      record(elements().write(DcmWriteForm::stored, stream, XS_LittleEndianExplicit, encoding)));
  setTransferState(transferReady);
  return StatusNormal;
}

}  // namespace zolpren
