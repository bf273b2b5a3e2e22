#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "data/tree/item.h"

namespace zolpren {

/// What precedes the dataset in a file (PS3.10 7.1): the preamble, "DICM" and group 0002. It is
/// read in whatever syntax it turns out to have, and always written as explicit VR little endian.
class DcmMetaInfo : public DcmItem {
 public:
  /// The syntax that the header itself was read in; `XS_Unknown` when the input had no header.
  DcmXferSyntax metaTransferSyntax() const { return metaXfer_; }

  /// Reads nothing unless `xfer` is `XS_Unknown`. The preamble, the group length and even the whole
  /// group may be missing.
  StatusCondition read(DcmReadStream& stream, DcmXferSyntax xfer = XS_Unknown,
                       DcmGroupLengthEncoding groupLengths = groupLengthUnchanged,
                       uint32_t maxReadLength = kDefaultMaxReadLength) override;

  /// Writes nothing when there are no elements and no preamble was read.
  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer = XS_LittleEndianExplicit,
                        DcmEncodingType encoding = lengthUndefined) override;

  std::unique_ptr<DcmNode> duplicate() const override;
  DcmVRKind kind() const override { return EVR_metainfo; }
  void resetTransfer() override;
  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;
  StatusCondition emitXml(std::ostream& out, DcmXmlFlags flags = 0) const override;
  uint64_t encodedSizeWithHeader(DcmXferSyntax xfer = XS_LittleEndianExplicit,
                                 DcmEncodingType encoding = lengthUndefined) const override;

 private:
  static constexpr size_t kPreambleSize = 128;
  static constexpr size_t kPrefixSize = 4;

  StatusCondition readHeader(DcmReadStream& stream, DcmGroupLengthEncoding groupLengths,
                             uint32_t maxReadLength);
  StatusCondition readPreamble(DcmReadStream& stream);
  StatusCondition readMetaGroupLength(DcmReadStream& stream, DcmGroupLengthEncoding groupLengths,
                                      uint32_t maxReadLength);
  StatusCondition readMetaGroup(DcmReadStream& stream, DcmGroupLengthEncoding groupLengths,
                                uint32_t maxReadLength);
  StatusCondition writePreamble(DcmWriteStream& stream);

  std::array<char, kPreambleSize + kPrefixSize> preamble_{};
  size_t preambleTransferred_ = 0;
  bool preambleUsed_ = false;
  DcmTransferState preambleState_ = transferInitial;
  DcmXferSyntax metaXfer_ = XS_LittleEndianExplicit;
};

}  // namespace zolpren
