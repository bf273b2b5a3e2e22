// Reading the Image Pixel module (PS3.3 C.7.6.3).

#include <algorithm>

#include "data/dict/tags.h"
#include "data/tree/element.h"
#include "image/base/messages.h"
#include "image/base/source_document.h"
#include "image/picture/picture_base.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

constexpr uint16_t kByteBits = 8;
constexpr uint16_t kWordBits = 16;
constexpr uint16_t kMaxBitsStored = 32;

/// Counted from 0, among all frames of the document.
uint32_t readRepresentativeFrame(const DiSourceDocument& document, uint32_t totalFrames) {
  // The count returned tells a missing attribute from one whose value is 0: a missing one gives
  // frame 0 silently, a 0 is reported first.
  uint16_t number = 0;
  if (document.getValueU16(tag::RepresentativeFrameNumber, number) == 0) return 0;
  if (number == 0 || number > totalFrames) {
    imageWarning("invalid value for 'RepresentativeFrameNumber' (", number,
                 ")\n         ... assuming ", number == 0 ? "first" : "last", " frame !");
  }
  // The attribute counts from 1, the result from 0. Clamping before the subtraction keeps 0 from
  // wrapping; with 10 frames, 0 gives index 0 and 12 gives index 9. It needs `totalFrames` to be
  // at least 1, which readFrames() ensures.
  return std::clamp<uint32_t>(number, 1, totalFrames) - 1;
}

/// One side of a pixel, from a spacing (DS) or a ratio (IS). Returns the number of values.
uint32_t readSide(const DiSourceDocument& document, DcmTagId id, double& side, uint32_t position) {
  if (id != tag::PixelAspectRatio) return document.getValueF64(id, side, position);
  // A ratio holds whole numbers, so it is read as an integer and then converted. Starting from 1
  // keeps the side usable for a division when the read leaves `term` alone.
  int32_t term = 1;
  const uint32_t count = document.getValueS32(id, term, position);
  side = term;
  return count;
}

}  // namespace

// The order of the steps matters: the frame range and the bit layout must be known before
// readPixelData() can work out which samples to unpack. A step that fails leaves its reason in
// `status_`, and the object still exists.
DiPictureBase::DiPictureBase(DiSourceDocument* document, DiStatus status, uint16_t samplesPerPixel)
    : DiPictureBase(document, status) {
  if (document == nullptr || status != DiStatus::Normal) {
    refuseDocument();
    return;
  }
  readFrames();

  const bool hasRows = document->getValueU16(tag::Rows, traits_.size.rows) > 0;
  const bool hasColumns = document->getValueU16(tag::Columns, traits_.size.columns) > 0;
  const bool hasSize = hasRows && hasColumns;
  // Only a size that is present but zero is refused here. When Rows or Columns is missing, the
  // constructor goes on, and readPixelData() reports the missing attribute.
  if (hasSize && size().area() == 0) {
    refuseSize(rows(), columns());
    return;
  }
  const bool hasMandatoryAttributes = readBitLayout(hasSize);
  // In this mode the pixel sides stay at 1 and `sizeSource` at `none`, whatever the dataset says.
  if (!hasDocumentFlag(DiDocumentFlag::PresentationStateMode)) {
    readPixelSizes();
  }
  readPixelData(hasMandatoryAttributes, samplesPerPixel);
}

void DiPictureBase::readFrames() {
  int32_t declared = 0;
  if (document_->getValueS32(tag::NumberOfFrames, declared) > 0 && declared < 1) {
    imageWarning("invalid value for 'NumberOfFrames' (", declared, ") ... assuming 1 !");
  }
  // The maximum is taken while the value is still signed, so a negative count becomes 1 and not a
  // huge unsigned number. A missing attribute also ends as 1, but without a warning.
  const auto total = static_cast<uint32_t>(std::max(declared, 1));
  const uint32_t first = std::min(document_->firstFrame(), total - 1);
  const uint32_t wanted = document_->frameCount() != 0 ? document_->frameCount() : total;
  traits_.totalFrames = total;
  // The range is never empty and never passes the last frame. With 10 frames, a request for 5 from
  // frame 8 gives {8, 2}, and a request that starts at 12 gives {9, 1}. A requested count of 0
  // stands for all the frames from the first one on.
  traits_.frames = {first, std::min(wanted, total - first)};

  const uint32_t representative = readRepresentativeFrame(*document_, total);
  // The first test protects the unsigned subtraction in the second. With frames 4 to 6 selected,
  // frame 5 becomes 1; frame 2 or 7 leaves the default of 0.
  if (representative >= first && representative - first < frameCount()) {
    traits_.representativeFrame = representative - first;
  }
}

/// Answers whether all the mandatory attributes are there.
bool DiPictureBase::readBitLayout(bool hasSize) {
  BitLayout& layout = traits_.layout;
  const bool hasAllocated = document_->getValueU16(tag::BitsAllocated, layout.bitsAllocated) > 0;
  const bool hasStored = document_->getValueU16(tag::BitsStored, layout.bitsStored) > 0;
  const bool complete = hasSize && hasAllocated && hasStored;
  document_->getValueU16(tag::HighBit, layout.highBit);
  // A high bit of 0 is treated like a missing one and derived from the stored bits, so 12 stored
  // bits give 11. That needs BitsStored, hence the test of `complete`.
  if (complete && layout.highBit == 0) {
    layout.highBit = layout.bitsStored - 1;
    imageWarning("missing value for 'HighBit' ... assuming ", layout.highBit, " !");
  }
  traits_.bitDepth = layout.bitsStored;

  uint16_t representation = 0;
  const bool hasSign = document_->getValueU16(tag::PixelRepresentation, representation) > 0;
  layout.isSigned = representation == 1;
  if (representation > 1) {
    imageWarning("invalid value for 'PixelRepresentation' (", representation,
                 ") ... assuming 'unsigned' (0) !");
  }
  // PixelRepresentation has to be present, but its value does not have to be valid: anything above
  // 1 was reported and counts as unsigned.
  return complete && hasSign;
}

