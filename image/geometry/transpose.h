#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace zolpren {

/// The rows of a frame, or of a part of it, walked downwards or with a negative stride upwards.
template <typename T>
struct RowWalk {
  T* first;
  ptrdiff_t stride;

  T* operator[](ptrdiff_t row) const { return first + row * stride; }
  RowWalk from(ptrdiff_t row, ptrdiff_t column) const { return {(*this)[row] + column, stride}; }
};

/// Exchanges rows and columns: `out[x][y] = in[y][x]`.
///
/// Walking down a column of a large frame would miss the cache at every sample. The frame is
/// therefore cut into tiles that fit the cache, and those into blocks that fit vector registers.
template <typename T>
class Transposer {
 public:
  static void transpose(RowWalk<const T> in, RowWalk<T> out, ptrdiff_t columns, ptrdiff_t rows) {
    alignas(Vector) T tile[kTileSide * kTileSide];
    const RowWalk<T> turned{tile, kTileSide};
    for (ptrdiff_t left = 0; left < columns; left += kTileSide) {
      const ptrdiff_t width = std::min(kTileSide, columns - left);
      for (ptrdiff_t top = 0; top < rows; top += kTileSide) {
        const ptrdiff_t height = std::min(kTileSide, rows - top);
        transposeTile(in.from(top, left), turned, width, height);
        for (ptrdiff_t x = 0; x < width; ++x) {
          std::copy_n(turned[x], height, out[left + x] + top);
        }
      }
    }
  }

 private:
  using Vector [[gnu::vector_size(16)]] = T;
  static constexpr ptrdiff_t kLanes = sizeof(Vector) / sizeof(T);
  static constexpr ptrdiff_t kTileSide = 128;

  static void transposeTile(RowWalk<const T> in, RowWalk<T> out, ptrdiff_t width,
                            ptrdiff_t height) {
    const ptrdiff_t blockedWidth = width - width % kLanes;
    const ptrdiff_t blockedHeight = height - height % kLanes;
    for (ptrdiff_t y = 0; y < blockedHeight; y += kLanes) {
      for (ptrdiff_t x = 0; x < blockedWidth; x += kLanes) {
        transposeBlock(in.from(y, x), out.from(x, y));
      }
    }
    for (ptrdiff_t y = 0; y < height; ++y) {
      for (ptrdiff_t x = y < blockedHeight ? blockedWidth : 0; x < width; ++x) {
        out[x][y] = in[y][x];
      }
    }
  }

  /// Interleaving the upper rows with the lower ones, log2(kLanes) times over, transposes them.
  static void transposeBlock(RowWalk<const T> in, RowWalk<T> out) {
    constexpr auto kAllLanes = std::make_index_sequence<kLanes>();
    Vector rows[kLanes];
    for (ptrdiff_t y = 0; y < kLanes; ++y) {
      std::memcpy(&rows[y], in[y], sizeof(Vector));
    }
    for (ptrdiff_t run = 1; run < kLanes; run *= 2) {
      Vector mixed[kLanes];
      for (ptrdiff_t y = 0; y < kLanes / 2; ++y) {
        mixed[2 * y] = interleave<0>(rows[y], rows[y + kLanes / 2], kAllLanes);
        mixed[2 * y + 1] = interleave<kLanes / 2>(rows[y], rows[y + kLanes / 2], kAllLanes);
      }
      for (ptrdiff_t y = 0; y < kLanes; ++y) {
        rows[y] = mixed[y];
      }
    }
    for (ptrdiff_t y = 0; y < kLanes; ++y) {
      std::memcpy(out[y], &rows[y], sizeof(Vector));
    }
  }

  /// a[First], b[First], a[First + 1], b[First + 1] and so on.
  template <size_t First, size_t... Lane>
  static Vector interleave(Vector a, Vector b, std::index_sequence<Lane...> /*lanes*/) {
    return __builtin_shufflevector(a, b, (First + Lane / 2 + Lane % 2 * kLanes)...);
  }
};

}  // namespace zolpren
