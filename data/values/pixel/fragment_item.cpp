/*
 * Builds, prints and writes a single item of encapsulated pixel data. The binary element base
 * stores and writes the value; this code adds a header without a VR, the sums that turn frame
 * sizes into an offset table, and a signature form that leaves out the length. The frame sizes
 * come from `DcmFragmentSequence::appendFrameAsFragments`.
 */
#include "data/values/pixel/fragment_item.h"

#include <ostream>

#include "data/base/switches.h"
#include "data/dict/tags.h"
#include "data/stream/write_stream.h"
#include "data/tree/text_forms.h"

namespace zolpren {

DcmFragmentItem::DcmFragmentItem() : DcmFragmentItem({tag::Item, EVR_pixelItem}) {}

DcmFragmentItem::DcmFragmentItem(const DcmTagDescriptor& tag, uint32_t length)
    : DcmBinaryElement(tag, length) {
  // Replaces whatever VR the descriptor brought along.
  setTagVR(EVR_pixelItem);
}

std::unique_ptr<DcmNode> DcmFragmentItem::duplicate() const {
  return std::make_unique<DcmFragmentItem>(*this);
}

StatusCondition DcmFragmentItem::fillOffsetTable(const LinkedList<uint32_t>& frameSizes) {
  if (frameSizes.empty()) return StatusNormal;

  Buffer table;
  RETURN_IF_BAD(table.allocate<uint32_t>(frameSizes.size()));
  auto entry = table.as<uint32_t>().begin();
  uint64_t offset = 0;
  for (const uint32_t size : frameSizes) {
    // Each entry is the sum of the sizes before it: 108, 208 and 58 give 0, 108 and 316. Only the
    // start of a frame must fit in 32 bits, so the last frame may end beyond them; the 64-bit sum
    // makes the check possible.
    if (offset > UINT32_MAX) return StatusIllegalParameter;
    *entry++ = static_cast<uint32_t>(offset);
    offset += size;
  }
  // The value is set as plain bytes, so the order of the entries is fixed here. Encapsulated
  // transfer syntaxes are little endian.
  RETURN_IF_BAD(
      swapIfOrderDiffers(BO_littleEndian, localByteOrder, table.bytes(), sizeof(uint32_t)));
  return setArrayU8(table.as<uint8_t>());
}

void DcmFragmentItem::dump(std::ostream& out, DcmPrintFlags flags, int level,
                           const char* pixelFileName, int32_t* pixelCounter) const {
  dumpToRawFile(out, flags, level, pixelFileName, pixelCounter);
}

StatusCondition DcmFragmentItem::emitXml(std::ostream& out, DcmXmlFlags flags) const {
  out << "<pixel-item" << xmlAttribute("len", length());
  if (!isValueLoaded()) out << xmlAttribute("loaded", "no");
  out << ' ' << xmlBinaryAttribute(flags) << '>';
  emitXmlValue(out, flags);
  out << "</pixel-item>\n";
  return StatusNormal;
}

StatusCondition DcmFragmentItem::writeHeader(DcmWriteStream& stream, DcmXferSyntax xfer,
                                             uint32_t& bytesWritten) const {
  bytesWritten = 0;
  RETURN_IF_BAD(stream.condition());
  RETURN_IF_BAD(writeItemHeader(stream, tag(), length(), xfer));
  bytesWritten = kItemHeaderSize;
  return StatusNormal;
}

StatusCondition DcmFragmentItem::writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                                   DcmEncodingType encoding) {
  if (legacyFragmentSignatureFormat.get()) return write(stream, xfer, encoding);

  RETURN_IF_BAD(record(checkTransfer(stream)));
  if (transferState() == transferInitial) {
    RETURN_IF_BAD(padToEven());
    // If the stream lacks room for the whole tag, the state stays `transferInitial` and the next
    // call starts here again, so the tag is neither split nor written twice.
    RETURN_IF_BAD(record(requireSpace(stream, kTagKeySize)));
    RETURN_IF_BAD(record(writeTagKey(stream, tag(), xfer)));
    setTransferState(transferInWork);
  }
  if (transferState() != transferInWork) return StatusNormal;
  return record(writeValue(stream, DcmTransferSyntaxInfo(xfer).byteOrder()));
}

}  // namespace zolpren