// The first attribute that has a value decides, and the later ones are not looked at. The first
// value is the height and the second the width. The source is remembered so that
// refreshDatasetAttributes() can write the sizes back into the same attribute.
void DiPictureBase::readPixelSizes() {
  for (const SizeAttribute& attribute : sizeAttributes()) {
    if (readSide(*document_, attribute.id, traits_.pixelHeight, 0) == 0) continue;
    traits_.sizeSource = attribute.source;
    if (readSide(*document_, attribute.id, traits_.pixelWidth, 1) < 2) {
      imageWarning("missing second value for '", attribute.name,
                   "' ... assuming 'Width' = ", traits_.pixelWidth, " !");
    }
    checkPixelAspect();
    return;
  }
}

std::span<const DiPictureBase::SizeAttribute> DiPictureBase::sizeAttributes() {
  static constexpr SizeAttribute kAttributes[] = {
      {SizeSource::pixelSpacing, tag::PixelSpacing, "PixelSpacing"},
      {SizeSource::imagerPixelSpacing, tag::ImagerPixelSpacing, "ImagerPixelSpacing"},
      {SizeSource::pixelAspectRatio, tag::PixelAspectRatio, "PixelAspectRatio"},
  };
  return kAttributes;
}

void DiPictureBase::readPixelData(bool hasMandatoryAttributes, uint16_t samplesPerPixel) {
  // The search is skipped when a mandatory attribute is missing, so that case and missing pixel
  // data share one status and one message.
  const DcmElement* element = hasMandatoryAttributes ? document_->search(tag::PixelData) : nullptr;
  if (element == nullptr) {
    status_ = DiStatus::MissingAttribute;
    imageError("one or more mandatory attributes are missing in image pixel module !");
  } else if (DcmTransferSyntaxInfo(document_->transferSyntax()).isEncapsulated()) {
    // Encapsulated data holds compressed fragments, not samples that could be unpacked by the bit
    // layout.
    status_ = DiStatus::InvalidValue;
  } else if (checkPixelEncoding(*element)) {
    createRawPixelReader(*element, samplesPerPixel);
  }
}

// The first check that fails sets the status. The last branch only warns: OB with 16 bits
// allocated is accepted, while OB with 32 was already refused by the first check.
bool DiPictureBase::checkPixelEncoding(const DcmElement& element) {
  const auto [allocated, stored, highBit, isSigned] = traits_.layout;
  const DcmVRKind vr = element.tag().evr();
  if (vr != EVR_OW && (vr != EVR_OB || allocated > kWordBits)) {
    status_ = DiStatus::UnsupportedValue;
    imageError(
        "'PixelData' has an other value representation than OB "
        "(with 'BitsAllocated' <= 16) or OW !");
  } else if (!traits_.layout.isConsistent()) {
    status_ = DiStatus::InvalidValue;
    imageError("invalid values for 'BitsAllocated' (", allocated, "), 'BitsStored' (", stored,
               ") and/or 'HighBit' (", highBit, ") !");
  } else if (stored > kMaxBitsStored) {
    status_ = DiStatus::UnsupportedValue;
    imageError("invalid value for 'BitsStored' (", stored, ") ... exceeds ", kMaxBitsStored,
               " bit !");
  } else if (vr == EVR_OB && allocated > kByteBits) {
    imageWarning("invalid value for 'BitsAllocated' (", allocated,
                 "), > 8 for OB encoded 'PixelData' !");
  }
  return status_ == DiStatus::Normal;
}

void DiPictureBase::createRawPixelReader(const DcmElement& element, uint16_t samplesPerPixel) {
  // With at most 2^31 frames, neither product can wrap once a frame fits into 32 bits.
  const uint64_t frameSamples = size().area() * samplesPerPixel;
  // These count samples, not bytes. For 512 x 512 pixels of one sample, frames 2 to 4 start at
  // 524288 and take 786432.
  const uint64_t start = frameSamples * firstFrame();
  const uint64_t count = frameSamples * frameCount();
  // The frame is tested first because `count` means something only once the frame fits into 32
  // bits. `start` is not tested: the reader gets it clamped, and the full value is compared with
  // the stored samples below.
  if (frameSamples <= UINT32_MAX && count <= UINT32_MAX) {
    rawPixelReader_ = std::make_unique<DiRawPixelReader>(
        element, traits_.layout, clampedTo<uint32_t>(start), static_cast<uint32_t>(count));
  }
  // This covers both a range too large for a reader and a reader that got no samples although the
  // value was in memory.
  if (!rawPixelReader_ || (!rawPixelReader_->samples() && element.isValueLoaded())) {
    status_ = DiStatus::MemoryExhausted;
    imageError("can't allocate memory for input-representation !");
  } else if (!rawPixelReader_->samples() && element.errorCondition().bad()) {
    // A value left in its file that can no longer be read as it was loaded.
    status_ = DiStatus::InvalidValue;
    imageError("can't read 'PixelData': ", element.errorCondition().text());
  } else if (start >= rawPixelReader_->storedCount()) {
    status_ = DiStatus::InvalidValue;
    imageError("start offset (", start, ") exceeds number of pixels stored (",
               rawPixelReader_->storedCount(), ") ");
  }
}

}  // namespace zolpren
