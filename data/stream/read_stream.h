#pragma once

#include <memory>

#include "data/base/transfer_syntax.h"
#include "data/stream/byte_source.h"

namespace zolpren {

class DcmReadStreamFactory;

/// The input of one read run: a source, perhaps behind a decompression filter. A stream may run dry
/// before its end; the reader then suspends, and goes on when the caller has supplied more.
class DcmReadStream {
 public:
  DcmReadStream(const DcmReadStream&) = delete;
  DcmReadStream& operator=(const DcmReadStream&) = delete;
  virtual ~DcmReadStream() = default;

  bool isGood() const { return source_->isGood(); }
  StatusCondition condition() const { return source_->condition(); }

  /// Whether no more bytes will come. Also true after a failure, so ask `isGood` first.
  bool atEnd() const { return source_->atEnd(); }

  /// Whether the bytes available now are all that will come.
  bool holdsAllInput() const { return source_->holdsAllInput(); }

  /// The bytes that can be read now. Behind a filter these are only the bytes decompressed so far,
  /// and `readBytes` may deliver more.
  uint64_t bytesAvailable() const { return source_->bytesAvailable(); }

  /// Reads up to `out.size()` bytes and returns how many arrived. Fewer, while good and not at the
  /// end, means that the caller must supply more input and call again.
  size_t readBytes(std::span<std::byte> out) {
    const size_t count = source_->readBytes(out);
    position_ += count;
    return count;
  }
  uint64_t skipBytes(uint64_t count);

  /// The bytes read or skipped so far, counted after decompression.
  uint64_t position() const { return position_; }

  void setMark() { mark_ = position_; }

  /// Returns to the mark. More than `DcmByteSource::kPutBackSize` bytes may fail the stream with
  /// `DcmCondPutbackFailed`.
  void rewindToMark();

  /// Decompresses all further input. `DcmCondTooManyFilters` for a second filter,
  /// `DcmCondUnsupportedEncoding` for `SC_none` and `SC_unsupported`.
  StatusCondition addDecompressionFilter(DcmStreamCompression compression);

  /// Whether this is an unfiltered file: `bytesAvailable` is then all that is left, and
  /// `makeFactory` succeeds.
  virtual bool isPlainFile() const { return false; }

  /// A way to read from the current byte again later, or null if the stream has none.
  virtual std::unique_ptr<DcmReadStreamFactory> makeFactory() const = 0;

 protected:
  /// `source` is a member of the derived class and is not touched here.
  explicit DcmReadStream(DcmByteSource* source) : source_(source) {}

  bool hasFilter() const { return filter_ != nullptr; }

 private:
  DcmByteSource* source_;
  std::unique_ptr<DcmDecompressionFilter> filter_;
  uint64_t position_ = 0;
  uint64_t mark_ = 0;
};

/// Opens streams at a remembered place, so that a long value can stay in its file until it is used.
class DcmReadStreamFactory {
 public:
  virtual ~DcmReadStreamFactory() = default;

  /// Never null; a failure shows in the stream's condition.
  virtual std::unique_ptr<DcmReadStream> createStream() const = 0;
  virtual std::unique_ptr<DcmReadStreamFactory> duplicate() const = 0;
};

}  // namespace zolpren
