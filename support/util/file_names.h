#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "support/base/plain_string.h"

namespace zolpren {

/// Invents names of files that do not exist yet.
///
/// A name is only tested, not reserved, and follows from the second of construction and the seed.
/// Callers that share a directory must create the file exclusively and ask again if that fails.
class UniqueFileNameCreator {
 public:
  UniqueFileNameCreator();

  /// `result` is directory/, `prefix`, 16 hexadecimal digits and `suffix`. False when the file
  /// system cannot be asked or no name is free; `result` is then the last one tried.
  bool makeFilename(uint32_t seed, std::string_view directory, std::string_view prefix,
                    std::string_view suffix, PlainString& result) const;

  /// Appends eight lower-case digits.
  static void appendHex(uint32_t number, PlainString& text);
  /// Advances `seed` and returns it, from 0 to 2^31 - 1.
  static uint32_t nextRandom(uint32_t& seed);
  static uint32_t hashString(std::string_view text);

 private:
  uint32_t creationValue_;
};

/// A name for a temporary file in the first usable one of TMPDIR, `directory`, /usr/tmp and /tmp.
/// The file is not created.
std::optional<PlainString> tempnamEmulation(std::string_view directory, std::string_view prefix);

}  // namespace zolpren
