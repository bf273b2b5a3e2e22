#pragma once

#include <cstdint>
#include <span>

#include "support/base/plain_string.h"

namespace zolpren {

/// Draws a plain PBM file ("P1") into `bitmap`, which has `width` by `height` samples: every value
/// but 0 becomes `grayLevel`. The file's top left pixel goes to (`x`, `y`), counted from 0.
///
/// Values need separators, for "0110" is one value, and comments are not known. A file that ends
/// early leaves the remaining pixels alone. False, with a message and nothing drawn, when the file
/// cannot be read or the overlay does not lie within the bitmap.
bool burnOverlayFile(const PlainString& fileName, uint32_t x, uint32_t y,
                     std::span<uint16_t> bitmap, uint32_t width, uint32_t height,
                     uint16_t grayLevel);

}  // namespace zolpren
