#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "data/tree/item.h"
#include "data/tree/sequence.h"

namespace zolpren {

class DcmEncodingSettings;

/// The top-level item of a DICOM object, in a file or in a message. It has no header or delimiter
/// of its own, and remembers the transfer syntax that it was read in.
class DcmDataset : public DcmItem {
 public:
  DcmDataset();

  /// `XS_Unknown` until the dataset has been read.
  DcmXferSyntax originalTransferSyntax() const { return originalXfer_; }

  /// Replaces the content by that of a file without meta header. The file stays open as long as
  /// any value is left in it.
  StatusCondition loadFromFile(std::string_view fileName, DcmXferSyntax xfer = XS_Unknown,
                               DcmGroupLengthEncoding groupLengths = groupLengthUnchanged,
                               uint32_t maxReadLength = kDefaultMaxReadLength);

  /// Writes a file without meta header. A failure leaves an existing file as it was.
  StatusCondition saveToFile(std::string_view fileName, DcmXferSyntax xfer = XS_Unknown,
                             DcmEncodingType encoding = lengthUndefined,
                             DcmGroupLengthEncoding groupLengths = groupLengthRecalculate,
                             DcmPaddingEncoding padding = paddingUnchanged, uint32_t padLength = 0,
                             uint32_t subPadLength = 0);

  /// Reads up to the end of the stream. `XS_Unknown` detects the syntax from the first bytes.
  StatusCondition read(DcmReadStream& stream, DcmXferSyntax xfer = XS_Unknown,
                       DcmGroupLengthEncoding groupLengths = groupLengthUnchanged,
                       uint32_t maxReadLength = kDefaultMaxReadLength) override;

  /// `XS_Unknown` means the original syntax. Group lengths and padding are changed in the dataset
  /// itself, as by `updateGroupLengthsAndPadding`; the short form recalculates the group lengths.
  /// A deflated syntax is complete only once the stream has been flushed.
  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer,
                        DcmEncodingType encoding = lengthUndefined) override;
  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer, DcmEncodingType encoding,
                        DcmGroupLengthEncoding groupLengths,
                        DcmPaddingEncoding padding = paddingUnchanged, uint32_t padLength = 0,
                        uint32_t subPadLength = 0, uint64_t instanceLength = 0);
  StatusCondition writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                    DcmEncodingType encoding = lengthUndefined) override;

  /// Makes that form of the pixels current in every Pixel Data element, at any depth. When one of
  /// them cannot have it, the result is `DcmCondRepresentationFixed` and none changes.
  StatusCondition selectRepresentation(DcmXferSyntax xfer,
                                       const DcmEncodingSettings* settings = nullptr);

  /// Whether every Pixel Data element already holds that form.
  bool holdsRepresentation(DcmXferSyntax xfer, const DcmEncodingSettings* settings = nullptr) const;

  void keepOnlyCurrentRepresentations();
  void keepOnlyOriginalRepresentations();

  std::unique_ptr<DcmNode> duplicate() const override;
  DcmVRKind kind() const override { return EVR_dataset; }
  StatusCondition makeEmpty() override;
  void resetTransfer() override;
  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;
  StatusCondition emitXml(std::ostream& out, DcmXmlFlags flags = 0) const override;
  uint64_t encodedSizeWithHeader(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                                 DcmEncodingType encoding = lengthUndefined) const override;
  bool canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer = XS_Unknown) const override;

 private:
  StatusCondition beginDataset(DcmReadStream& stream, DcmXferSyntax xfer);
  StatusCondition readToEnd(DcmReadStream& stream, DcmGroupLengthEncoding groupLengths,
                            uint32_t maxReadLength);
  StatusCondition writeElements(DcmWriteForm form, DcmWriteStream& stream, DcmXferSyntax xfer,
                                DcmEncodingType encoding);

  DcmXferSyntax originalXfer_ = XS_Unknown;
  bool strayDelimiterRead_ = false;
};

}  // namespace zolpren
