#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "support/base/buffer.h"
#include "support/base/linked_list.h"
#include "support/base/plain_string.h"

namespace zolpren {

inline constexpr char kPathSeparator = '/';

/// Flags of `FileAndTextUtil::ftoa`, combined with `|`. With neither format, or with both, the
/// general one applies.
namespace float_format {
inline constexpr uint32_t general = 0;
inline constexpr uint32_t exponential = 1;
inline constexpr uint32_t fixed = 2;
inline constexpr uint32_t upperCase = 4;
/// Keeps the decimal point and trailing zeros.
inline constexpr uint32_t alternate = 8;
inline constexpr uint32_t leftAdjust = 16;
inline constexpr uint32_t zeroPad = 32;
}  // namespace float_format

/// Small operations on texts, paths and numbers that all layers share. None depends on the locale.
class FileAndTextUtil {
 public:
  FileAndTextUtil() = delete;

  /// Copies at most `size - 1` characters and a terminator. Returns the length of `source`.
  static size_t strlcpy(char* destination, std::string_view source, size_t size);
  /// Appends within `size` bytes. Returns the length that the whole text would have had.
  static size_t strlcat(char* destination, std::string_view source, size_t size);
  /// Whether every character of `text` is in `allowed`. True when either is null.
  static bool checkCharSet(const char* text, const char* allowed);

  // An empty name gives false.
  static bool pathExists(const PlainString& name);
  static bool fileExists(const PlainString& name);
  static bool dirExists(const PlainString& name);
  static bool isReadable(const PlainString& name);
  static bool isWriteable(const PlainString& name);

  /// Drops trailing separators. The current directory is "" with `allowEmpty`, else ".".
  static PlainString& normalizeDirName(PlainString& result, std::string_view directory,
                                       bool allowEmpty = false);
  /// An absolute `file` is taken as it is.
  static PlainString& combineDirAndFilename(PlainString& result, std::string_view directory,
                                            std::string_view file, bool allowEmpty = false);
  /// Appends the files below `directory` whose names match `pattern` (all, when that is empty) and
  /// returns how many. `directory` and the results are relative to `prefix`. Linked directories
  /// are not entered.
  static size_t searchDirectoryRecursively(std::string_view directory,
                                           LinkedList<PlainString>& files,
                                           std::string_view pattern = {},
                                           std::string_view prefix = {});

  /// Returns 0, after the full time.
  static uint32_t sleep(uint32_t seconds);

  /// Escapes `source` for XML or HTML. A line end becomes character references, else a line break
  /// if that is asked for, else a pilcrow.
  static PlainString& convertToMarkupString(std::string_view source, PlainString& result,
                                            bool convertNonAscii = false,
                                            bool newlineAsReference = true,
                                            bool newlineAsBreak = false);

  /// A `lineWidth` above 0 puts a newline after every so many characters.
  static PlainString& encodeBase64(std::span<const std::byte> data, PlainString& result,
                                   size_t lineWidth = 0);
  /// Reads up to the first "=", skipping characters outside the alphabet. Returns the size of
  /// `data`.
  static size_t decodeBase64(std::string_view text, Buffer& data);

  /// The decimal number that `text` begins with, correctly rounded; 0 or infinity when it is out of
  /// range. Without one, 0 and no success.
  static double atof(std::string_view text, bool* success = nullptr);

  /// Like `printf`'s "%e", "%f" and "%g", but halves round up: stored values depend on that.
  /// `flags` are those of `float_format`; a negative precision means 6.
  static PlainString ftoa(double value, uint32_t flags = 0, uint32_t width = 0, int precision = -1);
  /// The same, cut as by `strlcpy`.
  static void ftoa(char* destination, size_t size, double value, uint32_t flags = 0,
                   uint32_t width = 0, int precision = -1);
};

/// `directory` and `file` as one path, by the rules of `combineDirAndFilename`.
PlainString joinPath(std::string_view directory, std::string_view file);

}  // namespace zolpren
