#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "app/base/viewer_log.h"
#include "data/file/file_format.h"
#include "support/base/buffer.h"

/// What the hardcopy and the secondary capture share: both wrap a grey bitmap in an image object.
namespace zolpren {

/// Rows and Columns are US values.
constexpr bool isBitmapSide(uint32_t side) { return side >= 1 && side <= UINT16_MAX; }

struct BitmapFormat {
  /// Whether an image can say all this, and `available` bytes hold the pixels.
  bool isWritable(size_t available) const;
  uint16_t bitsAllocated() const { return bitsStored > 8 ? 16 : 8; }
  size_t byteCount() const { return size_t{columns} * rows * (bitsAllocated() / 8U); }

  uint32_t columns;
  uint32_t rows;
  /// A pixel's width over its height.
  double aspectRatio;
  uint16_t bitsStored;
};

using TextAttributes = std::initializer_list<std::pair<DcmTagId, std::string_view>>;

StatusCondition putTextAttributes(DcmItem& item, TextAttributes attributes);

/// Writes a MONOCHROME2 Image Pixel module (PS3.3 C.7.6.3) that takes `pixels` over. The format
/// must be writable.
StatusCondition putPixelModule(DcmItem& item, const BitmapFormat& format, Buffer pixels);

/// Saves `file` if it was `built`. Either failure is logged as "`action` failed: " and the reason.
StatusCondition saveBuiltImage(const ViewerLog& log, std::string_view action, StatusCondition built,
                               DcmFileFormat& file, std::string_view fileName, bool explicitVR);

}  // namespace zolpren
