/*
 * Allocates sample arrays by type and count, and drops each allocation status, so callers test the
 * buffer itself.
 */
#include "image/base/sample_buffer.h"

namespace zolpren {
namespace {

/// 0 for a count that the engine cannot hold.
size_t byteCount(DiRepresentation representation, uint64_t count) {
  return count <= UINT32_MAX ? count * bytesPerSample(representation) : 0;
}

}  // namespace

SampleBuffer::SampleBuffer(DiRepresentation representation, uint64_t count)
    : representation_(representation) {
  storage_.allocate(byteCount(representation, count)).ignore();
}

SampleBuffer SampleBuffer::zeroed(DiRepresentation representation, uint64_t count) {
  // A count of 0 sets the type without samples, so the array is allocated just once, already
  // zeroed.
  SampleBuffer buffer(representation, 0);
  buffer.storage_.allocateZeroed(byteCount(representation, count)).ignore();
  return buffer;
}

}  // namespace zolpren
