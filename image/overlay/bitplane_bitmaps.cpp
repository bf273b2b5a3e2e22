/*
 * Turns a plane's bits into arrays: one frame drawn in chosen values, or all frames packed one bit
 * a pixel. Both get the bits from a reader that has selected a frame and passes each bit on with
 * its index in the output. One-bit output is made by toggling, so its buffer must be filled with
 * one known value before the reader runs.
 */
#include <algorithm>
#include <climits>

#include "image/overlay/bitplane.h"
#include "image/overlay/reader.h"

namespace zolpren {
namespace {

constexpr int kWordBits = 16;

/// The lowest bit of a byte or word comes first.
template <typename T>
void toggleBit(std::span<T> cells, size_t index, bool toggle) {
  constexpr size_t kCellBits = CHAR_BIT * sizeof(T);
  // A cleared flag changes nothing. In bytes, index 10 toggles bit 2 of byte 1.
  cells[index / kCellBits] ^= static_cast<T>(unsigned{toggle} << (index % kCellBits));
}

/// `reader` is null when there is nothing but background.
SampleBuffer renderBits(DiOverlayReader* reader, const DiOverlayArea& area, bool foreground,
                        bool background) {
  // Rows follow each other without padding, and the size is rounded up: 10 pixels take 2 bytes.
  SampleBuffer bitmap(DiRepresentation::Unsigned8, (area.size.area() + CHAR_BIT - 1) / CHAR_BIT);
  if (!bitmap) return {};
  const std::span<uint8_t> bytes = bitmap.view<uint8_t>();
  std::ranges::fill(bytes, background ? UINT8_MAX : 0);
  if (reader != nullptr && foreground != background) {
    reader->forEachBit(area, area.size.columns,
                       [bytes](size_t index, bool bit) { toggleBit(bytes, index, bit); });
  }
  return bitmap;
}

template <typename T>
SampleBuffer renderValues(DiOverlayReader* reader, const DiOverlayArea& area, uint32_t foreground,
                          uint32_t background) {
  SampleBuffer bitmap(DiRepresentationTag<T>::representationCode(), area.size.area());
  if (!bitmap) return {};
  const std::span<T> values = bitmap.view<T>();
  if (reader == nullptr) {
    std::ranges::fill(values, static_cast<T>(background));
    return bitmap;
  }
  reader->forEachBit(area, area.size.columns, [=](size_t index, bool bit) {
    values[index] = static_cast<T>(bit ? foreground : background);
  });
  return bitmap;
}

}  // namespace

SampleBuffer DiOverlayBitplane::render(uint32_t frame, const DiOverlayArea& area, int bits,
                                       uint16_t foreground, uint16_t background) const {
  if (!valid_ || area.size.area() == 0 || bits < 1 || bits > kWordBits) return {};
  const uint32_t mask = maxValueOfBits(static_cast<uint32_t>(bits));
  const uint32_t fore = foreground & mask;
  const uint32_t back = background & mask;

  DiOverlayReader frameReader(*this);
  // A frame that cannot be selected leaves the pointer null, and the picture is then all
  // background.
  DiOverlayReader* reader = fore != back && frameReader.selectFrame(frame) ? &frameReader : nullptr;
  if (bits == 1) {
    return renderBits(reader, area, foreground != 0, (fore == back ? foreground : background) != 0);
  }
  return bits <= CHAR_BIT ? renderValues<uint8_t>(reader, area, fore, back)
                          : renderValues<uint16_t>(reader, area, fore, back);
}

uint32_t DiOverlayBitplane::packBits(SampleBuffer& buffer, uint32_t& width, uint32_t& height,
                                     uint32_t& frames) const {
  width = area_.size.columns;
  height = area_.size.rows;
  frames = frames_;
  buffer = packFrames();
  // An array whose size does not fit the result is dropped, and the answer is 0; the dimensions
  // are set all the same.
  if (buffer.bytes().size() > UINT32_MAX) {
    buffer = {};
  }
  return static_cast<uint32_t>(buffer.bytes().size());
}

/// Words with one bit for each shown pixel. No array for a plane that is invalid or empty.
SampleBuffer DiOverlayBitplane::packFrames() const {
  const size_t frameBits = valid_ ? area_.size.area() : 0;
  // Frames join without a gap, and the sum rounds up: 3 frames of 100 pixels take 19 words, and
  // the second begins at bit 4 of word 6.
  SampleBuffer packed = SampleBuffer::zeroed(DiRepresentation::Unsigned16,
                                             (frameBits * frames_ + kWordBits - 1) / kWordBits);
  const std::span<uint16_t> words = packed.view<uint16_t>();
  DiOverlayReader reader(*this);
  // The loop ends when the reader refuses a frame, which must happen after frames_ of them or the
  // index would leave the array.
  for (size_t frame = 0; packed && reader.selectFrame(frameOrigin_ + frame); ++frame) {
    reader.forEachBit(area_, area_.size.columns, [=](size_t index, bool bit) {
      toggleBit(words, frame * frameBits + index, bit);
    });
  }
  return packed;
}

}  // namespace zolpren
