#pragma once

#include <memory>

#include "data/base/transfer_syntax.h"
#include "data/stream/byte_sink.h"

namespace zolpren {

/// The output of one write run: a sink, perhaps behind a compression filter. A stream may fill up;
/// the writer then suspends, and goes on when the caller has made room.
class DcmWriteStream {
 public:
  DcmWriteStream(const DcmWriteStream&) = delete;
  DcmWriteStream& operator=(const DcmWriteStream&) = delete;
  virtual ~DcmWriteStream() = default;

  bool isGood() const { return sink_->isGood(); }
  StatusCondition condition() const { return sink_->condition(); }

  /// Whether nothing is held back in the filter or the sink.
  bool allFlushed() const { return sink_->allFlushed(); }

  /// The bytes that `writeBytes` is sure to take now; a filter often takes more. Asking lets a
  /// filter move on into room that the caller has made, so a writer that waits for space gets it.
  uint64_t spaceAvailable();

  /// Takes as much of `bytes` as it can and returns how much that was.
  size_t writeBytes(std::span<const std::byte> bytes);

  /// Pushes held-back bytes on; repeat it, making room in between, until `allFlushed`. This ends a
  /// compressed stream, so nothing may be written afterwards.
  void flushPending() { sink_->flushPending(); }

  /// The bytes taken so far, counted before compression.
  uint64_t position() const { return position_; }

  /// Compresses all further output. `DcmCondTooManyFilters` for a second filter,
  /// `DcmCondUnsupportedEncoding` for `SC_none` and `SC_unsupported`.
  StatusCondition addCompressionFilter(DcmStreamCompression compression);

 protected:
  /// `sink` is a member of the derived class and is not touched here.
  explicit DcmWriteStream(DcmByteSink* sink) : sink_(sink) {}

 private:
  DcmByteSink* sink_;
  std::unique_ptr<DcmCompressionFilter> filter_;
  uint64_t position_ = 0;
};

}  // namespace zolpren
