#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "support/platform/file.h"

namespace zolpren {

enum class RemovalBeneath : uint8_t {
  removed,
  /// A ".." on the way, which could leave the folder.
  outside,
  /// A symbolic link on the way, or the name itself.
  symbolicLink,
  noRegularFile,
  /// The file that was to be spared.
  spared,
  /// For a reason that `errno` holds.
  failed,
};

/// Removes the regular file that `path` names within `folder`, which is open with O_DIRECTORY or
/// O_PATH. The name is walked from `folder` one component at a time and follows no symbolic link,
/// so that whoever renames or links within the folder meanwhile cannot lead the removal out of it:
/// at worst another file within goes. The file with the identity `spare`, if any, stays.
RemovalBeneath removeRegularFileBeneath(const File& folder, std::string_view path,
                                        const std::optional<FileIdentity>& spare);

}  // namespace zolpren
