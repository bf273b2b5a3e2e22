#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "data/stream/stream_part.h"

namespace zolpren {

/// Where a write stream puts its bytes. Once its condition is bad it takes nothing more.
class DcmByteSink : public DcmStreamPart {
 public:
  /// Whether nothing waits for room further down.
  virtual bool allFlushed() const = 0;

  /// The bytes that `writeBytes` is sure to take now.
  virtual uint64_t spaceAvailable() const = 0;

  /// Takes as much of `bytes` as it can and returns how much that was.
  virtual size_t writeBytes(std::span<const std::byte> bytes) = 0;

  /// Pushes held-back bytes on, as far as there is room.
  virtual void flushPending() = 0;
};

/// A sink that compresses into another.
class DcmCompressionFilter : public DcmByteSink {
 public:
  /// Sets the sink below, which must outlive every later call.
  virtual void append(DcmByteSink& sink) = 0;
};

}  // namespace zolpren
