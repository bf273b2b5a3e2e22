#pragma once

#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "support/base/plain_string.h"

namespace zolpren {

/// What tells one file from another, whatever names it has.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// What a write to a file moves: its size and when it was last modified. Renaming, linking or
/// removing the file leaves it as it is.
struct FileVersion {
  uint64_t size = 0;
  int64_t modifiedSeconds = 0;
  int64_t modifiedNanoseconds = 0;
  bool operator==(const FileVersion&) const = default;
};

/// An owned file descriptor. Calls continue after a signal or a short transfer; one that fails
/// leaves the reason in `errno`.
class File {
 public:
  File() = default;
  /// Takes ownership; a negative descriptor gives a closed file.
  explicit File(int descriptor) : descriptor_(descriptor) {}
  File(File&& other) noexcept : descriptor_(other.release()) {}
  File& operator=(File&& other) noexcept;
  ~File();

  /// `flags` are those of open(2); close-on-exec is always added. On failure the file is closed.
  static File open(const PlainString& path, int flags, mode_t mode = 0666);

  bool isOpen() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }
  /// A second descriptor for the same open file; closed on failure.
  File duplicate() const { return File(::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0)); }
  /// Hands the descriptor to the caller.
  int release() { return std::exchange(descriptor_, -1); }
  /// A writer calls this, because some file systems report a full disk only here.
  [[nodiscard]] bool close();

  /// Fill `out` unless the file ends first, and return how many bytes arrived.
  std::optional<size_t> read(std::span<std::byte> out) const;
  std::optional<size_t> readAt(uint64_t offset, std::span<std::byte> out) const;

  /// Write everything, or fail.
  [[nodiscard]] bool write(std::span<const std::byte> data) const;
  [[nodiscard]] bool writeAt(uint64_t offset, std::span<const std::byte> data) const;
  /// Cuts the file, or lengthens it with zeros, to `size` bytes.
  [[nodiscard]] bool truncate(uint64_t size) const;
  /// Gives the holes within the first `size` bytes their room on the disk, leaving what they read,
  /// the file's size and the position as they were. Fails with ENOSPC where the disk is full, and
  /// with EOPNOTSUPP where the file system cannot.
  [[nodiscard]] bool allocate(uint64_t size) const;
  /// Waits until the disk has what was written.
  [[nodiscard]] bool sync() const;

  std::optional<uint64_t> size() const;
  /// Nothing for a directory, a device or a pipe.
  std::optional<uint64_t> sizeIfRegular() const;
  bool isDirectory() const;
  std::optional<FileIdentity> identity() const;
  std::optional<FileVersion> version() const;

 private:
  int descriptor_ = -1;
};

struct Pipe {
  File readingEnd;
  File writingEnd;
};

/// Both ends close on exec. Nothing on failure, with the reason in `errno`.
std::optional<Pipe> openPipe();

/// Moves a file's position as lseek(2) does. Returns the new position, or -1 on failure.
int64_t seekDescriptor(int descriptor, int64_t offset, int origin);

/// The operations of `flockEmulation`.
enum class FileLockOperation : int { shared = 1, exclusive = 2, unlock = 8 };

/// Locks or unlocks a whole file against other processes, waiting for as long as it takes. The
/// lock belongs to the open file, so a second descriptor in the same process waits too. Returns 0,
/// or -1 on failure or for another operation.
int flockEmulation(int descriptor, FileLockOperation operation);

}  // namespace zolpren
