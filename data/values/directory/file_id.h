#pragma once

#include <string_view>

#include "support/base/plain_string.h"
#include "support/base/status.h"

// A file ID names a file of a file-set by components that backslashes separate (PS3.10 8.2).

namespace zolpren {

/// `fileID` in capitals, without the characters that a file ID must not have.
PlainString makeFileIdText(std::string_view fileID);

/// `DcmCondIllegalCall` for an ID that could lead out of the file-set: one with a leading
/// separator, a slash or a ".." component.
StatusCondition checkFileID(std::string_view fileID);

/// The file's path from the root of the file-set, which must be the working directory. It ends in
/// a "." when only that form can be read, as on some CD-ROMs. Fails as `checkFileID` does.
StatusCondition buildFilePath(std::string_view fileID, PlainString& path);

}  // namespace zolpren
