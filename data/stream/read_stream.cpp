/*
 * Keeps the position in step with what the source delivered, and on request sets an inflating
 * filter between the reader and the source.
 */
#include "data/stream/read_stream.h"

#include "data/base/conditions.h"
#include "data/stream/inflate_filter.h"

namespace zolpren {

uint64_t DcmReadStream::skipBytes(uint64_t count) {
  const uint64_t skipped = source_->skipBytes(count);
  position_ += skipped;
  return skipped;
}

void DcmReadStream::rewindToMark() {
  // With the mark at 100 and the position at 106, 6 bytes go back.
  source_->putBack(position_ - mark_);
  position_ = mark_;
}

StatusCondition DcmReadStream::addDecompressionFilter(DcmStreamCompression compression) {
  if (hasFilter()) return DcmCondTooManyFilters;
  if (compression == SC_none || compression == SC_unsupported) return DcmCondUnsupportedEncoding;
  if (compression == SC_zlib) {
    filter_ = std::make_unique<DcmInflateFilter>();
    // The filter must get the old source before `source_` is redirected, or it would feed on
    // itself.
    filter_->append(*source_);
    source_ = filter_.get();
    skipBytes(0);  // Inflates the first input, so that `bytesAvailable` counts it.
  }
  return StatusNormal;
}

}  // namespace zolpren
