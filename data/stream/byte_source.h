#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "data/stream/stream_part.h"

namespace zolpren {

/// Where a read stream gets its bytes. Once its condition is bad it delivers nothing more.
class DcmByteSource : public DcmStreamPart {
 public:
  /// How many delivered bytes every source can take back.
  static constexpr size_t kPutBackSize = 1024;

  /// Whether no more bytes will come. Also true after a failure, so ask `isGood` first.
  virtual bool atEnd() const = 0;

  /// The bytes that can be read now without waiting.
  virtual uint64_t bytesAvailable() const = 0;

  /// Whether the bytes available now are all that will come. A source that cannot tell says so
  /// only at its end.
  virtual bool holdsAllInput() const { return atEnd(); }

  /// Reads up to `out.size()` bytes and returns how many arrived.
  virtual size_t readBytes(std::span<std::byte> out) = 0;

  /// Passes over up to `count` bytes and returns how many there were.
  virtual uint64_t skipBytes(uint64_t count) = 0;

  /// Steps back over `count` delivered bytes, or fails with `DcmCondPutbackFailed`.
  virtual void putBack(uint64_t count) = 0;
};

/// A source that decompresses the bytes of another.
class DcmDecompressionFilter : public DcmByteSource {
 public:
  /// Sets the source below, which must outlive every later call.
  virtual void append(DcmByteSource& source) = 0;
};

}  // namespace zolpren
