/*
 * Builds overlay planes from a dataset or from a caller's elements and carries them through
 * scaling, flipping and turning. Both ways of building end in one check of the data's length, and
 * the plane stays invalid unless that passes. The geometry methods keep three things in step: the
 * grid's offsets, the area where the plane is shown, and the place within the grid where that area
 * begins.
 */
#include "image/overlay/bitplane.h"

#include <cmath>
#include <utility>

#include "data/dict/tags.h"
#include "image/base/messages.h"
#include "image/base/source_document.h"

namespace zolpren {
namespace {

constexpr uint16_t kWordBits = 16;

// A NaN fails the comparison and becomes 0.
double clampLevel(double level) { return level > 0 ? std::min(level, 1.0) : 0.0; }

}  // namespace

int64_t scaleOverlayPosition(int64_t position, double factor) {
  const double scaled = static_cast<double>(position) * factor;
  // Infinity times 0 gives NaN, which the clamp would let through to a cast with no defined
  // result. Clamping comes before the cast for the same reason. For example, -7 times 0.5 is -3.5
  // and becomes -3.
  return std::isnan(scaled)
             ? 0
             : static_cast<int64_t>(std::clamp<double>(scaled, INT32_MIN, INT32_MAX));
}

DiOverlayBitplane::DiOverlayBitplane(const DiSourceDocument& document, uint16_t group,
                                     uint16_t expectedBits)
    : group_(group) {
  DiStoredBits stored;
  if (readAttributes(document, stored)) {
    findData(document, expectedBits, stored);
    adoptData(stored);
  }
}

DiOverlayBitplane::DiOverlayBitplane(uint16_t group, int32_t left, int32_t top, FrameSize size,
                                     const DcmElement& data, const DcmElement* label,
                                     const DcmElement* description, DiOverlayMode mode)
    : group_(group),
      area_{int64_t{left} - 1, int64_t{top} - 1, size},
      mode_(mode),
      defaultMode_(mode),
      visible_(mode == DiOverlayMode::BitmapShutter) {
  DiSourceDocument::elementString(label, label_);
  DiSourceDocument::elementString(description, description_);
  if (size.area() != 0) {
    std::span<const uint16_t> words;
    DiSourceDocument::elementArrayU16(&data, words);
    adoptData({.words = words, .size = size});
  }
}

DiOverlayBitplane::DiOverlayBitplane(DiOverlayBitplane source, FrameSize setSize)
    : DiOverlayBitplane(std::move(source)) {
  if (!grid_.ownsBits()) {
    // Packing reads through the old grid, so it must come before the grid is replaced.
    SampleBuffer words = packFrames();
    valid_ = words || area_.size.area() == 0;
    grid_ = DiOverlayBitGrid(std::move(words), area_.size);
    embedded_ = false;
  }
  grid_.padTo(setSize);
}

bool DiOverlayBitplane::readAttributes(const DiSourceDocument& document, DiStoredBits& stored) {
  document.getString(tag::OverlayLabel.inGroup(group_), label_);
  document.getString(tag::OverlayDescription.inGroup(group_), description_);

  std::string_view type;
  document.getText(tag::OverlayType.inGroup(group_), type);
  if (type == "R") {
    mode_ = defaultMode_ = DiOverlayMode::RegionOfInterest;
  }

  int32_t frames = 1;
  document.getValueS32(tag::NumberOfFramesInOverlay.inGroup(group_), frames);
  // At least 1, because adoptData divides by it.
  frames_ = static_cast<uint32_t>(std::max(frames, 1));
  document.getValueU16(tag::ImageFrameOrigin.inGroup(group_), frameOrigin_);
  // Frames count from 1 in the dataset and from 0 here; a stored 0 also means the first.
  if (frameOrigin_ > 0) {
    --frameOrigin_;
  }

  const auto read = [&](DcmTagId id, uint16_t& value) {
    return document.getValueU16(id.inGroup(group_), value) > 0;
  };
  const bool complete = readOrigin(document) && read(tag::OverlayRows, stored.size.rows) &&
                        read(tag::OverlayColumns, stored.size.columns) &&
                        read(tag::OverlayBitsAllocated, stored.bitsAllocated) &&
                        read(tag::OverlayBitPosition, stored.bitPosition);
  area_.size = stored.size;
  return complete;
}

bool DiOverlayBitplane::readOrigin(const DiSourceDocument& document) {
  const DcmTagId origin = tag::OverlayOrigin.inGroup(group_);
  int16_t top = 0;
  int16_t left = 0;
  // The row comes first in the element. Only a missing top makes the attributes incomplete.
  const bool present = document.getValueS16(origin, top) > 0;
  if (present && document.getValueS16(origin, left, 1) < 2) {
    imageWarning("missing second value for 'OverlayOrigin' ... assuming 'Left' = ", left, " !");
  }
  place(left - 1, top - 1);
  return present;
}

void DiOverlayBitplane::findData(const DiSourceDocument& document, uint16_t expectedBits,
                                 DiStoredBits& stored) {
  if (const DcmElement* data = document.search(tag::OverlayData.inGroup(group_))) {
    DiSourceDocument::elementArrayU16(data, stored.words);
    expectedBits = 1;
  } else {
    // Bits in the pixel data belong to the image's own frames, so an origin read before is
    // dropped.
    frameOrigin_ = 0;
    embedded_ = document.getArrayU16(tag::PixelData, stored.words) > 0;
  }
  if (stored.bitsAllocated != expectedBits) {
    imageWarning("invalid value for 'OverlayBitsAllocated' (", stored.bitsAllocated,
                 ") ... assuming ", expectedBits, " !");
    stored.bitsAllocated = expectedBits;
  }
  // With 16 bits expected, position 16 becomes 15. With 0 there is no last bit to fall back on,
  // and adoptData rejects the plane.
  if (expectedBits > 0 && stored.bitPosition >= expectedBits) {
    imageWarning("invalid value for 'OverlayBitPosition' (", stored.bitPosition, ") ... assuming ",
                 expectedBits - 1, " !");
    stored.bitPosition = expectedBits - 1;
  }
}

void DiOverlayBitplane::adoptData(const DiStoredBits& stored) {
  // Dividing keeps the product of four numbers from a file out of the comparison.
  const uint64_t bitsPerFrame = stored.size.area() * stored.bitsAllocated;
  // Rounding down loses nothing: 3 frames of 10000 bits need 1875 words, as 30000 / 3 is 10000,
  // while 1874 words give 9994 and fail.
  valid_ = !stored.words.empty() && stored.bitsAllocated > 0 &&
           bitsPerFrame <= stored.words.size() * kWordBits / frames_;
  if (!valid_) {
    imageError("overlay data length is too short !");
    return;
  }
  grid_ = DiOverlayBitGrid(stored);
}

void DiOverlayBitplane::setDisplay(double foreground, double threshold, DiOverlayMode mode) {
  foreground_ = clampLevel(foreground);
  threshold_ = clampLevel(threshold);
  mode_ = mode == DiOverlayMode::Default ? defaultMode_ : mode;
  visible_ = true;
}

bool DiOverlayBitplane::setShutterValue(uint16_t pValue) {
  if (mode_ != DiOverlayMode::BitmapShutter) return false;
  shutterValue_ = pValue;
  visible_ = true;
  return true;
}

bool DiOverlayBitplane::scaleGeometry(const DiScaledAxis& columns, const DiScaledAxis& rows,
                                      FrameSize setSize) {
  const std::optional<DiScaledAxis::Share> across =
      columns.share(area_.left, area_.size.columns, startLeft_);
  const std::optional<DiScaledAxis::Share> down = rows.share(area_.top, area_.size.rows, startTop_);
  // Both axes are asked before anything changes, so a refusal needs nothing undone.
  if (!across || !down) return false;
  grid_.pick(across->shown, down->shown);
  grid_.padTo(setSize);
  area_ = {
      across->first,
      down->first,
      {static_cast<uint16_t>(across->shown.size()), static_cast<uint16_t>(down->shown.size())}};
  // The picked grid begins with the shown area, and padding is added only behind it.
  startLeft_ = 0;
  startTop_ = 0;
  return true;
}

// Mirrors the area within the image and the area's start within the grid. A plane 20 columns wide
// at 10, in an image of 100 columns that begins at 5, moves to 5 + 100 - 10 - 20 = 75, counted
// from the new image's edge.
void DiOverlayBitplane::flipGeometry(bool horizontal, bool vertical, const DiOverlayArea& image) {
  grid_.flip(horizontal, vertical);
  if (horizontal) {
    area_.left = image.left + image.size.columns - area_.left - area_.size.columns;
    startLeft_ = grid_.size().columns - startLeft_ - area_.size.columns;
  }
  if (vertical) {
    area_.top = image.top + image.size.rows - area_.top - area_.size.rows;
    startTop_ = grid_.size().rows - startTop_ - area_.size.rows;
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
  grid_.transpose();
  // The area is already relative to the image's corner, so the image is passed at 0, 0. When 4
  // columns by 3 rows turn right, the top left pixel stays at column 0 in the transposition, and
  // the flip takes it to column 2.
  flipGeometry(degree == kRightTurn, degree == kLeftTurn, {0, 0, image.size});
}

}  // namespace zolpren
