// How an element's value is read, left in its file, loaded and written.

#include <algorithm>
#include <array>
#include <cstring>

#include "data/base/switches.h"
#include "data/tree/coding.h"
#include "data/tree/element.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

/// A length field is only a claim, so the buffer starts small and grows with what really arrives.
constexpr uint64_t kFirstAllocation = 4096;
constexpr uint64_t kGrowthFactor = 4;

/// A multiple of every unit size.
constexpr size_t kSwapBlockSize = 32 * 1024;

/// Writes some of `value` from `offset` on with its units reversed, and returns how much. Going
/// through a block leaves the value as it is for those who have borrowed it.
size_t writeSwapped(DcmWriteStream& stream, std::span<const std::byte> value, size_t offset,
                    size_t unitSize) {
  const size_t alreadyWritten = offset % unitSize;
  const size_t start = offset - alreadyWritten;
  const size_t units = std::min<uint64_t>(stream.spaceAvailable(), kSwapBlockSize) / unitSize + 1;
  const size_t size = std::min({units * unitSize, kSwapBlockSize, value.size() - start});

  std::array<std::byte, kSwapBlockSize> storage;
  const std::span<std::byte> block(storage.data(), size);
  std::memcpy(block.data(), value.data() + start, size);
  reverseByteUnits(block, unitSize);
  return stream.writeBytes(block.subspan(alreadyWritten));
}

}  // namespace

uint64_t DcmElement::encodedValueLength(DcmXferSyntax /*xfer*/,
                                        DcmEncodingType /*encoding*/) const {
  if (loader_ != nullptr && isOddLength(length())) {
    // Loading may pad the value. A failure is left for the write to report.
    loadValue().ignore();
  }
  return length();
}

uint64_t DcmElement::encodedSizeWithHeader(DcmXferSyntax xfer, DcmEncodingType encoding) const {
  // In this order, because measuring settles the length field that decides the header's form.
  const uint64_t valueLength = encodedValueLength(xfer, encoding);
  return valueLength + headerSize(xfer);
}

bool DcmElement::canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax /*oldXfer*/) const {
  return newXfer != XS_Unknown;
}

void DcmElement::resetTransfer() {
  DcmNode::resetTransfer();
  transferred_ = 0;
}

StatusCondition DcmElement::read(DcmReadStream& stream, DcmXferSyntax xfer,
                                 DcmGroupLengthEncoding /*groupLengths*/, uint32_t maxReadLength) {
  return record(readValue(stream, xfer, maxReadLength));
}

StatusCondition DcmElement::readValue(DcmReadStream& stream, DcmXferSyntax xfer,
                                      uint32_t maxReadLength) {
  RETURN_IF_BAD(checkTransfer(stream));
  if (transferState() == transferReady) return StatusNormal;
  if (transferState() == transferInitial) {
    RETURN_IF_BAD(beginRead(stream, xfer, maxReadLength));
    setTransferState(transferInWork);
  }
  if (loader_ == nullptr && !isValueLoaded()) {
    RETURN_IF_BAD(fillValueFromStream(stream, transferred_));
    afterValueLoaded();
  }
  setTransferState(transferReady);
  return StatusNormal;
}

/// Drops the old value, and passes over the new one if that is to stay in its file.
StatusCondition DcmElement::beginRead(DcmReadStream& stream, DcmXferSyntax xfer,
                                      uint32_t maxReadLength) {
  const DcmByteOrder order = DcmTransferSyntaxInfo(xfer).byteOrder();
  if (order == BO_unknown) return DcmCondIllegalCall;
  if (length() == kUndefinedLength) {
    installValue(Buffer(), 0);
    return DcmCondCorruptedData;
  }

  const bool roundUp = isOddLength(length()) && !acceptOddValueLength.get();
  installValue(Buffer(), length() + (roundUp ? 1 : 0));
  byteOrder_ = order;
  transferred_ = 0;
  if (length() <= maxReadLength) return StatusNormal;

  loader_ = stream.makeFactory();
  if (loader_ == nullptr || stream.skipBytes(length()) == length()) return StatusNormal;

  loader_.reset();
  RETURN_IF_BAD(stream.condition());
  printErrorLine("DcmElement: ", tag().tagName(), tag().asText(), " larger (", length(),
                 ") that remaining bytes in file");
  return DcmCondInvalidStream;
}

/// Makes room for as much of the value as the bytes that have arrived justify.
StatusCondition DcmElement::growValue(const DcmReadStream& stream, uint32_t received) const {
  if (length() <= kFirstAllocation) return allocateValue(length());

  const uint64_t arrived = received + stream.bytesAvailable();
  if (arrived < length() && stream.isPlainFile()) {
    RETURN_IF_BAD(stream.condition());
    return DcmCondInvalidStream;
  }
  const uint64_t justified = std::max({arrived, received * kGrowthFactor, kFirstAllocation});

  // Counting the steps down from the full length spares a last step that would copy nearly all.
  uint64_t room = length();
  while (room > justified) {
    room = (room + kGrowthFactor - 1) / kGrowthFactor;
  }
  return allocateValue(room);
}

