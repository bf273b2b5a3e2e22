#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "data/values/binary/binary_element.h"
#include "support/base/linked_list.h"

namespace zolpren {

/// One item of encapsulated pixel data: the Basic Offset Table, or a fragment of a compressed frame
/// (PS3.5 A.4). Its value is bytes, and its header never has a VR.
class DcmFragmentItem : public DcmBinaryElement {
 public:
  DcmFragmentItem();
  explicit DcmFragmentItem(const DcmTagDescriptor& tag, uint32_t length = 0);

  /// Makes this the offset table for frames of these sizes, item headers included. No sizes change
  /// nothing; an offset beyond 32 bits is `StatusIllegalParameter`.
  StatusCondition fillOffsetTable(const LinkedList<uint32_t>& frameSizes);

  std::unique_ptr<DcmNode> duplicate() const override;
  DcmVRKind kind() const override { return EVR_pixelItem; }

  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;
  StatusCondition emitXml(std::ostream& out, DcmXmlFlags flags = 0) const override;

  uint32_t headerSize(DcmXferSyntax /*xfer*/) const override { return kItemHeaderSize; }
  StatusCondition writeHeader(DcmWriteStream& stream, DcmXferSyntax xfer,
                              uint32_t& bytesWritten) const override;

  /// Tag and value; the length too only under `legacyFragmentSignatureFormat`.
  StatusCondition writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                    DcmEncodingType encoding = lengthUndefined) override;
};

}  // namespace zolpren
