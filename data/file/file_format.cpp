/*
 * Reads and writes a DICOM file as a sequence whose item 0 is the meta header and item 1 the
 * dataset. Reading takes the header first, because the transfer syntax it names decides how the
 * dataset is decoded. Writing goes the other way: the syntax is settled first, the header is
 * completed to name it, and then both items go out in order. The transfer state lets `read` and
 * `write` be called again after the stream ran dry or full; an item that is already done returns
 * at once. The accessors cast without a check, so each change to the items must keep their number,
 * order and types.
 */
#include "data/file/file_format.h"

#include <ostream>
#include <utility>

#include "data/dict/tags.h"
#include "data/tree/coding.h"
#include "data/tree/text_forms.h"
#include "data/tree/whole_file.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

/// No attribute has this tag.
constexpr DcmTagId kFileFormatTag(0xFFFE, 0xFFFE);

// These follow the order in which `createItems` appends the items.
constexpr uint32_t kHeaderIndex = 0;
constexpr uint32_t kDatasetIndex = 1;

// Gives `XS_Unknown` when the header has no such element or an empty one, as after reading a bare
// dataset.
DcmXferSyntax syntaxNamedBy(const DcmMetaInfo& header) {
  const DcmElement* element = header.find(tag::TransferSyntaxUID);
  const std::string_view name = element != nullptr ? element->text() : "";

  // The empty UID would find the big endian implicit syntax.
  return name.empty() ? XS_Unknown : DcmTransferSyntaxInfo(name).xferID();
}

}  // namespace

// The typed null pointer selects the constructor that takes a dataset over, which then makes an
// empty one.
DcmFileFormat::DcmFileFormat() : DcmFileFormat(std::unique_ptr<DcmDataset>()) {}

DcmFileFormat::DcmFileFormat(const DcmDataset& dataset) : DcmFileFormat(duplicateOf(dataset)) {}

DcmFileFormat::DcmFileFormat(std::unique_ptr<DcmDataset> dataset)
    : DcmSequenceOfItems(kFileFormatTag) {
  createItems(std::move(dataset));
}

// Builds a complete empty file first and swaps, so that `other` ends up with two valid items
// rather than none.
DcmFileFormat::DcmFileFormat(DcmFileFormat&& other) noexcept : DcmFileFormat() {
  std::swap(items(), other.items());
}

// The old items pass to `taken` and die with it. Moving a file onto itself keeps its content,
// since the second swap brings back what the first took out.
DcmFileFormat& DcmFileFormat::operator=(DcmFileFormat&& other) noexcept {
  DcmFileFormat taken(std::move(other));
  std::swap(items(), taken.items());
  return *this;
}

void DcmFileFormat::createItems(std::unique_ptr<DcmDataset> content) {
  items().appendNode(std::make_unique<DcmMetaInfo>());
  items().appendNode(content != nullptr ? std::move(content) : std::make_unique<DcmDataset>());
}

std::unique_ptr<DcmNode> DcmFileFormat::duplicate() const {
  return std::make_unique<DcmFileFormat>(*this);
}

DcmMetaInfo& DcmFileFormat::metaHeader() {
  // The cast holds because only `createItems` fills this place and `insert` and `remove` are
  // refused.
  return static_cast<DcmMetaInfo&>(*items().begin()[kHeaderIndex]);
}

const DcmMetaInfo& DcmFileFormat::metaHeader() const {
  return static_cast<const DcmMetaInfo&>(*items().begin()[kHeaderIndex]);
}

DcmDataset& DcmFileFormat::dataset() {
  return static_cast<DcmDataset&>(*items().begin()[kDatasetIndex]);
}

const DcmDataset& DcmFileFormat::dataset() const {
  return static_cast<const DcmDataset&>(*items().begin()[kDatasetIndex]);
}

std::unique_ptr<DcmDataset> DcmFileFormat::getAndRemoveDataset() {
  // `unlinkCurrent` takes out the item at the cursor, so the cursor has to be set first.
  items().moveCursorToIndex(kDatasetIndex);
  std::unique_ptr<DcmDataset> removed = nodeCast<DcmDataset>(items().unlinkCurrent());
  // With only the header left, appending puts the new dataset at index 1 again. Until then
  // `dataset()` must not be called.
  items().appendNode(std::make_unique<DcmDataset>());
  return removed;
}

// The item is passed by value, so a refused one is destroyed with the call.
StatusCondition DcmFileFormat::insert(std::unique_ptr<DcmItem> /*item*/, uint32_t /*index*/,
                                      bool /*before*/) {
  printErrorLine("Warning: illegal call of DcmFileFormat::insert(DcmItem*,Uin32)");
  return record(DcmCondIllegalCall);
}

std::unique_ptr<DcmItem> DcmFileFormat::remove(uint32_t /*index*/) {
  printErrorLine("Warning: illegal call of DcmFileFormat::remove(Uint32)");
  // The null result cannot carry a reason, so it is left in the object's error state.
  setError(DcmCondIllegalCall);
  return nullptr;
}

std::unique_ptr<DcmItem> DcmFileFormat::remove(const DcmItem& /*item*/) {
  printErrorLine("Warning: illegal call of DcmFileFormat::remove(DcmItem*)");
  setError(DcmCondIllegalCall);
  return nullptr;
}

StatusCondition DcmFileFormat::makeEmpty() {
  // If the header fails, the dataset is not touched.
  RETURN_IF_BAD(metaHeader().makeEmpty());
  return dataset().makeEmpty();
}

void DcmFileFormat::dump(std::ostream& out, DcmPrintFlags flags, int level,
                         const char* pixelFileName, int32_t* pixelCounter) const {
  printHeading(out, flags, level, "Dicom-File-Format");
  items().dump(out, flags, level, pixelFileName, pixelCounter);
}

