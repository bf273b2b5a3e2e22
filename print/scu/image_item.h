#pragma once

#include "data/tree/item.h"

namespace zolpren {

class DiPictureBase;

/// Fills an item of a BasicGrayscaleImageSequence (PS3.3 C.13.5) with the first frame of `image`,
/// rendered at 12 or 8 bits. `asMonochrome1` leaves the image with its polarity reversed. An image
/// that cannot be rendered is `DcmCondIllegalCall`.
StatusCondition writeGrayscaleImageItem(DcmItem& item, DiPictureBase& image, bool twelveBit,
                                        bool asMonochrome1);

}  // namespace zolpren
