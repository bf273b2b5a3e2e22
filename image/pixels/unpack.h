#pragma once

#include <cstdint>
#include <span>

#include "image/base/sample_buffer.h"

namespace zolpren {

/// Where a sample lies in its cell of stored pixel data (PS3.5 8.1.1).
struct BitLayout {
  uint16_t bitsAllocated = 0;
  uint16_t bitsStored = 0;
  uint16_t highBit = 0;
  bool isSigned = false;

  /// A high bit beyond the cell is tolerated.
  bool isConsistent() const {
    return bitsStored >= 1 && bitsAllocated >= bitsStored && bitsStored <= highBit + 1;
  }
};

/// Turn stored bytes (OB, at most 16 bits allocated) or words (OW, at most 32 bits stored) into
/// one sample per cell. A last cell that is cut short counts too; what it lacks reads as 0.
/// There is no array when the layout is impossible or memory runs out.
SampleBuffer unpackSamples(std::span<const uint8_t> bytes, BitLayout layout);
SampleBuffer unpackSamples(std::span<const uint16_t> words, BitLayout layout);

/// Where each cell is as wide as its sample and holds its stored bits, room for the samples of
/// `byteCount` stored bytes (OW when `words`, OB otherwise), so that the caller can read those
/// bytes straight into its first `byteCount` bytes; any rest is 0. `unpackStoredCells` then makes
/// them what `unpackSamples` would have made of the same bytes. No array when the cells must be
/// unpacked elsewhere, the layout is impossible or memory runs out.
SampleBuffer roomForStoredCells(uint64_t byteCount, BitLayout layout, bool words);

/// Shifts, masks and sign-extends `count` of the cells read into room from `roomForStoredCells`,
/// from cell `first` on, in place.
void unpackStoredCells(SampleBuffer& samples, BitLayout layout, size_t first, size_t count);

}  // namespace zolpren
