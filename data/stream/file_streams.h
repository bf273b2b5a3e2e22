#pragma once

#include <array>
#include <memory>

#include "data/stream/byte_queue.h"
#include "data/stream/read_stream.h"
#include "data/stream/write_stream.h"
#include "support/base/plain_string.h"
#include "support/platform/file.h"

namespace zolpren {

/// A regular file opened for reading, shared by the streams and factories that come from it. They
/// go on reading these bytes when another file takes its name, but never bytes written after the
/// opening: a read that finds the file changed fails.
struct DcmOpenFile {
  /// Never null; a failure is kept in `condition` as `DcmCondFileReadError`.
  static std::shared_ptr<const DcmOpenFile> open(const PlainString& fileName);

  /// Good while the file is as it was opened; otherwise `DcmCondFileReadError` naming the file.
  /// Asked after a read, it vouches for the bytes that the read delivered.
  StatusCondition checkUnchanged() const;

  File file;
  PlainString name;
  uint64_t size = 0;
  FileVersion version;
  StatusCondition condition;
};

/// The bytes of a file from an offset on. A failed open or read, and a file that has shrunk, fail
/// it with `DcmCondFileReadError`.
class DcmFileSource final : public DcmByteSource {
 public:
  explicit DcmFileSource(const PlainString& fileName, uint64_t offset = 0);
  DcmFileSource(std::shared_ptr<const DcmOpenFile> file, uint64_t offset);

  bool atEnd() const override { return bytesAvailable() == 0; }
  bool holdsAllInput() const override { return true; }
  uint64_t bytesAvailable() const override;
  size_t readBytes(std::span<std::byte> out) override;
  uint64_t skipBytes(uint64_t count) override;
  void putBack(uint64_t count) override;

  const std::shared_ptr<const DcmOpenFile>& file() const { return file_; }

  /// The place of the next byte, from the start of the file.
  uint64_t offset() const { return offset_; }

 private:
  static constexpr size_t kWindowSize = 16384;
  static constexpr size_t kDirectReadSize = 4096;

  size_t readFromWindow(std::span<std::byte> out);

  /// The rare case, kept apart so that the common one stays a few instructions.
  [[gnu::noinline]] size_t readPastWindow(std::span<std::byte> out);

  /// Fills `out` from the current offset, without moving on.
  bool fetch(std::span<std::byte> out);

  std::shared_ptr<const DcmOpenFile> file_;
  uint64_t offset_;

  // A piece of the file that serves the many small reads; large ones go past it.
  uint64_t windowOffset_ = 0;
  size_t windowSize_ = 0;
  std::array<std::byte, kWindowSize> window_;
};

/// Writes to a file, gathering small writes. A failed open, write or close fails it with
/// `DcmCondFileWriteError`.
class DcmFileSink final : public DcmByteSink {
 public:
  /// Creates the file, or empties it.
  explicit DcmFileSink(const PlainString& fileName);
  explicit DcmFileSink(File file);
  ~DcmFileSink() override { close(); }

  /// A file always has room, so nothing ever waits for it.
  bool allFlushed() const override { return true; }
  uint64_t spaceAvailable() const override;
  size_t writeBytes(std::span<const std::byte> bytes) override;
  void flushPending() override;

  /// Flushes first, and reports through `condition`.
  void close();

 private:
  static constexpr size_t kGatherSize = 32768;

  void writeToFile(std::span<const std::byte> bytes);

  File file_;
  ByteQueue<kGatherSize> gathered_;
};

class DcmFileReadStream final : public DcmReadStream {
 public:
  /// A file that cannot be opened shows in `condition`. `position` counts from `offset`.
  explicit DcmFileReadStream(const PlainString& fileName, uint64_t offset = 0)
      : DcmReadStream(&file_), file_(fileName, offset) {}
  DcmFileReadStream(std::shared_ptr<const DcmOpenFile> file, uint64_t offset)
      : DcmReadStream(&file_), file_(std::move(file), offset) {}

  bool isPlainFile() const override { return !hasFilter(); }

  /// Null behind a filter. The factory keeps the file open.
  std::unique_ptr<DcmReadStreamFactory> makeFactory() const override;

 private:
  DcmFileSource file_;
};

class DcmFileReadStreamFactory final : public DcmReadStreamFactory {
 public:
  /// Opens the file now.
  DcmFileReadStreamFactory(const PlainString& fileName, uint64_t offset)
      : DcmFileReadStreamFactory(DcmOpenFile::open(fileName), offset) {}
  DcmFileReadStreamFactory(std::shared_ptr<const DcmOpenFile> file, uint64_t offset)
      : file_(std::move(file)), offset_(offset) {}

  std::unique_ptr<DcmReadStream> createStream() const override;
  std::unique_ptr<DcmReadStreamFactory> duplicate() const override;

 private:
  std::shared_ptr<const DcmOpenFile> file_;
  uint64_t offset_;
};

class DcmFileWriteStream final : public DcmWriteStream {
 public:
  /// Creates the file, or empties it; a failure shows in `condition`.
  explicit DcmFileWriteStream(const PlainString& fileName)
      : DcmWriteStream(&file_), file_(fileName) {}
  explicit DcmFileWriteStream(File file) : DcmWriteStream(&file_), file_(std::move(file)) {}

  /// Finishes the file as `close` does, but has nobody to tell of a failure.
  ~DcmFileWriteStream() override { flushPending(); }

  /// Ends a compressed stream, writes what is left and closes the file. Only a good result says
  /// that every byte was written.
  StatusCondition close();

 private:
  DcmFileSink file_;
};

}  // namespace zolpren
