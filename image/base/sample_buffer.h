#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "image/base/representation.h"
#include "support/base/buffer.h"

namespace zolpren {

/// An owned array of samples and their type. The same buffer is moved from the raw reader to the
/// store, and from the renderer to a store or to a caller.
///
/// A buffer without an array is false. That is how it reports a count of 0, a count beyond 32
/// bits and a lack of memory.
class SampleBuffer {
 public:
  SampleBuffer() = default;

  /// `count` uninitialised samples.
  SampleBuffer(DiRepresentation representation, uint64_t count);

  static SampleBuffer zeroed(DiRepresentation representation, uint64_t count);

  explicit operator bool() const { return !storage_.empty(); }

  DiRepresentation representation() const { return representation_; }

  uint32_t count() const {
    return static_cast<uint32_t>(storage_.size() / bytesPerSample(representation_));
  }

  /// Null without an array. The address stays the same when the buffer is moved.
  void* data() { return storage_.data(); }
  const void* data() const { return storage_.data(); }

  std::span<std::byte> bytes() { return storage_.bytes(); }
  std::span<const std::byte> bytes() const { return storage_.bytes(); }

  /// The samples. `T` must be as wide as they are; it may differ in signedness.
  template <typename T>
  std::span<T> view() {
    return storage_.as<T>();
  }
  template <typename T>
  std::span<const T> view() const {
    return storage_.as<T>();
  }

  /// Keeps the first `count` samples, as another type of the same width.
  void reinterpret(DiRepresentation representation, uint32_t count) {
    representation_ = representation;
    storage_.truncate(count * bytesPerSample(representation));
  }

 private:
  Buffer storage_;
  DiRepresentation representation_ = DiRepresentation::Unsigned8;
};

}  // namespace zolpren
