/*
 * Deletes a stored file for the index, provided that it lies beneath the storage area. The name is
 * first turned into a path relative to that area, then the removal works from an opened handle of
 * the area, and `DB_removeImageFile` prints the outcome. A refused file counts as retained, which
 * is kept apart from a deletion that was tried and failed.
 */
#include "qrdb/index_handle.h"
#include "support/console/console.h"
#include "support/platform/directory.h"
#include "support/platform/removal_beneath.h"
#include "support/platform/system_error.h"
#include "support/text/format.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

/// `fileName` as seen from the folder `area`, or nothing when its folder lies elsewhere. Links on
/// the way are resolved now; the walk of the result refuses any that appear later.
std::optional<PlainString> pathWithin(const PlainString& area, const PlainString& fileName) {
  const PlainString::size_type separator = fileName.rfind(kPathSeparator);
  const bool bare = separator == PlainString::npos;
  // A name such as `/x` has its separator at 0; one character is kept so that the folder is `/`
  // and not an empty text.
  const PlainString folder = bare ? "." : fileName.substr(0, separator == 0 ? 1 : separator);
  const auto areaPath = canonicalPath(area);
  const auto folderPath = canonicalPath(folder);
  if (!areaPath || !folderPath) return std::nullopt;
  const std::string_view areaName = *areaPath;
  std::string_view below = *folderPath;
  if (!below.starts_with(areaName)) return std::nullopt;
  below.remove_prefix(areaName.size());
  // With the area `/db`, the folder `/db2` leaves `2` and is turned down, while `/db/a` leaves
  // `/a`. An area that itself ends in a separator, such as `/`, has already used it up, so the
  // rest may start with a name.
  if (!below.empty() && below.front() != kPathSeparator && !areaName.ends_with(kPathSeparator)) {
    return std::nullopt;  // a sibling whose name begins with the area's
  }
  while (below.starts_with(kPathSeparator))
    below.remove_prefix(1);
  const PlainString name = bare ? fileName : fileName.substr(separator + 1);
  // For the area `/db`, `/db/a/x` gives `a/x` and `/db/x` gives `x`.
  return below.empty() ? name : concat(below, kPathSeparator, name);
}

std::string_view reasonFor(RemovalBeneath refusal) {
  switch (refusal) {
    case RemovalBeneath::outside: return "not in the storage area";
    case RemovalBeneath::symbolicLink: return "a symbolic link";
    case RemovalBeneath::spared: return "the index file";
    default: return "no regular file";
  }
}

}  // namespace

StoredFileRemoval DcmQRIndexHandle::removeStoredFile(const PlainString& fileName) const {
  using enum StoredFileRemoval::Outcome;
  const auto path = pathWithin(storageArea_, fileName);
  // Opened as the configuration names it, which may be through a link.
  const File area = File::open(storageArea_, O_PATH | O_DIRECTORY);
  if (!path || !area.isOpen()) return {retained, "not in the storage area"};

  const RemovalBeneath result = removeRegularFileBeneath(area, *path, indexFileIdentity());
  if (result == RemovalBeneath::removed) return {removed, {}};
  if (result == RemovalBeneath::failed) return {failed, systemErrorText()};
  return {retained, PlainString(reasonFor(result))};
}

void DcmQRIndexHandle::DB_removeImageFile(const PlainString& fileName) const {
  if (!deleteFiles_) {
    printErrorLine("DB QUOTA: disabled: retaining: ", fileName);
    return;
  }
  const StoredFileRemoval removal = removeStoredFile(fileName);
  if (removal.outcome == StoredFileRemoval::Outcome::retained) {
    printErrorLine("DB QUOTA: enabled: retaining: ", fileName, ": ", removal.reason);
    return;
  }
  // Printed after the attempt, for a removed file and a failed one alike; a failure adds the two
  // lines below.
  printErrorLine("DB QUOTA: enabled: deleting: ", fileName);
  if (removal.outcome == StoredFileRemoval::Outcome::removed) return;
  printErrorLine("DB ERROR: cannot delete image file: ", fileName);
  printErrorLine("DcmQRIndexDatabaseError: ", removal.reason);
}

}  // namespace zolpren
