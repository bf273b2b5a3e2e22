#pragma once

#include "data/stream/byte_queue.h"
#include "data/stream/byte_sink.h"
#include "data/stream/zlib_stream.h"

namespace zolpren {

/// Compresses to raw deflate data at `deflateCompressionLevel`. A failure of the sink below becomes
/// its own.
class DcmDeflateFilter final : public DcmCompressionFilter {
 public:
  DcmDeflateFilter();

  void append(DcmByteSink& sink) override { sink_ = &sink; }

  /// False until `flushPending` has ended the compressed stream and all of it has left the sink.
  bool allFlushed() const override;
  uint64_t spaceAvailable() const override;

  /// Writing after `flushPending` fails the filter with `DcmCondIllegalCall`.
  size_t writeBytes(std::span<const std::byte> bytes) override;
  void flushPending() override;

 private:
  static constexpr size_t kQueueSize = 4096;

  bool isUsable() const { return isGood() && sink_ != nullptr; }

  /// Compresses `bytes` for as long as the sink takes the result, and returns how many were used.
  size_t deflateFrom(std::span<const std::byte> bytes, bool finish);
  void deflateInput(bool finish);
  void flushOutput();

  DcmByteSink* sink_ = nullptr;
  ZlibStream zlib_;

  /// Bytes taken while the sink was full, and compressed bytes that it has yet to take.
  ByteQueue<kQueueSize> input_;
  ByteQueue<kQueueSize> output_;
  bool finishing_ = false;
};

}  // namespace zolpren
