#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "data/file/meta_info.h"
#include "data/tree/dataset.h"
#include "data/tree/sequence.h"

namespace zolpren {

/// What `DcmFileFormat::loadFromFile` expects of a file.
enum class DcmFileReadMode : int32_t {
  FRM_auto = 0,         ///< With or without a meta header.
  FRM_datasetOnly = 1,  ///< A bare dataset.
  FRM_fileOnly = 2,     ///< A meta header that names a known transfer syntax.
};
using enum DcmFileReadMode;

/// A whole DICOM file: a sequence of exactly two items, the meta header and the dataset. Both
/// always exist, so insertions and removals are refused.
class DcmFileFormat : public DcmSequenceOfItems {
 public:
  DcmFileFormat();

  /// A file around a deep copy of `dataset`.
  explicit DcmFileFormat(const DcmDataset& dataset);

  /// A file that takes `dataset` over; null gives an empty one.
  explicit DcmFileFormat(std::unique_ptr<DcmDataset> dataset);

  /// Moving takes the two items along, so that references to them stay valid, and leaves an empty
  /// file behind.
  DcmFileFormat(const DcmFileFormat&) = default;
  DcmFileFormat(DcmFileFormat&& other) noexcept;
  DcmFileFormat& operator=(const DcmFileFormat&) = default;
  DcmFileFormat& operator=(DcmFileFormat&& other) noexcept;
  ~DcmFileFormat() override = default;

  DcmMetaInfo& metaHeader();
  const DcmMetaInfo& metaHeader() const;
  DcmDataset& dataset();
  const DcmDataset& dataset() const;

  /// Hands the dataset to the caller and puts an empty one in its place.
  std::unique_ptr<DcmDataset> getAndRemoveDataset();

  /// Replaces the content by that of a file, which stays open as long as any value is left in it.
  /// Pass `XS_Unknown`: a known syntax means that there is no meta header, and is detected anyway.
  StatusCondition loadFromFile(std::string_view fileName, DcmXferSyntax xfer = XS_Unknown,
                               DcmGroupLengthEncoding groupLengths = groupLengthUnchanged,
                               uint32_t maxReadLength = kDefaultMaxReadLength,
                               DcmFileReadMode readMode = FRM_auto);

  /// Writes the file, which may be the one that was loaded. A failure leaves an existing file as it
  /// was. `XS_Unknown` means the syntax that the dataset was read in.
  StatusCondition saveToFile(std::string_view fileName, DcmXferSyntax xfer = XS_Unknown,
                             DcmEncodingType encoding = lengthUndefined,
                             DcmGroupLengthEncoding groupLengths = groupLengthRecalculate,
                             DcmPaddingEncoding padding = paddingUnchanged, uint32_t padLength = 0,
                             uint32_t subPadLength = 0, bool datasetOnly = false);

  /// Completes the meta header for a dataset in `xfer`, as every write does. The SOP class and
  /// instance are taken from the dataset only where the header has none.
  StatusCondition validateMetaInfo(DcmXferSyntax xfer);

  StatusCondition read(DcmReadStream& stream, DcmXferSyntax xfer = XS_Unknown,
                       DcmGroupLengthEncoding groupLengths = groupLengthUnchanged,
                       uint32_t maxReadLength = kDefaultMaxReadLength) override;

  /// The options are those of `DcmDataset::write`; padding counts the meta header in.
  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer,
                        DcmEncodingType encoding = lengthUndefined) override;
  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer, DcmEncodingType encoding,
                        DcmGroupLengthEncoding groupLengths,
                        DcmPaddingEncoding padding = paddingUnchanged, uint32_t padLength = 0,
                        uint32_t subPadLength = 0, uint64_t instanceLength = 0);

  StatusCondition insert(std::unique_ptr<DcmItem> item, uint32_t index = kAtEnd,
                         bool before = false) override;
  std::unique_ptr<DcmItem> remove(uint32_t index) override;
  std::unique_ptr<DcmItem> remove(const DcmItem& item) override;

  std::unique_ptr<DcmNode> duplicate() const override;
  DcmVRKind kind() const override { return EVR_fileFormat; }

  /// Empties both items; the header keeps its preamble.
  StatusCondition makeEmpty() override;

  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;
  StatusCondition emitXml(std::ostream& out, DcmXmlFlags flags = 0) const override;
  uint64_t encodedSizeWithHeader(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                                 DcmEncodingType encoding = lengthUndefined) const override;
  bool canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer = XS_Unknown) const override;

 private:
  void createItems(std::unique_ptr<DcmDataset> content);
  StatusCondition readFile(DcmReadStream& stream, DcmXferSyntax xfer,
                           DcmGroupLengthEncoding groupLengths, uint32_t maxReadLength);

  DcmFileReadMode readMode_ = FRM_auto;
};

}  // namespace zolpren
