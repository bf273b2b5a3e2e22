/*
 * Shared steps for moving headers through a stream and judging why it stalled. Header fields
 * collect in the byte order of the syntax and go out in one write, for which room must have been
 * found first. Reads check what is available before they consume, so a suspended caller can repeat
 * the step from the same byte.
 */
#include "data/tree/coding.h"

namespace zolpren {

void DcmHeaderBytes::addTag(DcmTagId id) {
  addNumber(id.groupNumber());
  addNumber(id.elementNumber());
}

void DcmHeaderBytes::addVR(DcmVRInfo vr) {
  // Added as single bytes, the letters keep their sequence in either byte order.
  addNumber(static_cast<uint8_t>(vr.name()[0]));
  addNumber(static_cast<uint8_t>(vr.name()[1]));
  if (vr.usesExtendedLength()) {
    addNumber(uint16_t{0});
  }
}

StatusCondition DcmHeaderBytes::writeTo(DcmWriteStream& stream) const {
  if (order_ == BO_unknown) return DcmCondIllegalCall;
  stream.writeBytes(std::span(bytes_).first(size_));
  return stream.condition();
}

StatusCondition whyStalled(const DcmReadStream& stream, StatusCondition whenAtEnd) {
  // The error comes first because `atEnd` is also true after a failure, which would otherwise pass
  // as `whenAtEnd`.
  RETURN_IF_BAD(stream.condition());
  if (stream.atEnd()) return whenAtEnd;
  return DcmCondStreamSuspended;
}

StatusCondition readAllOrNothing(DcmReadStream& stream, std::span<std::byte> out,
                                 StatusCondition whenAtEnd) {
  if (stream.bytesAvailable() < out.size()) return whyStalled(stream, std::move(whenAtEnd));
  if (stream.readBytes(out) == out.size()) return StatusNormal;

  // Only a file that fails or shrinks under us delivers less than it promised.
  RETURN_IF_BAD(stream.condition());
  return DcmCondInvalidStream;
}

StatusCondition containerLength(const DcmNode& container, DcmXferSyntax xfer,
                                DcmEncodingType encoding, uint32_t& length) {
  if (encoding == lengthUndefined) {
    length = kUndefinedLength;
    return StatusNormal;
  }
  length = lengthFieldOf(container.encodedValueLength(xfer, encoding));
  // `lengthFieldOf` caps large sizes at this value, so here it means that the size does not fit.
  // Written out, it would claim an undefined length that the caller did not ask for.
  if (length == kUndefinedLength) return DcmCondIllegalCall;
  return StatusNormal;
}

StatusCondition writeDelimiter(DcmWriteStream& stream, DcmTagId id, DcmXferSyntax xfer) {
  RETURN_IF_BAD(requireSpace(stream, kItemHeaderSize));
  return writeItemHeader(stream, id, 0, xfer);
}

StatusCondition writeTagKey(DcmWriteStream& stream, DcmTagId id, DcmXferSyntax xfer) {
  DcmHeaderBytes header(xfer);
  header.addTag(id);
  return header.writeTo(stream);
}

StatusCondition writeItemHeader(DcmWriteStream& stream, DcmTagId id, uint32_t length,
                                DcmXferSyntax xfer) {
  DcmHeaderBytes header(xfer);
  header.addTag(id);
  header.addNumber(length);
  return header.writeTo(stream);
}

StatusCondition requireSpace(DcmWriteStream& stream, uint32_t size) {
  // Asking for space can set a filter to work, so the condition is read only afterwards.
  const bool fits = stream.spaceAvailable() >= size;
  RETURN_IF_BAD(stream.condition());
  return fits ? StatusNormal : DcmCondStreamSuspended;
}

}  // namespace zolpren
