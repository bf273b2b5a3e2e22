#include "image/overlay/bitplane.h"

#include <cmath>
#include <utility>

#include "data/dict/tags.h"
#include "image/base/messages.h"
#include "image/base/source_document.h"

namespace zolpren {
namespace {

constexpr uint16_t kWordBits = 16;

double clampLevel(double level) { return level > 0 ? std::min(level, 1.0) : 0.0; }

uint16_t scaleLength(uint16_t length, double factor) {
  return static_cast<uint16_t>(scaleOverlayPosition(length, factor));
}

}  // namespace

int64_t scaleOverlayPosition(int64_t position, double factor) {
  const double scaled = static_cast<double>(position) * factor;
  return std::isnan(scaled)
             ? 0
             : static_cast<int64_t>(std::clamp<double>(scaled, INT32_MIN, INT32_MAX));
}

DiOverlayBitplane::DiOverlayBitplane(const DiSourceDocument& document, uint16_t group,
                                     uint16_t expectedBits)
    : group_(group) {
  if (readAttributes(document)) {
    findData(document, expectedBits);
    checkDataLength();
  }
}

DiOverlayBitplane::DiOverlayBitplane(uint16_t group, int32_t left, int32_t top, FrameSize size,
                                     const DcmElement& data, const DcmElement* label,
                                     const DcmElement* description, DiOverlayMode mode)
    : group_(group),
      area_{int64_t{left} - 1, int64_t{top} - 1, size},
      dataSize_(size),
      mode_(mode),
      defaultMode_(mode),
      visible_(mode == DiOverlayMode::BitmapShutter) {
  DiSourceDocument::elementString(label, label_);
  DiSourceDocument::elementString(description, description_);
  if (size.area() != 0) {
    DiSourceDocument::elementArrayU16(&data, data_);
    checkDataLength();
  }
}

DiOverlayBitplane::DiOverlayBitplane(DiOverlayBitplane source, uint16_t bit,
                                     std::span<const uint16_t> packedImage, FrameSize size)
    : DiOverlayBitplane(std::move(source)) {
  data_ = packedImage;
  dataSize_ = size;
  bitsAllocated_ = kWordBits;
  bitPosition_ = bit;
  embedded_ = false;
}

bool DiOverlayBitplane::readAttributes(const DiSourceDocument& document) {
  document.getString(tag::OverlayLabel.inGroup(group_), label_);
  document.getString(tag::OverlayDescription.inGroup(group_), description_);

  std::string_view type;
  document.getText(tag::OverlayType.inGroup(group_), type);
  if (type == "R") {
    mode_ = defaultMode_ = DiOverlayMode::RegionOfInterest;
  }

  int32_t frames = 1;
  document.getValueS32(tag::NumberOfFramesInOverlay.inGroup(group_), frames);
  frames_ = static_cast<uint32_t>(std::max(frames, 1));
  document.getValueU16(tag::ImageFrameOrigin.inGroup(group_), frameOrigin_);
  if (frameOrigin_ > 0) {
    --frameOrigin_;
  }

  const auto read = [&](DcmTagId id, uint16_t& value) {
    return document.getValueU16(id.inGroup(group_), value) > 0;
  };
  const bool complete = readOrigin(document) && read(tag::OverlayRows, dataSize_.rows) &&
                        read(tag::OverlayColumns, dataSize_.columns) &&
                        read(tag::OverlayBitsAllocated, bitsAllocated_) &&
                        read(tag::OverlayBitPosition, bitPosition_);
  area_.size = dataSize_;
  return complete;
}

bool DiOverlayBitplane::readOrigin(const DiSourceDocument& document) {
  const DcmTagId origin = tag::OverlayOrigin.inGroup(group_);
  int16_t top = 0;
  int16_t left = 0;
  const bool present = document.getValueS16(origin, top) > 0;
  if (present && document.getValueS16(origin, left, 1) < 2) {
    imageWarning("missing second value for 'OverlayOrigin' ... assuming 'Left' = ", left, " !");
  }
  place(left - 1, top - 1);
  return present;
}

void DiOverlayBitplane::findData(const DiSourceDocument& document, uint16_t expectedBits) {
  if (document.getArrayU16(tag::OverlayData.inGroup(group_), data_) > 0) {
    expectedBits = 1;
  } else {
    frameOrigin_ = 0;
    document.getArrayU16(tag::PixelData, data_);
    embedded_ = !data_.empty();
  }
  if (bitsAllocated_ != expectedBits) {
    imageWarning("invalid value for 'OverlayBitsAllocated' (", bitsAllocated_, ") ... assuming ",
                 expectedBits, " !");
    bitsAllocated_ = expectedBits;
  }
  if (bitsAllocated_ > 0 && bitPosition_ >= bitsAllocated_) {
    imageWarning("invalid value for 'OverlayBitPosition' (", bitPosition_, ") ... assuming ",
                 bitsAllocated_ - 1, " !");
    bitPosition_ = bitsAllocated_ - 1;
  }
}

void DiOverlayBitplane::checkDataLength() {
  // Dividing keeps the product of four numbers from a file out of the comparison.
  const uint64_t bitsPerFrame = dataSize_.area() * bitsAllocated_;
  valid_ =
      !data_.empty() && bitsAllocated_ > 0 && bitsPerFrame <= data_.size() * kWordBits / frames_;
  if (!valid_) {
    imageError("overlay data length is too short !");
    data_ = {};
  }
}

void DiOverlayBitplane::setDisplay(double foreground, double threshold, DiOverlayMode mode) {
  foreground_ = clampLevel(foreground);
  threshold_ = clampLevel(threshold);
  mode_ = mode == DiOverlayMode::Default ? defaultMode_ : mode;
  visible_ = true;
}

bool DiOverlayBitplane::setShutterValue(uint16_t pValue) {
  if (mode_ != DiOverlayMode::BitmapShutter) {
    return false;
  }
  shutterValue_ = pValue;
  visible_ = true;
  return true;
}

void DiOverlayBitplane::scaleGeometry(double xFactor, double yFactor) {
  area_ = {scaleOverlayPosition(area_.left, xFactor),
           scaleOverlayPosition(area_.top, yFactor),
           {scaleLength(area_.size.columns, xFactor), scaleLength(area_.size.rows, yFactor)}};
  startLeft_ = scaleOverlayPosition(startLeft_, xFactor);
  startTop_ = scaleOverlayPosition(startTop_, yFactor);
}

void DiOverlayBitplane::flipGeometry(bool horizontal, bool vertical, const DiOverlayArea& image) {
  if (horizontal) {
    area_.left = image.left + image.size.columns - area_.left - area_.size.columns;
    startLeft_ = dataSize_.columns - startLeft_ - area_.size.columns;
  }
  if (vertical) {
    area_.top = image.top + image.size.rows - area_.top - area_.size.rows;
    startTop_ = dataSize_.rows - startTop_ - area_.size.rows;
  }
}

void DiOverlayBitplane::rotateGeometry(int degree, const DiOverlayArea& image) {
  if (!isQuarterTurn(degree)) {
    flipGeometry(degree == kHalfTurn, degree == kHalfTurn, image);
    return;
  }
  // A quarter turn is a transposition followed by one flip.
  area_ = {area_.top - image.top, area_.left - image.left, area_.size.transposed()};
  std::swap(startLeft_, startTop_);
  flipGeometry(degree == kRightTurn, degree == kLeftTurn, {0, 0, image.size});
}

}  // namespace zolpren
