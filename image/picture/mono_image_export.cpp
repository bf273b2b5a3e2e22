// Bitmaps, Netpbm files and datasets made of a monochrome image.

#include <algorithm>
#include <climits>
#include <cstring>
#include <ostream>
#include <utility>

#include "data/dict/tags.h"
#include "data/tree/item.h"
#include "image/picture/mono_image.h"
#include "image/render/mono_renderer.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

/// All that describes an overlay plane, without its data.
constexpr DcmTagId kOverlayAttributes[] = {
    tag::OverlayGroupLength,
    tag::OverlayRows,
    tag::OverlayColumns,
    tag::OverlayPlanes,
    tag::NumberOfFramesInOverlay,
    tag::OverlayDescription,
    tag::OverlayType,
    tag::OverlaySubtype,
    tag::OverlayOrigin,
    tag::ImageFrameOrigin,
    tag::OverlayPlaneOrigin,
    tag::OverlayBitsAllocated,
    tag::OverlayBitPosition,
    tag::OverlayLabel,
};

/// Spreads a row of grey values over pixels of `pixelSize` bytes, and zeroes the rest of `row`.
void fillBitmapRow(std::span<const uint8_t> greys, size_t pixelSize, std::span<std::byte> row) {
  // The factor copies a grey into the upper three bytes of the word and leaves the lowest byte
  // zero: 0x80 becomes 0x80808000.
  constexpr uint32_t kGreyWord = 0x01010100;
  std::byte* out = row.data();
  // `row` must hold at least `greys.size() * pixelSize` bytes, because neither the copies nor the
  // subspan at the end check it.
  if (pixelSize == 1) {
    std::memcpy(out, greys.data(), greys.size());
  } else if (pixelSize == sizeof(uint32_t)) {
    for (const uint8_t grey : greys) {
      const uint32_t word = grey * kGreyWord;
      std::memcpy(out, &word, sizeof(word));
      out += sizeof(word);
    }
  } else {
    for (const uint8_t grey : greys) {
      out = std::fill_n(out, kRgbBitmapBits / CHAR_BIT, std::byte{grey});
    }
  }
  std::ranges::fill(row.subspan(greys.size() * pixelSize), std::byte{0});
}

// A colour header states the maximum of one colour component, a grey one the maximum of the depth.
// For 4 columns, 2 rows and 8 bits in binary it reads "P5", "4 2" and "255", each on a line of its
// own.
PlainString netpbmHeader(FrameSize size, int bits, bool binary) {
  const bool colour = bits == kPastelColorBits;
  const char* magic = binary ? (colour ? "P6" : "P5") : (colour ? "P3" : "P2");
  const uint32_t maxValue = colour ? UINT8_MAX : maxValueOfBits(static_cast<uint32_t>(bits));
  return concat(magic, '\n', size.columns, ' ', size.rows, '\n', maxValue, '\n');
}

}  // namespace

