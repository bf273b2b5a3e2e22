/*
 * Reads and writes the outermost item of a DICOM object in steps that can suspend and be called
 * again. The first read settles the transfer syntax and adds any decompression filter, then
 * elements are read until the stream ends. The first write adapts group lengths and padding and
 * adds any compression filter, then the elements go out. The transfer state separates that first
 * call from resumed ones, and keeps calls after completion from moving any more data.
 */
#include "data/tree/dataset.h"

#include <ostream>

#include "data/base/switches.h"
#include "data/tree/coding.h"
#include "data/tree/pixel_sign.h"
#include "data/tree/text_forms.h"
#include "data/tree/whole_file.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

/// Whether the first bytes decide the syntax when the caller has named `given`.
bool needsDetection(DcmXferSyntax given) {
  if (given == XS_Unknown) return true;
  // The range relies on the order of the enumerators. A named syntax outside it is taken at its
  // word, and so is one inside it when the switch is off.
  const bool detectable = given >= XS_LittleEndianImplicit && given <= XS_BigEndianExplicit;
  return detectable && detectDatasetTransferSyntax.get();
}

}  // namespace

DcmDataset::DcmDataset() { setLength(kUndefinedLength); }

std::unique_ptr<DcmNode> DcmDataset::duplicate() const {
  return std::make_unique<DcmDataset>(*this);
}

StatusCondition DcmDataset::makeEmpty() {
  StatusCondition result = DcmItem::makeEmpty();
  // Set after the base call, so that an emptied dataset has the same length as a new one.
  // `originalXfer_` is left alone and still names the syntax of the last read.
  setLength(kUndefinedLength);
  return result;
}

void DcmDataset::resetTransfer() {
  DcmItem::resetTransfer();
  // If this stayed set, the next read would skip its loop and report the first waiting bytes as
  // `DcmCondInvalidTag`.
  strayDelimiterRead_ = false;
}

void DcmDataset::dump(std::ostream& out, DcmPrintFlags flags, int level, const char* pixelFileName,
                      int32_t* pixelCounter) const {
  printHeading(out, flags, level, "Dicom-Data-Set");
  printSyntaxLine(out, flags, level, originalXfer_);
  elements().dump(out, flags, level + 1, pixelFileName, pixelCounter);
}

StatusCondition DcmDataset::emitXml(std::ostream& out, DcmXmlFlags flags) const {
  out << "<data-set" << xmlSyntaxAttributes(originalXfer_) << xmlNamespaceAttribute(flags) << ">\n";
  // The root element already carries the namespace, so the flag is cleared for everything nested
  // in it.
  elements().emitXml(out, flags & ~xmlAddNamespace);
  out << "</data-set>\n";
  return StatusNormal;
}

uint64_t DcmDataset::encodedSizeWithHeader(DcmXferSyntax xfer, DcmEncodingType encoding) const {
  // There is no header to add, so this is just the length of the content.
  return encodedValueLength(xfer, encoding);
}

bool DcmDataset::canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer) const {
  // Refused up front, because `write` would fail on such a syntax when it adds the compression
  // filter.
  if (DcmTransferSyntaxInfo(newXfer).streamCompression() == SC_unsupported) return false;
  // The syntax that the dataset was read in overrides the caller's `oldXfer`, which counts only
  // for a dataset that has none.
  return DcmItem::canEncodeIn(newXfer, originalXfer_ != XS_Unknown ? originalXfer_ : oldXfer);
}

/// Settles the transfer syntax, and sets the stream up for it.
StatusCondition DcmDataset::beginDataset(DcmReadStream& stream, DcmXferSyntax xfer) {
  // An empty stream is a valid empty dataset. There is nothing to detect, and `originalXfer_`
  // keeps its value.
  if (stream.atEnd()) return StatusNormal;

  if (needsDetection(xfer)) {
    // With 4 bytes at hand, for example, this suspends before anything is consumed or stored, so
    // the next attempt probes from the first byte again.
    if (stream.bytesAvailable() < kSyntaxProbeSize) return DcmCondStreamSuspended;
    const DcmXferSyntax detected = detectTransferSyntax(stream);
    if (xfer != XS_Unknown && xfer != detected) {
      printErrorLine("Warning: DcmDataset: wrong transfer syntax specified, ",
                     "detecting from dataset");
    }
    xfer = detected;
  }
  originalXfer_ = xfer;

  const DcmStreamCompression compression = DcmTransferSyntaxInfo(xfer).streamCompression();
  // The filter has to be in place before the first element is read. `SC_unsupported` also goes
  // this way, and is turned down there with `DcmCondUnsupportedEncoding`.
  return compression == SC_none ? StatusNormal : stream.addDecompressionFilter(compression);
}

StatusCondition DcmDataset::readToEnd(DcmReadStream& stream, DcmGroupLengthEncoding groupLengths,
                                      uint32_t maxReadLength) {
  // An element begun in an earlier call is taken up again even if the stream has ended since, so
  // that it is not left half read without a result.
  while (!strayDelimiterRead_ && (isWithinElement() || !stream.atEnd())) {
    StatusCondition result = readNextElement(stream, originalXfer_, groupLengths, maxReadLength);
    // The delimiter ends the loop instead of failing the read. It is kept in a member because the
    // read may still suspend below, and a resumed call must not parse past it.
    strayDelimiterRead_ = result == DcmCondItemEnd;
    if (result.bad() && !strayDelimiterRead_) return result;
  }

  // An item delimiter is harmless at the very end. Anywhere else it would hide the rest.
  if (stream.bytesAvailable() > 0) return DcmCondInvalidTag;
  // Running out of bytes is success only at the real end. A memory stream whose end was not marked
  // suspends here, even after a complete last element.
  return whyStalled(stream, StatusNormal);
}

