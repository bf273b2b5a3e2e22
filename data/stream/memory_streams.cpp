/*
 * Serves streams from memory that the caller supplies piece by piece. The source treats its
 * backup, a copy of the latest bytes of earlier blocks, and the current block as one run, with
 * `offset_` counted from the start of the backup. A block is attached, read and detached before
 * the next one is attached. The sink fills a single buffer, which the caller empties and reuses.
 */
#include "data/stream/memory_streams.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "data/base/conditions.h"

namespace zolpren {

bool DcmBufferSource::atEnd() const { return !isGood() || (endMarked_ && bytesAvailable() == 0); }

uint64_t DcmBufferSource::bytesAvailable() const {
  return isGood() ? backupSize_ + block_.size() - offset_ : 0;
}

size_t DcmBufferSource::readBytes(std::span<std::byte> out) {
  const size_t count = std::min<uint64_t>(out.size(), bytesAvailable());
  size_t fromBackup = 0;
  if (offset_ < backupSize_) {
    fromBackup = std::min(count, backupSize_ - offset_);
    std::copy_n(backup_.data() + offset_, fromBackup, out.data());
  }
  if (count > fromBackup) {
    // With 10 backup bytes and an offset of 6, a read of 20 takes 4 from the backup and 16 from
    // the block, starting at 6 + 4 - 10 = 0.
    const size_t blockOffset = offset_ + fromBackup - backupSize_;
    std::copy_n(block_.data() + blockOffset, count - fromBackup, out.data() + fromBackup);
  }
  offset_ += count;
  return count;
}

uint64_t DcmBufferSource::skipBytes(uint64_t count) {
  const uint64_t skipped = std::min(count, bytesAvailable());
  offset_ += skipped;
  return skipped;
}

void DcmBufferSource::putBack(uint64_t count) {
  if (count > offset_) {
    report(DcmCondPutbackFailed);
    return;
  }
  offset_ -= count;
}

// Only the span is stored, so the caller's bytes must stay valid until `detachBlock`.
void DcmBufferSource::attachBlock(std::span<const std::byte> block) {
  if (!block_.empty() || endMarked_) {
    report(DcmCondIllegalCall);
    return;
  }
  block_ = block;
}

// Saves the last `kPutBackSize` bytes of the run, so unread bytes survive only if they fit in
// that. With 300 in the backup and a block of 800, all 800 and the backup's last 224 are kept; if
// 50 were unread, the offset becomes 1024 - 50 = 974.
void DcmBufferSource::detachBlock() {
  const size_t unread = bytesAvailable();
  if (unread > kPutBackSize) {
    report(DcmCondIllegalCall);
    return;
  }
  const size_t fromBlock = std::min(block_.size(), kPutBackSize);
  const size_t fromBackup = std::min(backupSize_, kPutBackSize - fromBlock);
  // Source and target can overlap, and this must come before the block's bytes are copied in
  // behind.
  std::memmove(backup_.data(), backup_.data() + backupSize_ - fromBackup, fromBackup);
  std::ranges::copy(block_.last(fromBlock), backup_.data() + fromBackup);
  backupSize_ = fromBackup + fromBlock;
  offset_ = backupSize_ - unread;
  block_ = {};
}

DcmBufferSink::DcmBufferSink(std::span<std::byte> buffer) : buffer_(buffer) {
  if (buffer.empty()) {
    report(DcmCondIllegalCall);
  }
}

size_t DcmBufferSink::writeBytes(std::span<const std::byte> bytes) {
  const size_t count = std::min<uint64_t>(bytes.size(), spaceAvailable());
  std::copy_n(bytes.data(), count, buffer_.data() + filled_);
  filled_ += count;
  return count;
}

std::span<std::byte> DcmBufferSink::takeFilledBuffer() {
  // The count returns to zero, so the next write overwrites the returned bytes; use them before
  // that.
  return buffer_.first(std::exchange(filled_, 0));
}

void DcmMemoryReadStream::attachBuffer(std::span<const std::byte> block) {
  blocks_.attachBlock(block);
  skipBytes(0);  // A filter takes in the new input.
}

void DcmMemoryReadStream::markEndOfData() {
  blocks_.markEnd();
  skipBytes(0);  // A filter notices if its stream is cut short.
}

}  // namespace zolpren
