#include "image/pixels/unpack.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zolpren {
namespace {

/// OB cells become samples of their own width; OW cells keep only their stored bits.
uint32_t sampleBitsOf(BitLayout layout, bool words) {
  return words ? layout.bitsStored : layout.bitsAllocated;
}

/// Samples wider than two words cannot be unpacked.
bool canUnpack(BitLayout layout, uint32_t sampleBits, size_t wordSize) {
  return layout.isConsistent() && sampleBits <= 16 * wordSize;
}

/// A last cell that is cut short counts too.
SampleBuffer roomForCells(uint64_t byteCount, BitLayout layout, uint32_t sampleBits) {
  const uint64_t count = (8 * byteCount + layout.bitsAllocated - 1) / layout.bitsAllocated;
  return SampleBuffer(representationForBits(sampleBits, layout.isSigned), count);
}

/// On a little-endian machine a cell as wide as its sample is read as the sample's type.
bool cellsFillSamples(BitLayout layout, uint32_t sampleBits) {
  static_assert(std::endian::native == std::endian::little);
  const auto width = bytesPerSample(representationForBits(sampleBits, layout.isSigned));
  return layout.bitsAllocated == 8 * width;
}

/// Cells that fill their samples exactly already are the samples, whatever HighBit says.
bool cellsAreSamples(BitLayout layout, uint32_t sampleBits) {
  return layout.bitsAllocated == layout.bitsStored && cellsFillSamples(layout, sampleBits);
}

/// Cells that fill their samples become them where they lie, if each holds its stored bits whole:
/// shifted, masked and sign-extended as the unpackers below would make them.
bool cellsBecomeSamples(uint64_t byteCount, BitLayout layout, uint32_t sampleBits) {
  return cellsFillSamples(layout, sampleBits) && layout.highBit < layout.bitsAllocated &&
         byteCount % (layout.bitsAllocated / 8) == 0;
}

/// The stored bits of a cell as a sample, in the unsigned type of the samples' width.
template <typename Sample>
class StoredBits {
 public:
  explicit StoredBits(BitLayout layout)
      : mask_(static_cast<Sample>(maxValueOfBits(layout.bitsStored))),
        signBit_(static_cast<Sample>(layout.isSigned ? 1U << (layout.bitsStored - 1) : 0)) {}

  /// Masks the stored bits and spreads their sign bit, if they have one, over the bits above.
  Sample extend(Sample bits) const {
    return static_cast<Sample>(((bits & mask_) ^ signBit_) - signBit_);
  }

 private:
  Sample mask_;
  Sample signBit_;
};

/// Unpacks into the unsigned type of the samples' width; the sign is a matter of bit patterns.
template <typename Word, typename Sample>
class Unpacker {
 public:
  Unpacker(std::span<const Word> words, BitLayout layout)
      : words_(words),
        cellBits_(layout.bitsAllocated),
        storedBits_(layout.bitsStored),
        shift_(layout.highBit + 1U - layout.bitsStored),
        bits_(layout) {}

  void unpackInto(std::span<Sample> samples, bool copy) const {
    if (copy) {
      copyCells(samples);
    } else if (cellBits_ == kWordBits) {
      unpackOnePerWord(samples);
    } else if (kWordBits % cellBits_ == 0) {
      unpackSeveralPerWord(samples);
    } else {
      unpackBitStream(samples);
    }
  }

 private:
  static constexpr uint32_t kWordBits = 8 * sizeof(Word);

  Sample extend(Sample bits) const { return bits_.extend(bits); }

  void copyCells(std::span<Sample> samples) const {
    samples.back() = 0;
    std::memcpy(samples.data(), words_.data(), words_.size_bytes());
  }

  void unpackOnePerWord(std::span<Sample> samples) const {
    if (shift_ >= kWordBits) {
      std::ranges::fill(samples, Sample{0});
      return;
    }
    // The copy tells the compiler that writing samples cannot change the masks.
    std::ranges::transform(words_, samples.begin(), [self = *this](Word word) {
      return self.extend(static_cast<Sample>(word >> (self.shift_ % kWordBits)));
    });
  }

