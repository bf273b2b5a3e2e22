/*
 * Fills a data set with the attributes of a grey bitmap and saves the finished object. A caller
 * first checks its `BitmapFormat` with `isWritable`, since the later steps narrow numbers and cut
 * the pixel buffer without checking again. Text and pixel attributes then go into the item,
 * stopping at the first failure, and `saveBuiltImage` takes the outcome of that work and writes
 * the file if it was good.
 */
#include "app/database/bitmap_image.h"

#include <memory>

#include "data/dict/tags.h"
#include "data/values/binary/switchable_binary_element.h"
#include "pstate/common/presentation_helpers.h"

namespace zolpren {
namespace {

/// PixelAspectRatio is two whole numbers: this height, and the width that goes with it.
constexpr int32_t kPixelHeight = 1000;

}  // namespace

bool BitmapFormat::isWritable(size_t available) const {
  // The bounds keep the later cast to int32_t in range and the width above zero: a ratio of 0.001
  // gives 1, the least allowed. A NaN fails both comparisons.
  const double pixelWidth = aspectRatio * kPixelHeight;
  return isBitmapSide(columns) && isBitmapSide(rows) && byteCount() <= available &&
         pixelWidth >= 1 && pixelWidth < INT32_MAX + 1.0;
}

StatusCondition putTextAttributes(DcmItem& item, TextAttributes attributes) {
  for (const auto& [id, text] : attributes)
    RETURN_IF_BAD(putStringElement(item, id, text));
  return StatusNormal;
}

StatusCondition putPixelModule(DcmItem& item, const BitmapFormat& format, Buffer pixels) {
  const std::pair<DcmTagId, uint32_t> numbers[] = {
      {tag::SamplesPerPixel, 1},
      {tag::Rows, format.rows},
      {tag::Columns, format.columns},
      {tag::BitsAllocated, format.bitsAllocated()},
      {tag::BitsStored, format.bitsStored},
      {tag::HighBit, format.bitsStored - 1},
      {tag::PixelRepresentation, 0},
  };
  RETURN_IF_BAD(putStringElement(item, tag::PhotometricInterpretation, "MONOCHROME2"));
  for (const auto& [id, number] : numbers) {
    RETURN_IF_BAD(putUnsignedShortElement(item, id, static_cast<uint16_t>(number)));
  }
  if (format.aspectRatio != 1.0) {
    // The fraction is cut off: a ratio of 1.5 is written as 1000\1500, and 0.0015 as 1000\1.
    const auto width = static_cast<int32_t>(format.aspectRatio * kPixelHeight);
    RETURN_IF_BAD(putStringElement(item, tag::PixelAspectRatio, concat(kPixelHeight, '\\', width)));
  }

  const DcmVRKind vr = format.bitsAllocated() == 8 ? EVR_OB : EVR_OW;
  auto element = std::make_unique<DcmSwitchableBinaryElement>(DcmTagDescriptor(tag::PixelData, vr));
  // `isWritable` accepts more bytes than the image needs, so the surplus is dropped before the
  // element takes the buffer over.
  pixels.truncate(format.byteCount());
  RETURN_IF_BAD(element->adoptArray(std::move(pixels)));
  return item.insert(std::move(element), /*replaceOld=*/true);
}

StatusCondition saveBuiltImage(const ViewerLog& log, std::string_view action, StatusCondition built,
                               DcmFileFormat& file, std::string_view fileName, bool explicitVR) {
  // Read first, because `built` is moved from in the next statement.
  const bool outOfMemory = built == StatusMemoryExhausted;
  RETURN_IF_BAD(log.logIfBad(std::move(built), action, " failed: ",
                             outOfMemory ? "memory exhausted." : "invalid data structures."));
  return log.logIfBad(storeDicomFile(fileName, file, explicitVR), action,
                      " failed: could not write fileformat.");
}

}  // namespace zolpren
