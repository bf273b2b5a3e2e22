#include "support/platform/removal_beneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "support/platform/system_error.h"

namespace zolpren {
namespace {

constexpr char kSeparator = '/';

bool isLinkIn(int folder, const PlainString& name) {
  struct stat status {};
  return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISLNK(status.st_mode);
}

/// Why `name` in `folder` cannot be entered; with O_PATH, a link is no folder either.
RemovalBeneath refusal(int folder, const PlainString& name) {
  if (errno != ENOTDIR && errno != ELOOP) return RemovalBeneath::failed;
  return isLinkIn(folder, name) ? RemovalBeneath::symbolicLink : RemovalBeneath::noRegularFile;
}

}  // namespace

RemovalBeneath removeRegularFileBeneath(const File& folder, std::string_view path,
                                        const std::optional<FileIdentity>& spare) {
  File entered;
  const auto current = [&] {
    return entered.isOpen() ? entered.descriptor() : folder.descriptor();
  };

  size_t start = 0;
  for (size_t end = path.find(kSeparator); end != std::string_view::npos;
       start = end + 1, end = path.find(kSeparator, start)) {
    const PlainString name(path.substr(start, end - start));
    if (name.empty() || name == ".") continue;
    if (name == "..") return RemovalBeneath::outside;
    File next(retryOnInterrupt([&] {
      return ::openat(current(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }));
    if (!next.isOpen()) return refusal(current(), name);
    entered = std::move(next);
  }

  const PlainString name(path.substr(start));
  if (name.empty() || name == "." || name == "..") return RemovalBeneath::noRegularFile;
  struct stat status {};
  if (::fstatat(current(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return RemovalBeneath::failed;
  }
  if (S_ISLNK(status.st_mode)) return RemovalBeneath::symbolicLink;
  if (!S_ISREG(status.st_mode)) return RemovalBeneath::noRegularFile;
  if (spare == FileIdentity{status.st_dev, status.st_ino}) return RemovalBeneath::spared;
  // Should the name be swapped for a link or a folder by now, this removes the link, or nothing.
  return ::unlinkat(current(), name.c_str(), 0) == 0 ? RemovalBeneath::removed
                                                     : RemovalBeneath::failed;
}

}  // namespace zolpren
