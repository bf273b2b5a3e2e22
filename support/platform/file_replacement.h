#pragma once

#include "support/base/plain_string.h"
#include "support/platform/file.h"

namespace zolpren {

/// Writes a file so that a failure leaves the old one as it was.
///
/// The bytes go to a temporary file in the same directory, which takes the target's name in
/// `commit` and is removed without one. A link is followed, and an existing file keeps its mode.
/// A device or a pipe cannot be replaced and is written directly. So is an empty file, such as a
/// reserved name, which a failure empties again: renaming over it would start a flush to the disk.
class FileReplacement {
 public:
  /// When the target cannot be written, `file()` is closed and `errno` says why.
  explicit FileReplacement(const PlainString& path);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();

  const File& file() const { return file_; }

  /// Closes the file and puts it in place. Data that replaces other data is flushed to the disk
  /// first, so that a crash cannot lose both.
  [[nodiscard]] bool commit();

 private:
  void createTemporary();

  PlainString target_;
  PlainString temporary_;
  PlainString emptyOriginal_;
  File file_;
  bool replacesData_ = false;
};

}  // namespace zolpren
