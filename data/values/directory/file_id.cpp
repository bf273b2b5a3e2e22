/*
 * Cleans file IDs, checks them and turns them into relative paths. `buildFilePath` runs
 * `checkFileID` before it probes the disk, so a refused ID is never looked up and leaves `path`
 * unchanged.
 */
#include "data/values/directory/file_id.h"

#include "data/base/conditions.h"
#include "support/text/characters.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr char kComponentSeparator = '\\';

}  // namespace

PlainString makeFileIdText(std::string_view fileID) {
  PlainString text;
  for (const char c : fileID) {
    // Other characters are dropped, not replaced: "img-01.dcm" becomes "IMG01DCM".
    if (isLetter(c) || isDigit(c) || c == '_' || c == kComponentSeparator) text += toUpper(c);
  }
  return text;
}

StatusCondition checkFileID(std::string_view fileID) {
  fileID = PlainString::Text(fileID).view();
  if (fileID.starts_with(kComponentSeparator)) return DcmCondIllegalCall;
  if (fileID.find(kPathSeparator) != std::string_view::npos) return DcmCondIllegalCall;
  while (!fileID.empty()) {
    // Whole components are compared, so "A..B" passes.
    if (takeField(fileID, kComponentSeparator) == "..") return DcmCondIllegalCall;
  }
  return StatusNormal;
}

StatusCondition buildFilePath(std::string_view fileID, PlainString& path) {
  RETURN_IF_BAD(checkFileID(fileID));

  PlainString plain;
  char previous = '\0';
  for (const char c : PlainString::Text(fileID).view()) {
    if (c != kComponentSeparator) {
      // Only the first of several adjacent separators is written.
      plain += c;
    } else if (previous != kComponentSeparator) {
      plain += kPathSeparator;
    }
    previous = c;
  }
  const PlainString dotted = plain + '.';
  // If neither form is readable, the plain one is used.
  const bool useDotted = !FileAndTextUtil::isReadable(plain) && FileAndTextUtil::isReadable(dotted);
  path = useDotted ? dotted : plain;
  return StatusNormal;
}

}  // namespace zolpren
