#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "support/base/status.h"

namespace zolpren {

/// Owned bytes, for every allocation whose size comes from input.
///
/// Nothing throws and nothing is zeroed unasked. A call that cannot get its memory returns
/// `StatusMemoryExhausted` and leaves the buffer as it was. The bytes are aligned for every number
/// type and keep their address when the buffer is moved. Large blocks lie on huge pages, because
/// faulting in small ones costs more than any arithmetic that we do on them.
class Buffer {
 public:
  Buffer() = default;
  Buffer(Buffer&& other) noexcept { swap(other); }
  Buffer& operator=(Buffer&& other) noexcept {
    Buffer(std::move(other)).swap(*this);
    return *this;
  }
  ~Buffer() {
    if (data_) release();
  }

  /// Replaces the contents by `count` uninitialised values.
  template <typename T = std::byte>
  StatusCondition allocate(size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (count > SIZE_MAX / sizeof(T)) return StatusMemoryExhausted;
    return allocateBytes(count * sizeof(T));
  }

  template <typename T = std::byte>
  StatusCondition allocateZeroed(size_t count) {
    RETURN_IF_BAD(allocate<T>(count));
    zero();
    return StatusNormal;
  }

  /// Replaces the contents by a copy of `source`, which may lie in this buffer.
  StatusCondition assign(std::span<const std::byte> source);
  /// `source` must not lie in this buffer.
  StatusCondition append(std::span<const std::byte> source);

  /// Keeps the contents; added bytes are uninitialised. The address changes only when `size` is
  /// beyond the capacity, which then at least doubles, so that repeated growth takes linear time.
  StatusCondition resize(size_t size);
  /// Makes room for `capacity` bytes, keeping size and contents.
  StatusCondition reserve(size_t capacity);
  /// Shortens the contents without moving them.
  void truncate(size_t size) { size_ = size < size_ ? size : size_; }
  /// Gives the memory back.
  void reset() { *this = Buffer(); }
  void zero();

  std::byte* data() { return data_; }
  const std::byte* data() const { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }

  std::span<std::byte> bytes() { return {data_, size_}; }
  std::span<const std::byte> bytes() const { return {data_, size_}; }

  /// The contents as whole values of `T`.
  template <typename T>
  std::span<T> as() {
    return {reinterpret_cast<T*>(data_), size_ / sizeof(T)};
  }
  template <typename T>
  std::span<const T> as() const {
    return {reinterpret_cast<const T*>(data_), size_ / sizeof(T)};
  }

  void swap(Buffer& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  StatusCondition allocateBytes(size_t size);
  void release();

  std::byte* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

/// Has the process keep some tens of megabytes of freed memory for the next buffers, where it would
/// give them back and fault them in anew. For the `main` of a program that handles many images.
void keepFreedMemoryForReuse();

inline std::span<const std::byte> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

inline std::string_view textOf(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace zolpren