// An empty `bitmap` gets memory here, while one that already has memory is filled in place if it
// is large enough. The result is the length in bytes, or 0 when the depth is refused, the
// rendering fails or the memory does not suffice.
size_t DiMonoImage::makeDeviceBitmap(SampleBuffer& bitmap, uint32_t frame, int bits,
                                     bool upsideDown, bool padRows) {
  constexpr size_t kRowAlignment = 4;
  if (bits != kGreyBitmapBits && bits != kRgbBitmapBits && bits != kWordBitmapBits) return 0;
  // The frame is rendered as 8-bit greys whatever `bits` says; wider pixels are made afterwards by
  // repeating the grey.
  SampleBuffer greys = renderAndTake(frame, kGreyBitmapBits);
  if (!greys) return 0;
  const size_t pixelSize = static_cast<size_t>(bits) / CHAR_BIT;
  const size_t alignment = padRows ? kRowAlignment : 1;
  // Rounds the row up to a multiple of the alignment: five one-byte pixels take (5 + 3) / 4 * 4 =
  // 8 bytes with padding. With an alignment of 1 the length stays as it is.
  const size_t rowLength = (columns() * pixelSize + alignment - 1) / alignment * alignment;
  const size_t length = rowLength * rows();
  // The row is as long as the column count only for one-byte pixels without padding. The rendered
  // greys then have the wanted layout already and are handed over without a copy.
  if (!bitmap && rowLength == columns() && !upsideDown) {
    bitmap = std::move(greys);
    return length;
  }
  // Word pixels get a buffer of 32-bit elements, one for each pixel. Such rows are a multiple of
  // four bytes by themselves, so the area makes up the whole length.
  if (!bitmap) {
    bitmap = bits == kWordBitmapBits ? SampleBuffer(DiRepresentation::Unsigned32, size().area())
                                     : SampleBuffer(DiRepresentation::Unsigned8, length);
  }
  // Catches both a caller's buffer that is too small and a failed allocation, before any row is
  // written.
  if (bitmap.bytes().size() < length) return 0;
  for (size_t row = 0; row < rows(); ++row) {
    // Output row 0 takes the last source row when the bitmap is upside down.
    const size_t sourceRow = upsideDown ? rows() - 1 - row : row;
    fillBitmapRow(greys.view<uint8_t>().subspan(sourceRow * columns(), columns()), pixelSize,
                  bitmap.bytes().subspan(row * rowLength, rowLength));
  }
  return length;
}

// Clearing `bitmap` first makes makeDeviceBitmap allocate new memory instead of filling what the
// caller had. The result counts pixels, not bytes, and fits the buffer's elements because the RGB
// depth, with several bytes per pixel, is refused.
size_t DiMonoImage::makePackedBitmap(SampleBuffer& bitmap, uint32_t frame, int bits) {
  bitmap = {};
  const bool made =
      bits != kRgbBitmapBits &&
      makeDeviceBitmap(bitmap, frame, bits, /*upsideDown=*/false, /*padRows=*/false) > 0;
  return made ? size().area() : 0;
}

// A depth of 0 stands for the grey bitmap.
bool DiMonoImage::writeBitmapFile(std::FILE* file, uint32_t frame, int bits) {
  return DiPictureBase::writeBitmapFile(file, frame, bits == 0 ? kGreyBitmapBits : bits);
}

// The frame is rendered before the header is written, so a refused frame leaves the file
// untouched. The closing flush lets an error that the file's buffer still held back show in the
// result.
bool DiMonoImage::writeNetpbmToFile(std::FILE* file, uint32_t frame, int bits) {
  const auto output = file != nullptr ? renderForWriting(frame, bits) : nullptr;
  return output && std::fputs(netpbmHeader(size(), bits, /*binary=*/false).c_str(), file) >= 0 &&
         output->writeAsciiToFile(file) && std::fflush(file) == 0;
}

bool DiMonoImage::writeNetpbmToStream(std::ostream& stream, uint32_t frame, int bits) {
  const auto output = renderForWriting(frame, bits);
  // The header is put into the stream only once there is output, since the right side of && is not
  // evaluated otherwise.
  return output &&
         output->writeAsciiToStream(stream << netpbmHeader(size(), bits, /*binary=*/false)) &&
         stream.flush().good();
}

bool DiMonoImage::writeRawNetpbm(std::FILE* file, uint32_t frame, int bits) {
  // The sample bytes go into the file just as they lie in the buffer, so depths that need more
  // than one byte are refused.
  if (file == nullptr || bits > CHAR_BIT) return false;
  const SampleBuffer values = renderAndTake(frame, bits);
  return values && writeAll(file, netpbmHeader(size(), bits, /*binary=*/true), values.bytes());
}

