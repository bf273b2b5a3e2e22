/*
 * Passes output to the sink, counts what it took, and on request puts a deflating filter in front
 * of the sink.
 */
#include "data/stream/write_stream.h"

#include "data/base/conditions.h"
#include "data/stream/deflate_filter.h"

namespace zolpren {

uint64_t DcmWriteStream::spaceAvailable() {
  if (filter_) {
    filter_->writeBytes({});
  }
  return sink_->spaceAvailable();
}

size_t DcmWriteStream::writeBytes(std::span<const std::byte> bytes) {
  const size_t count = sink_->writeBytes(bytes);
  position_ += count;
  return count;
}

StatusCondition DcmWriteStream::addCompressionFilter(DcmStreamCompression compression) {
  if (filter_) return DcmCondTooManyFilters;
  if (compression == SC_none || compression == SC_unsupported) return DcmCondUnsupportedEncoding;
  if (compression == SC_zlib) {
    filter_ = std::make_unique<DcmDeflateFilter>();
    // The filter must get the real sink before `sink_` is redirected, or it would write into
    // itself.
    filter_->append(*sink_);
    sink_ = filter_.get();
  }
  return StatusNormal;
}

}  // namespace zolpren
