/*
 * Manages a growable block of raw bytes that reports lack of memory by status. `assign` and
 * `allocateBytes` build a fresh buffer and swap it in, so a failure leaves the old contents alone;
 * growth goes through `resize` and `reserve` to `obtain`.
 */
#include "support/base/buffer.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace zolpren {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Also keeps the doubling in `resize` from overflowing.
constexpr size_t kLargestBlock = PTRDIFF_MAX / 2;

std::byte* obtain(size_t size) {
  if (size > kLargestBlock) return nullptr;
  // NOLINTNEXTLINE(cppcoreguidelines-no-malloc)
  if (size < kHugePage) return static_cast<std::byte*>(std::malloc(size));

  void* block = nullptr;
  if (::posix_memalign(&block, kHugePage, size) != 0) return nullptr;
  ::madvise(block, size, MADV_HUGEPAGE);  // Only advice: small pages work too.
  return static_cast<std::byte*>(block);
}

}  // namespace

void keepFreedMemoryForReuse() {
  // Blocks up to 16 MiB then come from the heap, which keeps up to 64 MiB free at its top.
  constexpr int kLargestKeptBlock = 16 << 20;
  ::mallopt(M_MMAP_THRESHOLD, kLargestKeptBlock);
  ::mallopt(M_TRIM_THRESHOLD, 4 * kLargestKeptBlock);
}

void Buffer::release() { std::free(data_); }  // NOLINT(cppcoreguidelines-no-malloc)

StatusCondition Buffer::allocateBytes(size_t size) {
  Buffer fresh;
  RETURN_IF_BAD(fresh.resize(size));
  swap(fresh);
  return StatusNormal;
}

StatusCondition Buffer::assign(std::span<const std::byte> source) {
  Buffer copy;
  RETURN_IF_BAD(copy.append(source));
  swap(copy);
  return StatusNormal;
}

StatusCondition Buffer::append(std::span<const std::byte> source) {
  const size_t oldSize = size_;
  RETURN_IF_BAD(resize(oldSize + source.size()));
  std::copy_n(source.data(), source.size(), data_ + oldSize);
  return StatusNormal;
}

StatusCondition Buffer::resize(size_t size) {
  // At capacity 100, a size of 120 reserves 200 and a size of 300 reserves 300. If the doubled
  // block cannot be had, the exact size is tried.
  if (size > capacity_ && reserve(std::max(size, 2 * capacity_)).bad()) {
    RETURN_IF_BAD(reserve(size));
  }
  size_ = size;
  return StatusNormal;
}

StatusCondition Buffer::reserve(size_t capacity) {
  if (capacity <= capacity_) return StatusNormal;
  std::byte* block = obtain(capacity);
  if (!block) return StatusMemoryExhausted;
  std::copy_n(data_, size_, block);
  release();
  data_ = block;
  capacity_ = capacity;
  return StatusNormal;
}

void Buffer::zero() {
  // Pages that were given back read as zeros, and take no memory until they are written.
  const size_t wholePages = size_ / kHugePage * kHugePage;
  // A size of 5 MiB drops 4 MiB and fills the last one by hand. Blocks this large start on a huge
  // page boundary, as `madvise` needs; if it fails, everything is filled.
  const bool dropped = wholePages > 0 && ::madvise(data_, wholePages, MADV_DONTNEED) == 0;
  std::fill(data_ + (dropped ? wholePages : 0), data_ + size_, std::byte{0});
}

}  // namespace zolpren
