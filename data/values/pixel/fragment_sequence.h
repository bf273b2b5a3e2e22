#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>

#include "data/tree/sequence.h"
#include "data/values/pixel/fragment_item.h"
#include "support/base/linked_list.h"

namespace zolpren {

/// Encapsulated pixel data: by convention the Basic Offset Table, then the fragments of all frames.
///
/// It is always OB and of undefined length. It belongs for life to the transfer syntax of its first
/// read or write; any other is `DcmCondIllegalCall`. So are a missing fragment and the insertion of
/// an ordinary item.
class DcmFragmentSequence : public DcmSequenceOfItems {
 public:
  DcmFragmentSequence();
  explicit DcmFragmentSequence(const DcmTagDescriptor& tag, uint32_t length = 0);

  /// Takes `fragment` over and puts it after the one at `position`, or at the end.
  StatusCondition insertFragment(std::unique_ptr<DcmFragmentItem> fragment,
                                 uint32_t position = kAtEnd);

  StatusCondition fragmentAt(uint32_t position, DcmFragmentItem*& fragment);
  StatusCondition fragmentAt(uint32_t position, const DcmFragmentItem*& fragment) const;

  /// These hand the fragment to the caller.
  StatusCondition removeFragmentAt(uint32_t position, std::unique_ptr<DcmFragmentItem>& removed);
  StatusCondition removeFragment(const DcmFragmentItem* fragment,
                                 std::unique_ptr<DcmFragmentItem>& removed);

  /// Appends `frame` in fragments of at most `fragmentKilobytes`, or in one for 0, and adds their
  /// total size to `frameSizes` for `DcmFragmentItem::fillOffsetTable`. A failure changes nothing.
  StatusCondition appendFrameAsFragments(LinkedList<uint32_t>& frameSizes,
                                         std::span<const uint8_t> frame,
                                         uint32_t fragmentKilobytes = 0);

  StatusCondition insert(std::unique_ptr<DcmItem> item, uint32_t index = kAtEnd,
                         bool before = false) override;
  StatusCondition assignFrom(const DcmNode& source) override;

  std::unique_ptr<DcmNode> duplicate() const override;
  DcmVRKind kind() const override { return EVR_pixelSQ; }
  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;

  uint64_t encodedSizeWithHeader(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                                 DcmEncodingType encoding = lengthUndefined) const override;
  bool canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer = XS_Unknown) const override;

  StatusCondition read(DcmReadStream& stream, DcmXferSyntax xfer,
                       DcmGroupLengthEncoding groupLengths = groupLengthUnchanged,
                       uint32_t maxReadLength = kDefaultMaxReadLength) override;
  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer,
                        DcmEncodingType encoding = lengthUndefined) override;
  StatusCondition writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                    DcmEncodingType encoding = lengthUndefined) override;

 protected:
  StatusCondition createItemForTag(std::unique_ptr<DcmNode>& item, const DcmTagDescriptor& itemTag,
                                   uint32_t itemLength) override;

 private:
  StatusCondition adoptTransferSyntax(DcmXferSyntax xfer);
  StatusCondition removeAtCursor(std::unique_ptr<DcmFragmentItem>& removed);

  DcmXferSyntax xfer_ = XS_Unknown;
};

}  // namespace zolpren
