#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <span>

namespace zolpren {

/// A fixed buffer that is filled at its back and consumed at its front. Its content and its free
/// room are each one piece, as zlib and the system's calls want them.
template <size_t Capacity>
class ByteQueue {
 public:
  /// Leaves the bytes uninitialised.
  ByteQueue() {}

  size_t size() const { return end_ - start_; }
  bool empty() const { return start_ == end_; }
  std::span<const std::byte> content() const { return {bytes_.data() + start_, size()}; }

  void consume(size_t count) { start_ += count; }

  /// Undoes `consume` for bytes that `makeRoom` has not dropped since.
  void restore(size_t count) { start_ -= count; }

  /// Moves the content and the `history` consumed bytes before it to the front, and returns the
  /// room behind them. `commit` says how much of it was filled.
  std::span<std::byte> makeRoom(size_t history = 0) {
    const size_t dropped = start_ - history;
    if (dropped > 0) {
      std::memmove(bytes_.data(), bytes_.data() + dropped, end_ - dropped);
      start_ -= dropped;
      end_ -= dropped;
    }
    return std::span(bytes_).subspan(end_);
  }

  void commit(size_t count) { end_ += count; }

  /// Copies in as much of `bytes` as fits and returns how much that was.
  size_t push(std::span<const std::byte> bytes) {
    const std::span<std::byte> room = makeRoom();
    const size_t count = std::min(bytes.size(), room.size());
    std::copy_n(bytes.data(), count, room.data());
    commit(count);
    return count;
  }

 private:
  std::array<std::byte, Capacity> bytes_;
  size_t start_ = 0;
  size_t end_ = 0;
};

}  // namespace zolpren
