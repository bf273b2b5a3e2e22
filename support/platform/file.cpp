/*
 * Owns file descriptors and turns raw system calls into whole transfers. `read`, `write` and their
 * positioned twins all run through `transfer`, which resumes after a short step. The plain pair
 * uses and moves the position that belongs to the open file, so duplicates share it; `readAt` and
 * `writeAt` leave it alone. The free functions at the end create pipes, and seek or lock on
 * descriptors they do not own.
 */
#include "support/platform/file.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "support/platform/system_error.h"

namespace zolpren {
namespace {

/// Calls `step(bytes done)` until `total` bytes are transferred or a step transfers none.
template <typename Step>
std::optional<size_t> transfer(size_t total, Step step) {
  size_t done = 0;
  while (done < total) {
    // If 10 bytes arrive as 4, 4 and 2, `step` is called with 0, 4 and 8. An error gives nothing
    // even when earlier steps moved bytes, so the position may have advanced. A total of 0 makes
    // no call at all.
    const ssize_t count = retryOnInterrupt([&] { return step(done); });
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    done += static_cast<size_t>(count);
  }
  return done;
}

}  // namespace

File& File::operator=(File&& other) noexcept {
  // The new descriptor is in place before `previous` closes the old one at the end of the scope.
  // Self-assignment works too: `release` leaves -1 behind, which `previous` receives, and the same
  // number is put back.
  const File previous(std::exchange(descriptor_, other.release()));
  return *this;
}

File::~File() {
  if (!isOpen()) return;
  const int reason = errno;  // Cleaning up after a failure must not hide its cause.
  ::close(descriptor_);
  errno = reason;
}

File File::open(const PlainString& path, int flags, mode_t mode) {
  // Setting close-on-exec within the call leaves no gap in which another thread's fork and exec
  // could inherit the descriptor. `mode` matters only when the flags let the call create a file,
  // and the umask still applies.
  return File(retryOnInterrupt([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); }));
}

// Released first, so the destructor cannot close the number again after a failure. Linux frees the
// descriptor even on EINTR, hence that counts as closed and is not retried. A file that is not
// open gives true.
bool File::close() { return !isOpen() || ::close(release()) == 0 || errno == EINTR; }

std::optional<size_t> File::read(std::span<std::byte> out) const {
  return transfer(out.size(), [&](size_t done) {
    return ::read(descriptor_, out.data() + done, out.size() - done);
  });
}

std::optional<size_t> File::readAt(uint64_t offset, std::span<std::byte> out) const {
  return transfer(out.size(), [&](size_t done) {
    return ::pread(descriptor_, out.data() + done, out.size() - done,
                   static_cast<off_t>(offset + done));
  });
}

bool File::write(std::span<const std::byte> data) const {
  const auto step = [&](size_t done) {
    return ::write(descriptor_, data.data() + done, data.size() - done);
  };
  // An empty optional equals no size, so an error and a short write both give false.
  return transfer(data.size(), step) == data.size();
}

bool File::writeAt(uint64_t offset, std::span<const std::byte> data) const {
  const auto step = [&](size_t done) {
    return ::pwrite(descriptor_, data.data() + done, data.size() - done,
                    static_cast<off_t>(offset + done));
  };
  return transfer(data.size(), step) == data.size();
}

bool File::truncate(uint64_t size) const {
  return retryOnInterrupt([&] { return ::ftruncate(descriptor_, static_cast<off_t>(size)); }) == 0;
}

bool File::allocate(uint64_t size) const {
  // `fallocate` rejects a length of 0.
  if (size == 0) return true;
  // Most files have no hole, and some file systems would first write back what is pending. The
  // search moves the position, which the caller keeps.
  const off_t position = ::lseek(descriptor_, 0, SEEK_CUR);
  // The end of the file counts as a hole. A file of 100 bytes without others gives 100, which
  // satisfies a `size` of 100, while 200 goes on to `fallocate`. So does a failed search, which
  // gives -1.
  const off_t hole = ::lseek(descriptor_, 0, SEEK_HOLE);
  // A negative position means that the descriptor cannot seek, so there is nothing to restore.
  if (position >= 0 && ::lseek(descriptor_, position, SEEK_SET) < 0) return false;
  if (hole >= 0 && static_cast<uint64_t>(hole) >= size) return true;
  return retryOnInterrupt([&] {
           return ::fallocate(descriptor_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
         }) == 0;
}

bool File::sync() const { return ::fsync(descriptor_) == 0; }

std::optional<uint64_t> File::size() const {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

std::optional<uint64_t> File::sizeIfRegular() const {
  struct stat status {};
  // `st_size` is a count of content bytes only for some kinds of file, so the kind is tested
  // before it is used.
  if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

bool File::isDirectory() const {
  struct stat status {};
  return ::fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<FileIdentity> File::identity() const {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<FileVersion> File::version() const {
  struct stat status {};
  if (::fstat(descriptor_, &status) != 0) return std::nullopt;
  return FileVersion{static_cast<uint64_t>(status.st_size), status.st_mtim.tv_sec,
                     status.st_mtim.tv_nsec};
}

std::optional<Pipe> openPipe() {
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) return std::nullopt;
  // `pipe2` puts the reading end first. Wrapping both at once means that each is closed by its
  // owner.
  return Pipe{File(ends[0]), File(ends[1])};
}

int64_t seekDescriptor(int descriptor, int64_t offset, int origin) {
  return ::lseek(descriptor, offset, origin);
}

int flockEmulation(int descriptor, FileLockOperation operation) {
  const auto apply = [descriptor](int request) {
    // The requests lack LOCK_NB, so the call blocks; a signal during the wait starts it again.
    return retryOnInterrupt([&] { return ::flock(descriptor, request); });
  };
  switch (operation) {
    case FileLockOperation::shared: return apply(LOCK_SH);
    case FileLockOperation::exclusive: return apply(LOCK_EX);
    case FileLockOperation::unlock: return apply(LOCK_UN);
  }
  // Reached only by a value cast from outside the enumerators.
  errno = EINVAL;
  return -1;
}

}  // namespace zolpren
