/*
 * Builds the pixel attributes of one image item: first the numbers that describe the matrix, then
 * the polarity and the aspect ratio, and last the samples themselves. One sample layout, chosen at
 * the start, decides both the written bit depths and the buffer, so the two agree. A failing step
 * ends the work at once and leaves in the item what was already written.
 */
#include "print/scu/image_item.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "data/dict/tags.h"
#include "data/values/pixel/pixel_data_element.h"
#include "image/picture/picture_base.h"
#include "pstate/common/presentation_helpers.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

struct SampleLayout {
  uint16_t allocated;
  uint16_t stored;
};
constexpr SampleLayout kTwelveBitSamples{16, 12};
constexpr SampleLayout kEightBitSamples{8, 8};

// The value is height, backslash, width, with the height fixed at 10000: a ratio of 1.5 gives
// 10000\15000. A ratio of 1 or 0 writes no attribute and counts as success.
StatusCondition writeAspectRatio(DcmItem& item, double widthOverHeight) {
  constexpr int32_t kHeight = 10000;
  if (widthOverHeight == 1 || widthOverHeight == 0) return StatusNormal;
  // The cap comes before the cast, because converting a double beyond the range of int32_t is
  // undefined.
  const auto width = static_cast<int32_t>(std::fmin(kHeight * widthOverHeight, INT32_MAX));
  return putStringElement(item, tag::PixelAspectRatio, concat(kHeight, '\\', width));
}

/// Renders straight into the element, since a film's image may have many megabytes.
StatusCondition writePixels(DcmItem& item, DiPictureBase& image, SampleLayout layout) {
  const size_t count = size_t{image.rows()} * image.columns();
  auto pixels = std::make_unique<DcmPixelDataElement>(tag::PixelData);
  std::span<std::byte> target;
  if (layout.allocated == kEightBitSamples.allocated) {
    std::span<uint8_t> bytes;
    RETURN_IF_BAD(pixels->allocateByteArray(count, bytes));
    target = std::as_writable_bytes(bytes);
  } else {
    std::span<uint16_t> words;
    RETURN_IF_BAD(pixels->allocateWordArray(count, words));
    target = std::as_writable_bytes(words);
  }
  if (!image.renderIntoBuffer(target, 0, image.normalizeBitDepth(layout.stored))) {
    return DcmCondIllegalCall;
  }
  return item.insert(std::move(pixels), true);
}

}  // namespace

StatusCondition writeGrayscaleImageItem(DcmItem& item, DiPictureBase& image, bool twelveBit,
                                        bool asMonochrome1) {
  const SampleLayout layout = twelveBit ? kTwelveBitSamples : kEightBitSamples;
  // The high bit counts from zero, so it is 11 for 12 stored bits and 7 for 8.
  const std::pair<DcmTagId, uint16_t> numbers[] = {
      {tag::SamplesPerPixel, 1},        {tag::Rows, image.rows()},
      {tag::Columns, image.columns()},  {tag::BitsAllocated, layout.allocated},
      {tag::BitsStored, layout.stored}, {tag::HighBit, layout.stored - 1},
      {tag::PixelRepresentation, 0},
  };
  for (const auto& [id, value] : numbers) {
    RETURN_IF_BAD(putUnsignedShortElement(item, id, value));
  }

  // Has to happen before writePixels renders, or the samples would contradict the photometric
  // interpretation written next.
  if (asMonochrome1) image.useOutputPolarity(DiPolarity::Reverse);
  RETURN_IF_BAD(putStringElement(item, tag::PhotometricInterpretation,
                                 asMonochrome1 ? "MONOCHROME1" : "MONOCHROME2"));
  RETURN_IF_BAD(writeAspectRatio(item, image.pixelAspectRatio()));
  return writePixels(item, image, layout);
}

}  // namespace zolpren
