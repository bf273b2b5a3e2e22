#pragma once

#include "data/stream/byte_queue.h"
#include "data/stream/byte_source.h"
#include "data/stream/zlib_stream.h"

namespace zolpren {

/// Decompresses raw deflate data, or data with a zlib header if `inflateExpectsZlibHeader` is set.
/// Damaged data fails it with `DcmCondZlibError`, a source that ends before the compressed stream
/// does with `DcmCondInvalidStream`, and a failed source with that source's condition. Whatever
/// follows the compressed stream is ignored.
class DcmInflateFilter final : public DcmDecompressionFilter {
 public:
  DcmInflateFilter();

  void append(DcmByteSource& source) override { source_ = &source; }

  bool atEnd() const override;
  uint64_t bytesAvailable() const override { return isGood() ? output_.size() : 0; }

  /// Both also take in new input, even when asked for no bytes.
  size_t readBytes(std::span<std::byte> out) override;
  uint64_t skipBytes(uint64_t count) override;

  void putBack(uint64_t count) override;

 private:
  static constexpr size_t kInputSize = 4096;
  static constexpr size_t kOutputSize = 16384;

  /// With this many bytes waiting there is no need to inflate more.
  static constexpr size_t kLookAhead = 4096;

  /// Delivers up to `count` bytes, copying them to `out` unless that is null.
  uint64_t deliver(std::byte* out, uint64_t count);

  void fillOutput();

  /// Each returns whether it made progress.
  bool fillInput();
  bool inflateInto(std::span<std::byte> room);

  DcmByteSource* source_ = nullptr;
  ZlibStream zlib_;
  ByteQueue<kInputSize> input_;
  ByteQueue<kOutputSize> output_;

  /// The delivered bytes that `output_` still holds for putting back.
  size_t kept_ = 0;
};

}  // namespace zolpren
