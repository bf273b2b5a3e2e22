/*
 * Looks up, lists and changes names in the file system through direct system calls, keeping no
 * state between them. An answer describes only the moment of the call, as other processes may
 * change the name right after it. Most queries follow links, while `isSymbolicLink` looks at the
 * link itself.
 */
#include "support/platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zolpren {
namespace {

struct DirectoryCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

/// `pattern` for fnmatch, which would give brackets and backslashes a meaning too.
PlainString shellPattern(std::string_view pattern) {
  // To fnmatch this pattern would demand a dot in the name.
  if (pattern == "*.*") return "*";
  PlainString escaped;
  for (const char c : pattern) {
    // "a[1]*" becomes "a\[1]*", which matches a literal bracket; the ']' needs no escape once its
    // '[' has one.
    if (c == '[' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::optional<FileIdentity> regularFileIdentityAt(int folder, const PlainString& path) {
  // A relative path starts at `folder`, while an absolute one ignores it. The flags of 0 make the
  // call follow links.
  struct stat status {};
  if (::fstatat(folder, path.c_str(), &status, 0) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace

PathKind pathKind(const PlainString& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // A link whose target is gone counts as missing, since `stat` follows it. Other errors, such
    // as a folder that may not be searched, give `inaccessible`.
    return errno == ENOENT ? PathKind::missing : PathKind::inaccessible;
  }
  return S_ISDIR(status.st_mode) ? PathKind::directory : PathKind::file;
}

bool isSymbolicLink(const PlainString& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// `access` checks with the real user and group, not the effective ones, which matters in a
// set-user-ID program.
bool mayRead(const PlainString& path) { return ::access(path.c_str(), R_OK) == 0; }

bool mayWrite(const PlainString& path) { return ::access(path.c_str(), W_OK) == 0; }

std::optional<PlainString> canonicalPath(const PlainString& path) {
  // `realpath` may fill PATH_MAX bytes, the final NUL included, so the buffer must not be smaller.
  std::array<char, PATH_MAX> resolved{};
  if (!::realpath(path.c_str(), resolved.data())) return std::nullopt;
  return PlainString(resolved.data());
}

std::vector<PlainString> listDirectory(const PlainString& directory, std::string_view pattern) {
  const std::unique_ptr<DIR, DirectoryCloser> entries(
      ::opendir(directory.empty() ? "." : directory.c_str()));
  // A folder that cannot be opened gives the same empty list as one without matches.
  if (!entries) return {};

  const PlainString wanted = shellPattern(pattern);
  std::vector<PlainString> names;
  while (const dirent* entry = ::readdir(entries.get())) {
    PlainString name = entry->d_name;
    // Without FNM_PERIOD, "*" also matches names that begin with a dot.
    if (name != "." && name != ".." && ::fnmatch(wanted.c_str(), name.c_str(), 0) == 0) {
      names.push_back(std::move(name));
    }
  }
  // `readdir` promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<FileIdentity> regularFileIdentity(const PlainString& path) {
  return regularFileIdentityAt(AT_FDCWD, path);
}

std::optional<FileIdentity> regularFileIdentityIn(const File& directory, const PlainString& path) {
  return regularFileIdentityAt(directory.descriptor(), path);
}

std::optional<uint64_t> fileSize(const PlainString& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

std::optional<int64_t> modificationTime(const PlainString& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return status.st_mtim.tv_sec;
}

bool setFileTimes(const PlainString& path, int64_t seconds) {
  // The first element is the access time, the second the modification time; both get a fraction of
  // zero.
  const timespec times[] = {{seconds, 0}, {seconds, 0}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool touchFile(const PlainString& path) {
  // A null time array means now for both times. A missing file is not created.
  return ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0) == 0;
}

bool removeFile(const PlainString& path) { return ::unlink(path.c_str()) == 0; }

bool renameWithoutReplacing(const PlainString& from, const PlainString& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two errors say that the flag or the call is not supported. Any other, EEXIST among them,
  // is the real answer and must not lead to a second try.
  if (errno != EINVAL && errno != ENOSYS) return false;

  // Network file systems lack the flag, but a new link never replaces a name either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  // The old name goes only once the new one exists, so the file has a name at every moment; for a
  // short time it has both.
  removeFile(from);
  return true;
}

}  // namespace zolpren
