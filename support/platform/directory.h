#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "support/base/plain_string.h"
#include "support/platform/file.h"

/// Names in the file system. A call that fails leaves the reason in `errno`.
namespace zolpren {

enum class PathKind : uint8_t { missing, inaccessible, directory, file };

/// Follows links. Whatever exists and is no directory counts as a file.
PathKind pathKind(const PlainString& path);
bool isSymbolicLink(const PlainString& path);
bool mayRead(const PlainString& path);
bool mayWrite(const PlainString& path);

/// The absolute path of an existing name, without links, "." or "..".
std::optional<PlainString> canonicalPath(const PlainString& path);

/// The names in `directory` ("" is the current one) that match `pattern`, sorted, without "." and
/// "..". Only "*" and "?" are special, and "*.*" matches every name.
std::vector<PlainString> listDirectory(const PlainString& directory,
                                       std::string_view pattern = "*");

/// Follows links. Nothing for what is missing or no regular file.
std::optional<FileIdentity> regularFileIdentity(const PlainString& path);
/// The same for `path` relative to `directory`, opened with O_DIRECTORY. Looking up many names in
/// one folder so spares walking the folder's own path each time.
std::optional<FileIdentity> regularFileIdentityIn(const File& directory, const PlainString& path);

/// In bytes. Nothing for a directory, a device or a pipe.
std::optional<uint64_t> fileSize(const PlainString& path);

/// In whole seconds since 1970.
std::optional<int64_t> modificationTime(const PlainString& path);
/// Sets the access and modification times. Only the file's owner may.
[[nodiscard]] bool setFileTimes(const PlainString& path, int64_t seconds);
/// Sets them to now, which every writer may.
bool touchFile(const PlainString& path);

bool removeFile(const PlainString& path);
/// Fails with EEXIST rather than replace a file.
[[nodiscard]] bool renameWithoutReplacing(const PlainString& from, const PlainString& to);

}  // namespace zolpren