StatusCondition DcmFileFormat::emitXml(std::ostream& out, DcmXmlFlags flags) const {
  out << "<file-format" << xmlNamespaceAttribute(flags) << ">\n";
  // The namespace belongs on the root element alone, so the flag is cleared for what lies inside.
  items().emitXml(out, flags & ~xmlAddNamespace);
  out << "</file-format>\n";
  return StatusNormal;
}

// The file adds no tag or length of its own to the size of its two items.
uint64_t DcmFileFormat::encodedSizeWithHeader(DcmXferSyntax xfer, DcmEncodingType encoding) const {
  return items().encodedSize(xfer, encoding);
}

// The header has no say here, as it is written in explicit little endian whatever the dataset
// uses.
bool DcmFileFormat::canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer) const {
  return dataset().canEncodeIn(newXfer, oldXfer);
}

// Wraps `readFile` so that each of its early returns is recorded in one place.
StatusCondition DcmFileFormat::read(DcmReadStream& stream, DcmXferSyntax xfer,
                                    DcmGroupLengthEncoding groupLengths, uint32_t maxReadLength) {
  return record(readFile(stream, xfer, groupLengths, maxReadLength));
}

StatusCondition DcmFileFormat::readFile(DcmReadStream& stream, DcmXferSyntax xfer,
                                        DcmGroupLengthEncoding groupLengths,
                                        uint32_t maxReadLength) {
  RETURN_IF_BAD(checkTransfer(stream));
  if (transferState() == transferReady) return StatusNormal;
  setTransferState(transferInWork);

  RETURN_IF_BAD(metaHeader().read(stream, xfer, groupLengths, maxReadLength));
  // Found anew on each call, since a resumed read comes through here again with the header already
  // complete.
  const DcmXferSyntax datasetXfer = syntaxNamedBy(metaHeader());
  // In the other modes an unknown syntax is passed on to the dataset's own `read`.
  if (readMode_ == FRM_fileOnly && datasetXfer == XS_Unknown) return DcmCondInvalidStream;

  RETURN_IF_BAD(dataset().read(stream, datasetXfer, groupLengths, maxReadLength));
  setTransferState(transferReady);
  return StatusNormal;
}

StatusCondition DcmFileFormat::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                     DcmEncodingType encoding) {
  return write(stream, xfer, encoding, groupLengthRecalculate);
}

StatusCondition DcmFileFormat::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                     DcmEncodingType encoding, DcmGroupLengthEncoding groupLengths,
                                     DcmPaddingEncoding padding, uint32_t padLength,
                                     uint32_t subPadLength, uint64_t instanceLength) {
  RETURN_IF_BAD(record(checkTransfer(stream)));
  // A dataset that was not read from anywhere may have no original syntax either; the call is then
  // refused below.
  const DcmXferSyntax used = xfer != XS_Unknown ? xfer : dataset().originalTransferSyntax();
  if (used == XS_BigEndianImplicit) {
    printErrorLine("Error: DcmFileFormat::write() illegal TransferSyntax(BI) used");
  }
  if (used == XS_Unknown || used == XS_BigEndianImplicit) return record(DcmCondIllegalCall);
  if (transferState() == transferReady) return StatusNormal;

  // Done only on the first call: a resumed one must not alter a header that may be partly written.
  if (transferState() == transferInitial) {
    RETURN_IF_BAD(record(validateMetaInfo(used)));
    setTransferState(transferInWork);
  }
  RETURN_IF_BAD(record(metaHeader().write(stream, used, encoding)));
  // Computed from the header rather than from the stream, so a resumed call gets the same number.
  // With an `instanceLength` of 0 and a header of 400 bytes, preamble included, the dataset's
  // padding starts counting at 400.
  const uint64_t bytesBefore = instanceLength + metaHeader().encodedSizeWithHeader(used, encoding);
  RETURN_IF_BAD(record(dataset().write(stream, used, encoding, groupLengths, padding, padLength,
                                       subPadLength, bytesBefore)));
  setTransferState(transferReady);
  return StatusNormal;
}

StatusCondition DcmFileFormat::loadFromFile(std::string_view fileName, DcmXferSyntax xfer,
                                            DcmGroupLengthEncoding groupLengths,
                                            uint32_t maxReadLength, DcmFileReadMode readMode) {
  // The dataset loads itself here, and the header keeps what it held.
  if (readMode == FRM_datasetOnly) {
    return dataset().loadFromFile(fileName, xfer, groupLengths, maxReadLength);
  }
  // `read` has no parameter for the mode, so it travels in a member for this one load and is put
  // back afterwards.
  const DcmFileReadMode earlier = std::exchange(readMode_, readMode);
  StatusCondition result = readWholeFile(*this, fileName, xfer, groupLengths, maxReadLength);
  readMode_ = earlier;
  return result;
}

StatusCondition DcmFileFormat::saveToFile(std::string_view fileName, DcmXferSyntax xfer,
                                          DcmEncodingType encoding,
                                          DcmGroupLengthEncoding groupLengths,
                                          DcmPaddingEncoding padding, uint32_t padLength,
                                          uint32_t subPadLength, bool datasetOnly) {
  // Without a header to write, `validateMetaInfo` is not run either.
  if (datasetOnly) {
    return dataset().saveToFile(fileName, xfer, encoding, groupLengths, padding, padLength,
                                subPadLength);
  }
  return writeWholeFile(*this, fileName, [&](DcmWriteStream& stream) {
    // `instanceLength` stays at its default of 0, as nothing precedes the header in a file.
    return write(stream, xfer, encoding, groupLengths, padding, padLength, subPadLength);
  });
}

}  // namespace zolpren
