#include "image/pixels/raw_pixel_reader.h"

#include <algorithm>

#include "data/tree/element.h"

namespace zolpren {
namespace {

/// Cells are read and unpacked in pieces of this many bytes, so that each is unpacked while it is
/// still in the cache. A multiple of every cell size.
constexpr uint64_t kPieceSize = uint64_t{1} << 20;

/// Reads the value into samples that its cells fill, unpacks them there and finds their range,
/// each piece while it is still in the cache. The rest of a last cell that the value cuts short
/// is already 0. No range when a piece cannot be read.
std::optional<SampleRange> readIntoStoredCells(const DcmElement& element, BitLayout layout,
                                               SampleBuffer& samples) {
  if (element.length() == 0) return SampleRange{};
  const size_t cellSize = bytesPerSample(samples.representation());
  SampleRange range = {INT64_MAX, INT64_MIN};
  for (uint64_t offset = 0; offset < element.length(); offset += kPieceSize) {
    const std::span<std::byte> piece =
        samples.bytes().subspan(offset, std::min<uint64_t>(kPieceSize, element.length() - offset));
    if (element.copyValueInto(piece, offset).bad()) return std::nullopt;
    const size_t first = offset / cellSize;
    const size_t count = (piece.size() + cellSize - 1) / cellSize;
    unpackStoredCells(samples, layout, first, count);
    range = unionOf(range, scanRange(samples, first, count));
  }
  return range;
}

/// A value that cannot be loaded leaves the reader without samples. Cells as wide as their
/// samples are read straight into them and unpacked there, so that a value that lies in its file
/// arrives once, where it stays, and the element does not keep a second copy. An odd value is not
/// among them: loading pads it to a whole last word, which is then swapped with the rest.
UnpackedSamples unpackElement(const DcmElement& element, BitLayout layout) {
  const bool ofBytes = element.tag().evr() == EVR_OB;
  const bool even = element.length() % 2 == 0;
  if (SampleBuffer samples =
          even ? roomForStoredCells(element.length(), layout, !ofBytes) : SampleBuffer()) {
    const std::optional<SampleRange> range = readIntoStoredCells(element, layout, samples);
    if (!range) return {};
    return {std::move(samples), range};
  }
  if (ofBytes) {
    std::span<const uint8_t> bytes;
    element.getArrayU8(bytes).ignore();
    return {unpackSamples(bytes, layout), std::nullopt};
  }
  std::span<const uint16_t> words;
  element.getArrayU16(words).ignore();
  return {unpackSamples(words, layout), std::nullopt};
}

}  // namespace

DiRawPixelBase::DiRawPixelBase(UnpackedSamples unpacked, uint32_t bitsStored, uint32_t start,
                               uint32_t count)
    : samples_(std::move(unpacked.samples)),
      representation_(samples_.representation()),
      bitsStored_(bitsStored),
      storedCount_(samples_.count()),
      start_(start),
      requestedCount_(count),
      count_(storedCount_ - std::min(start, storedCount_)),
      unpackedRange_(unpacked.range) {
  if (count != 0) {
    count_ = std::min(count_, count);
  }
}

double DiRawPixelBase::absMinimum() const {
  return isSigned(representation_) ? -absMaximum() - 1 : 0;
}

double DiRawPixelBase::absMaximum() const {
  return maxValueOfBits(isSigned(representation_) ? bitsStored_ - 1 : bitsStored_);
}

bool DiRawPixelBase::determineValueRange() {
  if (!samples_) return false;
  storedRange_ = unpackedRange_ ? *unpackedRange_ : scanRange(samples_, 0, storedCount_);
  selectedRange_ = count_ < storedCount_ ? scanRange(samples_, start_, count_) : storedRange_;
  return true;
}

DiRawPixelReader::DiRawPixelReader(const DcmElement& element, BitLayout layout, uint32_t start,
                                   uint32_t count)
    : DiRawPixelBase(unpackElement(element, layout), layout.bitsStored, start, count) {}

}  // namespace zolpren