/// Continues a value of which `received` bytes have arrived. They are kept only over a suspension.
StatusCondition DcmElement::fillValueFromStream(DcmReadStream& stream, uint32_t& received) const {
  const auto receiveRest = [&]() -> StatusCondition {
    while (received < length()) {
      if (value_.size() <= received + kSpareBytes) {
        RETURN_IF_BAD(growValue(stream, received));
      }
      const std::span<std::byte> room = value_.bytes().first(value_.size() - kSpareBytes);
      const size_t count = stream.readBytes(room.subspan(received));
      if (count == 0) return whyStalled(stream, DcmCondInvalidStream);
      received += static_cast<uint32_t>(count);
    }
    return StatusNormal;
  };

  if (value_.empty()) {
    received = 0;
  }
  StatusCondition result = receiveRest();
  partial_ = result == DcmCondStreamSuspended;
  if (result.bad() && !partial_) {
    value_.reset();
  }
  return result;
}

StatusCondition DcmElement::loadValue() const {
  if (isValueLoaded()) return record(StatusNormal);
  if (loader_ == nullptr) return record(DcmCondInvalidStream);

  const std::unique_ptr<DcmReadStream> stream = loader_->createStream();
  if (stream->atEnd()) return record(whyStalled(*stream, DcmCondEndOfStream));

  uint32_t received = 0;
  RETURN_IF_BAD(record(fillValueFromStream(*stream, received)));
  loader_.reset();
  afterValueLoaded();
  return record(StatusNormal);
}

StatusCondition DcmElement::copyValueInto(std::span<std::byte> out, uint64_t offset) const {
  const size_t unitSize = std::max<size_t>(tag().vr().valueWidth(), 1);
  if (offset > length() || out.size() > length() - offset || offset % unitSize != 0) {
    return record(DcmCondIllegalCall);
  }
  if (out.empty()) return record(StatusNormal);
  if (isValueLoaded() || loader_ == nullptr) {
    const uint8_t* value = valueInByteOrder();
    if (value == nullptr) return errorCondition();
    std::memcpy(out.data(), value + offset, out.size());
    return record(StatusNormal);
  }

  const std::unique_ptr<DcmReadStream> stream = loader_->createStream();
  if (stream->skipBytes(offset) != offset) {
    return record(whyStalled(*stream, DcmCondInvalidStream));
  }
  for (size_t received = 0; received < out.size();) {
    const size_t count = stream->readBytes(out.subspan(received));
    if (count == 0) return record(whyStalled(*stream, DcmCondInvalidStream));
    received += count;
  }
  if (byteOrder_ != localByteOrder) {
    reverseByteUnits(out, unitSize);
  }
  return record(StatusNormal);
}

StatusCondition DcmElement::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                  DcmEncodingType /*encoding*/) {
  return record(writeElement(stream, xfer));
}

StatusCondition DcmElement::writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                              DcmEncodingType /*encoding*/) {
  return record(writeElement(stream, xfer));
}

StatusCondition DcmElement::writeElement(DcmWriteStream& stream, DcmXferSyntax xfer) {
  RETURN_IF_BAD(checkTransfer(stream));
  if (transferState() == transferReady) return StatusNormal;
  RETURN_IF_BAD(loadValue());

  if (transferState() == transferInitial) {
    RETURN_IF_BAD(requireSpace(stream, headerSize(xfer)));
    uint32_t headerBytes = 0;
    RETURN_IF_BAD(writeHeader(stream, xfer, headerBytes));
    setTransferState(transferInWork);
    transferred_ = 0;
  }

  // A value announced as UN is little endian in every syntax (PS3.5 6.2.2).
  const DcmTransferSyntaxInfo syntax(xfer);
  const bool asUN = syntax.isExplicitVR() && exceedsShortLength();
  return writeValue(stream, asUN ? BO_littleEndian : syntax.byteOrder());
}

StatusCondition DcmElement::writeValue(DcmWriteStream& stream, DcmByteOrder order) {
  RETURN_IF_BAD(loadValue());
  const std::optional<uint8_t> padding = length() > 0 ? paddingOnWrite() : std::nullopt;
  const std::span<const std::byte> body = value_.bytes().first(length() - (padding ? 1 : 0));
  const size_t unitSize = order == byteOrder_ ? 1 : tag().vr().valueWidth();

  while (transferred_ < length()) {
    size_t count = 0;
    if (transferred_ == body.size()) {
      count = stream.writeBytes(std::as_bytes(std::span(&*padding, 1)));
    } else if (unitSize > 1) {
      count = writeSwapped(stream, body, transferred_, unitSize);
    } else {
      count = stream.writeBytes(body.subspan(transferred_));
    }
    RETURN_IF_BAD(stream.condition());
    if (count == 0) return DcmCondStreamSuspended;
    transferred_ += static_cast<uint32_t>(count);
  }
  setTransferState(transferReady);
  return StatusNormal;
}

}  // namespace zolpren
