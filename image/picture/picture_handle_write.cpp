// Writing a rendered frame to a file.

#include <algorithm>
#include <climits>
#include <ostream>

#include "image/picture/picture_handle.h"
#include "support/platform/file_replacement.h"
#include "support/platform/stdio_file.h"
#include "support/text/characters.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

/// Removes from `rest` the characters of `set` that it begins with, at most `limit` of them.
std::string_view takeLeading(std::string_view& rest, std::string_view set, size_t limit) {
  // `find_first_not_of` returns npos, the largest size_t, when every character belongs to `set`;
  // the size of `rest` then decides. The digits of "0412d" with a limit of 3 give "041" and leave
  // "2d".
  const size_t length = std::min({rest.find_first_not_of(set), rest.size(), limit});
  const std::string_view taken = rest.substr(0, length);
  rest.remove_prefix(length);
  return taken;
}

/// Takes the integer conversion that `rest` begins with, after its "%", and applies it to `frame`.
/// Empty when there is none.
PlainString takeConversion(std::string_view& rest, uint32_t frame) {
  constexpr std::string_view kFlags = "-+ 0#";
  constexpr size_t kMaxWidthDigits = 3;
  // Flags go first because "0" is also a digit. For "04lu" the flags are "0", the width is "4",
  // the "l" is dropped and the letter is "u"; frame 7 then becomes "0007".
  const std::string_view flags = takeLeading(rest, kFlags, kFlags.size());
  // The limit bounds the padding to 999 characters. In "1000d" the fourth digit stands where the
  // letter is expected, so there is no conversion.
  const std::string_view width = takeLeading(rest, "0123456789", kMaxWidthDigits);
  takeLeading(rest, "l", 1);
  const std::string_view letter = takeLeading(rest, "diuoxX", 1);
  // Conversions such as "%s" or "%n", and a precision as in "%.3d", end here and never reach the
  // formatter.
  if (letter.empty()) return {};
  // Every character of this format has just been checked.
  return formatText(concat('%', flags, width, 'l', letter).c_str(), uint64_t{frame});
}

/// Has `write(file)` fill the file of that frame. A failure leaves an old file as it was.
template <typename Write>
bool writeFile(std::string_view pattern, uint32_t frame, Write write) {
  FileReplacement replacement(expandFrameNumber(pattern, frame));
  // The stream gets a duplicate because `fclose` closes what it was opened on, while `replacement`
  // is still needed for the commit.
  StdioFile file = openStdioFile(replacement.file().duplicate(), "w");
  // The order matters: buffered data may fail to reach the disk only at `fclose`, so its result is
  // tested before the commit. `release()` gives up ownership first, so the stream is not closed
  // twice.
  return file && write(file.get()) && std::fclose(file.release()) == 0 && replacement.commit();
}

}  // namespace

// Works from one "%" to the next, copying the text between. For frame 5, "img_%03d_%%.pgm" becomes
// "img_005_%.pgm".
PlainString expandFrameNumber(std::string_view pattern, uint32_t frame) {
  PlainString name;
  bool substituted = false;
  std::string_view rest = pattern;
  while (rest.find('%') != std::string_view::npos) {
    name += takeField(rest, '%');
    if (!takeLeading(rest, "%", 1).empty()) {
      name += '%';
      continue;
    }
    const PlainString number = takeConversion(rest, frame);
    // A second conversion is refused as well, and the whole pattern is returned, dropping what was
    // built so far: "a%d_%d" and "100%" both stay as they are.
    if (number.empty() || substituted) return pattern;
    name += number;
    substituted = true;
  }
  return name + rest;
}

bool DiPictureHandle::writeNetpbm(std::string_view fileName, int bits, uint32_t frame) {
  // Testing `image_` first means that no file is started when there is nothing to write. The
  // lambda calls the overload for an open file.
  return image_ && writeFile(fileName, frame,
                             [&](std::FILE* file) { return writeNetpbm(file, bits, frame); });
}

bool DiPictureHandle::writeNetpbm(std::FILE* file, int bits, uint32_t frame) {
  // The image's writers take the frame before the depth, the reverse of this method. Both are
  // integers, so a mix-up would compile.
  return image_ && file != nullptr &&
         image_->writeNetpbmToFile(file, frame, image_->normalizeBitDepth(bits));
}

bool DiPictureHandle::writeNetpbmStream(std::ostream& stream, int bits, uint32_t frame) {
  return image_ && stream.good() &&
         image_->writeNetpbmToStream(stream, frame, image_->normalizeBitDepth(bits));
}

bool DiPictureHandle::writeRawNetpbm(std::string_view fileName, int bits, uint32_t frame) {
  // The depth is checked before `writeFile`, so one above 8 bits is refused without starting a
  // replacement file.
  return image_ && image_->normalizeBitDepth(bits) <= CHAR_BIT &&
         writeFile(fileName, frame,
                   [&](std::FILE* file) { return writeRawNetpbm(file, bits, frame); });
}

bool DiPictureHandle::writeRawNetpbm(std::FILE* file, int bits, uint32_t frame) {
  return image_ && file != nullptr &&
         image_->writeRawNetpbm(file, frame, image_->normalizeBitDepth(bits));
}

bool DiPictureHandle::acceptsBitmapDepth(int bits) const {
  // The decision for 8 bits rests on the handle's own photometric code, so the code given to
  // `wrap` for a copy matters here.
  return image_ && (bits == 0 || bits == kRgbBitmapBits ||
                    (bits == kGreyBitmapBits && isMonochrome(photometricCode_)));
}

bool DiPictureHandle::writeBitmap(std::string_view fileName, int bits, uint32_t frame) {
  // The overload repeats this test for its direct callers; here it keeps a refused depth from
  // starting a file.
  return acceptsBitmapDepth(bits) && writeFile(fileName, frame, [&](std::FILE* file) {
           return writeBitmap(file, bits, frame);
         });
}

bool DiPictureHandle::writeBitmap(std::FILE* file, int bits, uint32_t frame) {
  return acceptsBitmapDepth(bits) && file != nullptr && image_->writeBitmapFile(file, frame, bits);
}

bool DiPictureHandle::writePluginFormat(const DiOutputPlugin& plugin, std::string_view fileName,
                                        uint32_t frame) {
  return image_ && writeFile(fileName, frame, [&](std::FILE* file) {
           return writePluginFormat(plugin, file, frame);
         });
}

bool DiPictureHandle::writePluginFormat(const DiOutputPlugin& plugin, std::FILE* file,
                                        uint32_t frame) {
  // The plugin may report success although a write to the stream failed; the stream's error flag
  // is kept, so it is tested afterwards.
  return image_ && file != nullptr && plugin.write(*image_, file, frame) && std::ferror(file) == 0;
}

}  // namespace zolpren