StatusCondition DcmDataset::read(DcmReadStream& stream, DcmXferSyntax xfer,
                                 DcmGroupLengthEncoding groupLengths, uint32_t maxReadLength) {
  RETURN_IF_BAD(record(checkTransfer(stream)));
  // A repeated call after completion leaves the stream untouched.
  if (transferState() == transferReady) return StatusNormal;
  // Only the first stage looks at `xfer`; resumed calls go by `originalXfer_`. Running this again
  // for a deflated syntax would fail with `DcmCondTooManyFilters`.
  if (transferState() == transferInitial) {
    RETURN_IF_BAD(record(beginDataset(stream, xfer)));
  }

  beginReading(stream);
  // The result is held back and recorded only after the block below, since returning at once on a
  // failure would leave the values read so far unsettled.
  const StatusCondition result = readToEnd(stream, groupLengths, maxReadLength);
  // With all input at hand, even a suspended read ends here. Whatever it read stays, and must
  // carry its sign as a whole read would.
  if (result != DcmCondStreamSuspended || stream.holdsAllInput()) {
    endReading();
    settleSignOfUndecidedValues(*this);
  }
  RETURN_IF_BAD(record(result));

  // What was read is sound even where its group lengths cannot be adapted.
  updateGroupLengthsAndPadding(groupLengths, paddingUnchanged, originalXfer_, lengthExplicit)
      .ignore();
  setTransferState(transferReady);
  return record(StatusNormal);
}

StatusCondition DcmDataset::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                  DcmEncodingType encoding) {
  return write(stream, xfer, encoding, groupLengthRecalculate);
}

StatusCondition DcmDataset::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                  DcmEncodingType encoding, DcmGroupLengthEncoding groupLengths,
                                  DcmPaddingEncoding padding, uint32_t padLength,
                                  uint32_t subPadLength, uint64_t instanceLength) {
  RETURN_IF_BAD(record(checkTransfer(stream)));
  const DcmXferSyntax used = xfer != XS_Unknown ? xfer : originalXfer_;
  // A resumed call skips this block. Changing lengths then could contradict headers already
  // written, and a second compression filter would be refused.
  if (transferState() == transferInitial) {
    RETURN_IF_BAD(record(updateGroupLengthsAndPadding(groupLengths, padding, used, encoding,
                                                      padLength, subPadLength, instanceLength)));
    const DcmStreamCompression compression = DcmTransferSyntaxInfo(used).streamCompression();
    if (compression != SC_none) {
      RETURN_IF_BAD(record(stream.addCompressionFilter(compression)));
    }
  }
  return record(writeElements(DcmWriteForm::stored, stream, used, encoding));
}

StatusCondition DcmDataset::writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                              DcmEncodingType encoding) {
  RETURN_IF_BAD(record(checkTransfer(stream)));
  const DcmXferSyntax used = xfer != XS_Unknown ? xfer : originalXfer_;
  // Unlike `write`, this adds no compression filter, so even for a deflated syntax the stream
  // receives the plain encoding. Padding stays as it is.
  if (transferState() == transferInitial) {
    RETURN_IF_BAD(record(
        updateGroupLengthsAndPadding(groupLengthRecalculate, paddingUnchanged, used, encoding)));
  }
  return record(writeElements(DcmWriteForm::signature, stream, used, encoding));
}

StatusCondition DcmDataset::writeElements(DcmWriteForm form, DcmWriteStream& stream,
                                          DcmXferSyntax xfer, DcmEncodingType encoding) {
  // A caller that repeats the call while it flushes the stream does not write the elements twice.
  if (transferState() == transferReady) return StatusNormal;
  // Set before the first byte goes out: if the elements suspend, the early return leaves this
  // state behind, and the next call continues without preparing the dataset again.
  setTransferState(transferInWork);
  RETURN_IF_BAD(elements().write(form, stream, xfer, encoding));
  setTransferState(transferReady);
  return StatusNormal;
}

StatusCondition DcmDataset::loadFromFile(std::string_view fileName, DcmXferSyntax xfer,
                                         DcmGroupLengthEncoding groupLengths,
                                         uint32_t maxReadLength) {
  return readWholeFile(*this, fileName, xfer, groupLengths, maxReadLength);
}

StatusCondition DcmDataset::saveToFile(std::string_view fileName, DcmXferSyntax xfer,
                                       DcmEncodingType encoding,
                                       DcmGroupLengthEncoding groupLengths,
                                       DcmPaddingEncoding padding, uint32_t padLength,
                                       uint32_t subPadLength) {
  return writeWholeFile(*this, fileName, [&](DcmWriteStream& stream) {
    // `instanceLength` is not passed on, so `write` uses its default of 0.
    return write(stream, xfer, encoding, groupLengths, padding, padLength, subPadLength);
  });
}

}  // namespace zolpren
