#include "support/platform/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "support/platform/directory.h"
#include "support/platform/process.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinkDepth = 40;
constexpr int kMaxNameAttempts = 1000;

/// Where a write to `path` would land; the last link may dangle.
PlainString followLinks(fs::path path) {
  for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
    std::error_code notALink;
    const fs::path destination = fs::read_symlink(path, notALink);
    if (notALink) break;
    path = path.parent_path() / destination;
  }
  return path.native();
}

}  // namespace

FileReplacement::FileReplacement(const PlainString& path) {
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (!exists && (errno != ENOENT || path.empty())) return;
  if (exists && !S_ISREG(old.st_mode)) {
    file_ = File::open(path, O_WRONLY);
    return;
  }
  if (exists && old.st_size == 0) {
    file_ = File::open(path, O_WRONLY);
    if (file_.isOpen()) emptyOriginal_ = path;
    return;
  }
  // Renaming asks only the directory, and would get past a write-protected file.
  if (exists && !mayWrite(path)) return;

  target_ = followLinks(path.str());
  createTemporary();
  if (!exists || !file_.isOpen()) return;
  replacesData_ = true;
  // Only a privileged process may give a file away, and some file systems know no modes.
  std::ignore = ::fchown(file_.descriptor(), old.st_uid, old.st_gid);
  std::ignore = ::fchmod(file_.descriptor(), old.st_mode & ALLPERMS);
}

FileReplacement::~FileReplacement() {
  const int reason = errno;
  if (!temporary_.empty()) removeFile(temporary_);
  if (!emptyOriginal_.empty()) std::ignore = ::truncate(emptyOriginal_.c_str(), 0);
  errno = reason;
}

void FileReplacement::createTemporary() {
  static constinit std::atomic<uint32_t> counter = 0;
  const std::string_view directory = target_.view().substr(0, target_.view().rfind('/') + 1);
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const PlainString name = concat(directory, ".partial-", currentProcessId(), '-', ++counter);
    file_ = File::open(name, O_WRONLY | O_CREAT | O_EXCL);
    if (file_.isOpen()) temporary_ = name;
    if (file_.isOpen() || errno != EEXIST) return;
  }
}

bool FileReplacement::commit() {
  if (!file_.isOpen()) return false;
  if (replacesData_ && !file_.sync()) return false;
  if (!file_.close()) return false;
  if (!temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
  temporary_.clear();
  emptyOriginal_.clear();
  return true;
}

}  // namespace zolpren
