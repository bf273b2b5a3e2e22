
#include "support/platform/clock.h"
#include "support/platform/directory.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

/// Unlike `joinPath`, leaves no "./" in front.
PlainString combine(std::string_view directory, std::string_view file) {
  PlainString result;
  return FileAndTextUtil::combineDirAndFilename(result, directory, file, /*allowEmpty=*/true);
}

}  // namespace

bool FileAndTextUtil::pathExists(const PlainString& name) {
  const PathKind kind = pathKind(name);
  return kind == PathKind::file || kind == PathKind::directory;
}

bool FileAndTextUtil::fileExists(const PlainString& name) {
  return pathKind(name) == PathKind::file;
}

bool FileAndTextUtil::dirExists(const PlainString& name) {
  return pathKind(name) == PathKind::directory;
}

bool FileAndTextUtil::isReadable(const PlainString& name) { return mayRead(name); }

bool FileAndTextUtil::isWriteable(const PlainString& name) { return mayWrite(name); }

PlainString& FileAndTextUtil::normalizeDirName(PlainString& result, std::string_view directory,
                                               bool allowEmpty) {
  while (directory.size() > 1 && directory.ends_with(kPathSeparator)) {
    directory.remove_suffix(1);
  }
  if (directory.empty() || directory == ".") directory = allowEmpty ? "" : ".";
  return result.assign(directory);
}

PlainString& FileAndTextUtil::combineDirAndFilename(PlainString& result, std::string_view directory,
                                                    std::string_view file, bool allowEmpty) {
  if (file.starts_with(kPathSeparator)) return result.assign(file);

  PlainString path;  // Either argument may be a view of `result`.
  normalizeDirName(path, directory, allowEmpty);
  if (!file.empty() && file != ".") {
    if (!path.empty() && !path.view().ends_with(kPathSeparator)) path += kPathSeparator;
    path += file;
  }
  return result = std::move(path);
}

size_t FileAndTextUtil::searchDirectoryRecursively(std::string_view directory,
                                                   LinkedList<PlainString>& files,
                                                   std::string_view pattern,
                                                   std::string_view prefix) {
  const size_t sizeBefore = files.size();
  const PlainString full = combine(prefix, directory);

  if (!pattern.empty()) {
    for (const PlainString& entry : listDirectory(full, pattern)) {
      if (fileExists(combine(full, entry))) files.push_back(combine(directory, entry));
    }
  }
  for (const PlainString& entry : listDirectory(full)) {
    const PlainString path = combine(full, entry);
    if (!dirExists(path)) {
      if (pattern.empty()) files.push_back(combine(directory, entry));
    } else if (!isSymbolicLink(path)) {
      searchDirectoryRecursively(combine(directory, entry), files, pattern, prefix);
    }
  }
  return files.size() - sizeBefore;
}

uint32_t FileAndTextUtil::sleep(uint32_t seconds) {
  sleepForSeconds(seconds);
  return 0;
}

PlainString joinPath(std::string_view directory, std::string_view file) {
  PlainString result;
  return FileAndTextUtil::combineDirAndFilename(result, directory, file);
}

}  // namespace zolpren