// Stores the samples of the image itself, not a rendering, so window, presentation and display
// settings have no influence on what is written.
bool DiMonoImage::writeToDataset(DcmItem& dataset, bool keepBitDepth) const {
  if (!store_ || !store_->samples() || bitDepth() <= 0) return false;
  auto bits = static_cast<uint32_t>(bitDepth());
  double minimum = 0;
  double maximum = 0;
  // Without `keepBitDepth` the depth shrinks or grows to what the actual values need. If no range
  // can be found, the depth of the image stays.
  if (!keepBitDepth && store_->valueRange(minimum, maximum)) {
    bits = ImageRangeUtil::bitsForRange(minimum, maximum);
  }
  const DiRepresentation type = store_->representationCode();
  const bool inverted = photometricCode() == DiPhotometricCode::Monochrome1;
  // The steps run in this order and stop at the first failure; what was written until then stays
  // in the dataset.
  return writeImageAttributes(dataset, inverted ? "MONOCHROME1" : "MONOCHROME2", 1, frameCount(),
                              layoutOf(bytesPerSample(type), bits, isSigned(type))) &&
         writePixelData(dataset, store_->samples().data(), store_->count(), bytesPerSample(type)) &&
         refreshDatasetAttributes(dataset);
}

bool DiMonoImage::refreshDatasetAttributes(DcmItem& dataset) const {
  if (!DiPictureBase::refreshDatasetAttributes(dataset)) return false;
  // Overlays that lay in the old pixel data have lost their bits.
  for (uint16_t group = DiOverlaySet::kFirstGroup; group <= DiOverlaySet::kLastGroup; group += 2) {
    // An OverlayData element of its own shows that the bits of the plane lie outside the pixel
    // data, so its description still holds and is kept.
    if (!dataset.containsTag(tag::OverlayData.inGroup(group))) {
      for (const DcmTagId id : kOverlayAttributes) {
        dataset.remove(id.inGroup(group));
      }
    }
  }
  // The new samples are modality values already.
  const bool hadTransform = dataset.remove(tag::ModalityLUTSequence) != nullptr ||
                            dataset.containsTag(tag::RescaleIntercept) ||
                            dataset.containsTag(tag::RescaleSlope);
  // An identity rescale replaces the old one, or else a reader would apply the transform a second
  // time. A dataset that had no transform gets none. The removal of the sequence stands first in
  // the condition above, so it runs in either case.
  return !hadTransform || (dataset.setElementText(tag::RescaleIntercept, "0").good() &&
                           dataset.setElementText(tag::RescaleSlope, "1").good());
}

// Packs four words into three, the first word in the lowest bits. Any layout other than 12 bits
// stored in 16 gives an empty buffer.
SampleBuffer packTwelveBitWords(std::span<const uint16_t> words, uint16_t bitsAllocated,
                                uint16_t bitsStored) {
  constexpr uint32_t kWordBits = 16;
  constexpr uint32_t kPackedBits = 12;
  if (bitsAllocated != kWordBits || bitsStored != kPackedBits) return {};
  // Rounds up to whole words: three inputs have 36 bits and need (36 + 15) / 16 = 3 words.
  SampleBuffer packed(DiRepresentation::Unsigned16,
                      (words.size() * kPackedBits + kWordBits - 1) / kWordBits);
  if (!packed) return {};
  auto out = packed.view<uint16_t>().begin();
  uint32_t pending = 0;
  uint32_t pendingBits = 0;
  for (const uint16_t word : words) {
    // For 0x0ABC and 0x0DEF, `pending` grows from 0xABC to 0xDEFABC; 0xFABC is written and 0xDE
    // waits with 8 bits. No more than 12 bits wait at this point, so the sum of 24 fits into
    // `pending`. The mask keeps bits above the twelfth out of the next value.
    pending |= (word & maxValueOfBits(kPackedBits)) << pendingBits;
    pendingBits += kPackedBits;
    if (pendingBits >= kWordBits) {
      *out++ = static_cast<uint16_t>(pending);
      pending >>= kWordBits;
      pendingBits -= kWordBits;
    }
  }
  // A count that is no multiple of four leaves a rest, which fills the last word with zeros above
  // it. After each fourth word nothing is pending, and `out` may then be at the end.
  if (pendingBits > 0) {
    *out = static_cast<uint16_t>(pending);
  }
  return packed;
}

}  // namespace zolpren
