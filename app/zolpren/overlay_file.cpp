#include "app/zolpren/overlay_file.h"

#include <fstream>
#include <optional>

#include "support/console/console.h"
#include "support/text/characters.h"

namespace zolpren {
namespace {

/// The overlay's next side, if it can be read and fits between `start` and `limit`.
std::optional<uint32_t> readSide(std::istream& in, uint32_t start, uint32_t limit) {
  int64_t side = 0;
  if (!(in >> side) || side < 0 || side > int64_t{limit} - start) return std::nullopt;
  return static_cast<uint32_t>(side);
}

/// Whether the next run of digits is a number other than 0; nothing at the end of the file.
std::optional<bool> readPixel(std::istream& in) {
  char c = 0;
  do {
    if (!in.get(c)) return std::nullopt;
  } while (!isDigit(c));

  bool isSet = c != '0';
  while (in.get(c) && isDigit(c))
    isSet = isSet || c != '0';
  return isSet;
}

}  // namespace

bool burnOverlayFile(const PlainString& fileName, uint32_t x, uint32_t y,
                     std::span<uint16_t> bitmap, uint32_t width, uint32_t height,
                     uint16_t grayLevel) {
  if (fileName.empty() || bitmap.empty() || bitmap.size() < size_t{width} * height) return false;

  std::ifstream in(fileName.str());
  if (!in) {
    printErrorLine("error: can't open overlay PBM file '", fileName, "'");
    return false;
  }
  if (in.get() != 'P' || in.get() != '1') {
    printErrorLine("error: overlay PBM file '", fileName, "' has no magic number P1");
    return false;
  }
  const std::optional<uint32_t> columns = readSide(in, x, width);
  const std::optional<uint32_t> rows = readSide(in, y, height);
  if (!columns || !rows) {
    printErrorLine("error: invalid position for overlay PBM file '", fileName, "'");
    return false;
  }

  for (size_t row = y; row < size_t{y} + *rows; ++row) {
    for (uint16_t& sample : bitmap.subspan(row * width + x, *columns)) {
      const std::optional<bool> isSet = readPixel(in);
      if (!isSet) return true;
      if (*isSet) sample = grayLevel;
    }
  }
  return true;
}

}  // namespace zolpren