  void unpackSeveralPerWord(std::span<Sample> samples) const {
    const uint32_t samplesPerWord = kWordBits / cellBits_;
    const uint32_t shift = std::min(shift_, kWordBits);
    auto out = samples.begin();
    for (const Word word : words_) {
      uint32_t bits = uint32_t{word} >> shift;
      for (uint32_t i = 0; i < samplesPerWord; ++i) {
        *out++ = extend(static_cast<Sample>(bits));
        bits >>= cellBits_;
      }
    }
  }

  /// Cells that cross word boundaries. Bit 0 of the first word is the first bit of the stream.
  /// A sample whose stored bits are not all there is 0.
  void unpackBitStream(std::span<Sample> samples) const {
    const std::span<const std::byte> bytes = std::as_bytes(words_);
    uint64_t position = shift_;
    for (Sample& sample : samples) {
      const size_t firstByte = position / 8;
      uint64_t window = 0;
      if (firstByte + sizeof(window) <= bytes.size()) {
        std::memcpy(&window, &bytes[firstByte], sizeof(window));
      } else if (position + storedBits_ <= 8 * bytes.size()) {
        std::memcpy(&window, &bytes[firstByte], bytes.size() - firstByte);
      }
      sample = extend(static_cast<Sample>(window >> (position % 8)));
      position += cellBits_;
    }
  }

  std::span<const Word> words_;
  uint32_t cellBits_;
  uint32_t storedBits_;
  uint32_t shift_;
  StoredBits<Sample> bits_;
};

template <typename Word>
SampleBuffer unpack(std::span<const Word> words, BitLayout layout) {
  const uint32_t sampleBits = sampleBitsOf(layout, sizeof(Word) > 1);
  if (!canUnpack(layout, sampleBits, sizeof(Word))) return {};
  SampleBuffer samples = roomForCells(words.size_bytes(), layout, sampleBits);
  if (samples) {
    const bool copy = cellsAreSamples(layout, sampleBits);
    visitSampleWidth(samples.representation(), [&]<typename Sample>(DiRepresentationTag<Sample>) {
      Unpacker<Word, Sample>(words, layout).unpackInto(samples.view<Sample>(), copy);
    });
  }
  return samples;
}

}  // namespace

SampleBuffer unpackSamples(std::span<const uint8_t> bytes, BitLayout layout) {
  return unpack(bytes, layout);
}

SampleBuffer unpackSamples(std::span<const uint16_t> words, BitLayout layout) {
  return unpack(words, layout);
}

SampleBuffer roomForStoredCells(uint64_t byteCount, BitLayout layout, bool words) {
  const uint32_t sampleBits = sampleBitsOf(layout, words);
  if (!canUnpack(layout, sampleBits, words ? 2 : 1) ||
      !(cellsAreSamples(layout, sampleBits) || cellsBecomeSamples(byteCount, layout, sampleBits))) {
    return {};
  }
  SampleBuffer samples = roomForCells(byteCount, layout, sampleBits);
  if (samples) {
    const std::span<std::byte> rest = samples.bytes().subspan(byteCount);
    std::ranges::fill(rest, std::byte{0});
  }
  return samples;
}

void unpackStoredCells(SampleBuffer& samples, BitLayout layout, size_t first, size_t count) {
  if (!samples || layout.bitsStored == layout.bitsAllocated) return;
  const uint32_t shift = layout.highBit + 1U - layout.bitsStored;
  visitSampleWidth(samples.representation(), [&]<typename Sample>(DiRepresentationTag<Sample>) {
    const std::span<Sample> cells = samples.view<Sample>().subspan(first, count);
    const StoredBits<Sample> bits(layout);
    // Without a shift the loop stays in the samples' width, which makes it several times faster.
    if (shift == 0) {
      std::ranges::transform(cells, cells.begin(),
                             [bits](Sample cell) { return bits.extend(cell); });
      return;
    }
    std::ranges::transform(cells, cells.begin(), [bits, shift](Sample cell) {
      return bits.extend(static_cast<Sample>(cell >> shift));
    });
  });
}

}  // namespace zolpren
