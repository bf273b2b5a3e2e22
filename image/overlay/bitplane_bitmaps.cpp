#include <algorithm>
#include <climits>

#include "image/overlay/bitplane.h"
#include "image/overlay/reader.h"

namespace zolpren {
namespace {

constexpr int kMaxBits = 16;

/// Bits are packed eight to a byte, lowest first.
void toggleBit(std::span<uint8_t> bytes, size_t index, bool toggle) {
  bytes[index / CHAR_BIT] ^= static_cast<uint8_t>(unsigned{toggle} << (index % CHAR_BIT));
}

/// `reader` is null when there is nothing but background.
SampleBuffer renderBits(DiOverlayReader* reader, const DiOverlayArea& area, bool foreground,
                        bool background) {
  SampleBuffer bitmap(DiRepresentation::Unsigned8, (area.size.area() + CHAR_BIT - 1) / CHAR_BIT);
  if (!bitmap) {
    return {};
  }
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
  if (!bitmap) {
    return {};
  }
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
  if (!valid_ || area.size.area() == 0 || bits < 1 || bits > kMaxBits) {
    return {};
  }
  const uint32_t mask = maxValueOfBits(static_cast<uint32_t>(bits));
  const uint32_t fore = foreground & mask;
  const uint32_t back = background & mask;

  DiOverlayReader frameReader(*this);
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
  buffer = {};
  const size_t frameBits = area_.size.area();
  if (!valid_ || frameBits == 0) {
    return 0;
  }
  const size_t words = (frameBits * frames_ + kMaxBits - 1) / kMaxBits;
  buffer = SampleBuffer::zeroed(DiRepresentation::Unsigned8, words * sizeof(uint16_t));
  if (!buffer) {
    return 0;
  }
  const std::span<uint8_t> bytes = buffer.view<uint8_t>();
  DiOverlayReader reader(*this);
  for (size_t frame = 0; reader.selectFrame(frameOrigin_ + frame); ++frame) {
    reader.forEachBit(area_, area_.size.columns, [=](size_t index, bool bit) {
      toggleBit(bytes, frame * frameBits + index, bit);
    });
  }
  return buffer.count();
}

}  // namespace zolpren
