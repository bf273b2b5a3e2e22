/*
 * Gives the picture tests short ways to open a built dataset, change its settings and read back
 * what it renders. OpenImage wraps the handle, and rendered() turns an untyped frame buffer into
 * plain values that pictureOf() draws as text. LutElements and AddedPlane own the DICOM elements
 * that tests pass by reference to an image.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"
#include "tests/fixtures/image_builder.h"
#include "tests/image/sample_fixtures.h"

namespace zolpren::test {

/// An open image, with the monochrome operations behind `->`.
struct OpenImage : DiPictureHandle {
  // The non-const reference accepts a chain of setters on a named builder but not a temporary one,
  // so the result of blackImage() needs a name first.
  explicit OpenImage(ImageBuilder& builder, DiDocumentFlag flags = DiDocumentFlag::None,
                     uint32_t first = 0, uint32_t count = 0)
      : DiPictureHandle(&builder.dataset(), XS_LittleEndianExplicit, flags, first, count) {}

  // Gives a mutable image even from a const handle.
  DiMonoImage* operator->() const { return monoImage(); }
};

/// Empty when the frame cannot be rendered.
inline Values rendered(const DiPictureHandle& handle, int bits, uint32_t frame = 0) {
  const void* data = handle.image()->renderFrame(frame, bits);
  const size_t count = data != nullptr ? handle.image()->size().area() : 0;
  // The element type must match the width that renderFrame wrote: 8 bits are read as bytes, 12 as
  // 16-bit words. The values are copied, so the result does not depend on the buffer afterwards.
  return visitSampleWidth(representationForBits(static_cast<uint32_t>(bits), false),
                          [&]<typename T>(DiRepresentationTag<T>) {
                            const auto* values = static_cast<const T*>(data);
                            return Values(values, values + count);
                          });
}

inline Values samplesOf(const DiPictureHandle& handle) {
  // Reads the stored samples directly, before any window, table or polarity.
  return valuesOf(handle.image()->sampleStore()->samples());
}

/// The frame at 8 bits: '#' for white, '.' for black and '+' for anything between.
inline BitPicture pictureOf(const DiPictureHandle& handle, uint32_t frame = 0) {
  BitPicture picture;
  for (const int64_t value : rendered(handle, 8, frame)) {
    // A row is full once it is as long as the image is wide; at width 3 the fourth value starts
    // the second string. A frame that cannot be rendered gives an empty picture.
    if (picture.empty() || picture.back().size() == handle.width()) {
      picture.emplace_back();
    }
    picture.back() += value == 255 ? '#' : (value == 0 ? '.' : '+');
  }
  return picture;
}

/// A black 8-bit image.
inline ImageBuilder blackImage(uint16_t columns, uint16_t rows, size_t frames = 1) {
  ImageBuilder builder(columns, rows);
  // Multiplying by frames first keeps the product in size_t; columns * rows alone would be an int
  // and overflow at 65535 by 65535.
  builder.bits(8, 8).pixels(Values(frames * columns * rows));
  return builder;
}

/// The elements of a LUT.
struct LutElements {
  // The descriptor holds entry count, first mapped value and bits, in that order. A negative first
  // value is stored as its 16-bit pattern, -1 as 0xFFFF.
  LutElements(int first, uint16_t bits, const std::vector<uint16_t>& entries)
      : data(makeWordElement(tag::LUTData, EVR_US, entries)),
        descriptor(makeWordElement(tag::LUTDescriptor, EVR_US,
                                   std::vector{static_cast<uint16_t>(entries.size()),
                                               static_cast<uint16_t>(first), bits})) {}

  std::unique_ptr<DcmElement> data;
  std::unique_ptr<DcmElement> descriptor;
};

/// An overlay plane for adding to an image, which borrows its data.
class AddedPlane {
 public:
  // The first row sets the width, so the picture must have at least one row, and rows of equal
  // length.
  explicit AddedPlane(const BitPicture& picture)
      : size_{static_cast<uint16_t>(picture.front().size()), static_cast<uint16_t>(picture.size())},
        data_(makeWordElement(tag::OverlayData, EVR_OW, packPicture(picture))) {}

  int addTo(const DiPictureHandle& handle, uint32_t group, int32_t left, int32_t top,
            DiOverlayMode mode = DiOverlayMode::Graphic) const {
    DiMonoImage& image = *handle.monoImage();
    const int result = image.addOverlayPlane(group, left, top, size_.columns, size_.rows, *data_,
                                             nullptr, nullptr, mode);
    // Shows the plane after adding it; the caller still gets the result of the adding.
    image.overlaySet(kAddedOverlays)->showPlane(group);
    return result;
  }

 private:
  FrameSize size_;
  std::unique_ptr<DcmElement> data_;
};

}  // namespace zolpren::test
