#pragma once

#include <array>

#include "data/stream/read_stream.h"
#include "data/stream/write_stream.h"

namespace zolpren {

/// A source fed with the caller's blocks, one at a time. It keeps a copy of the last bytes of
/// earlier blocks, so that a header split between two blocks can be read, or put back, as a whole.
class DcmBufferSource final : public DcmByteSource {
 public:
  bool atEnd() const override;
  bool holdsAllInput() const override { return !isGood() || endMarked_; }
  uint64_t bytesAvailable() const override;
  size_t readBytes(std::span<std::byte> out) override;
  uint64_t skipBytes(uint64_t count) override;
  void putBack(uint64_t count) override;

  /// Borrows `block` until `detachBlock`. Fails the source with `DcmCondIllegalCall` while another
  /// block is attached, and after `markEnd`.
  void attachBlock(std::span<const std::byte> block);

  /// Gives the block back, keeping its unread bytes. If those and the ones already kept are more
  /// than `kPutBackSize`, the source fails with `DcmCondIllegalCall`.
  void detachBlock();

  /// Says that no further block will come.
  void markEnd() { endMarked_ = true; }

 private:
  // The backup and the block form one run of bytes, and `offset_` is the place in that run.
  std::array<std::byte, kPutBackSize> backup_{};
  size_t backupSize_ = 0;
  std::span<const std::byte> block_;
  size_t offset_ = 0;
  bool endMarked_ = false;
};

/// A sink that fills the caller's buffer, which must outlive it.
class DcmBufferSink final : public DcmByteSink {
 public:
  /// An empty buffer fails the sink with `DcmCondIllegalCall`.
  explicit DcmBufferSink(std::span<std::byte> buffer);

  bool allFlushed() const override { return filled_ == 0; }
  uint64_t spaceAvailable() const override { return buffer_.size() - filled_; }
  size_t writeBytes(std::span<const std::byte> bytes) override;
  void flushPending() override {}

  /// The filled front of the buffer. The next write starts at the front again.
  std::span<std::byte> takeFilledBuffer();

 private:
  std::span<std::byte> buffer_;
  size_t filled_ = 0;
};

/// Reads blocks as they arrive: attach one, read until suspended, detach it, attach the next.
class DcmMemoryReadStream final : public DcmReadStream {
 public:
  DcmMemoryReadStream() : DcmReadStream(&blocks_) {}

  /// Always null: a block is gone once it was detached.
  std::unique_ptr<DcmReadStreamFactory> makeFactory() const override { return nullptr; }

  /// See `DcmBufferSource::attachBlock`, `detachBlock` and `markEnd`.
  void attachBuffer(std::span<const std::byte> block);
  void detachBuffer() { blocks_.detachBlock(); }
  void markEndOfData();

 private:
  DcmBufferSource blocks_;
};

/// Writes block by block: write until suspended, take the filled buffer, write again.
class DcmMemoryWriteStream final : public DcmWriteStream {
 public:
  /// `buffer` must outlive the stream; an empty one fails it with `DcmCondIllegalCall`.
  explicit DcmMemoryWriteStream(std::span<std::byte> buffer)
      : DcmWriteStream(&buffer_), buffer_(buffer) {}

  /// The bytes written since the last call, valid until the stream is written to again.
  std::span<std::byte> takeFilledBuffer() { return buffer_.takeFilledBuffer(); }

 private:
  DcmBufferSink buffer_;
};

}  // namespace zolpren
