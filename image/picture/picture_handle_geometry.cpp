// Copies of an image, and changes of its geometry.

#include <algorithm>
#include <utility>

#include "image/base/messages.h"
#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"

namespace zolpren {
namespace {

/// Truncates a number of pixels, which can be 65535 at most. NaN gives 0.
uint16_t toLength(double length) {
  // The limit is applied before the cast because converting a double that does not fit in uint16_t
  // is undefined. 99.9 gives 99, 0.5 gives 0 and 70000 gives 65535.
  return static_cast<uint16_t>(length > 0 ? std::min<double>(length, UINT16_MAX) : 0.0);
}

/// A `length` of 0 stands for all from `start` to the end of the image, which may be nothing.
int64_t clipLength(int32_t start, uint32_t length, uint32_t imageLength) {
  // Signed 64-bit arithmetic lets the result go negative. In an image 512 wide, a start of 10
  // gives 502, -10 gives 522 and 600 gives -88, which the caller must refuse.
  return length != 0 ? length : int64_t{imageLength} - start;
}

/// Fills in whichever of `columns` and `rows` is 0, so that the image keeps its proportions.
FrameSize targetSize(const DiPictureBase& image, double columns, double rows, bool aspect) {
  // The proportions are those of the whole image, not of a clipped region: for 512 x 256 pixels,
  // 128 rows give 512 * 128 / 256 = 256 columns. The caller has ruled out an empty image, so
  // neither division is by zero. With both sizes given, `aspect` has no effect.
  if (columns == 0) {
    columns = image.columns() * rows * (aspect ? image.pixelAspectRatio() : 1.0) / image.rows();
  } else if (rows == 0) {
    rows = image.rows() * columns * (aspect ? image.rowColumnRatio() : 1.0) / image.columns();
  }
  // Very flat proportions can truncate to 0: an image of 1000 x 2 scaled to 100 columns gets 0.2
  // rows, hence none.
  return {toLength(columns), toLength(rows)};
}

}  // namespace

std::unique_ptr<DiPictureHandle> DiPictureHandle::wrap(std::unique_ptr<DiPictureBase> copy,
                                                       DiPhotometricCode code) const {
  // Passing null through lets the copying methods hand over the result of a clone without testing
  // it.
  return copy ? std::make_unique<DiPictureHandle>(*this, std::move(copy), code) : nullptr;
}

std::unique_ptr<DiPictureHandle> DiPictureHandle::makeFrameCopy(uint32_t first,
                                                                uint32_t count) const {
  // Without an image `frameCount()` is 0, so this also guards the use of `image_` below, and it
  // keeps the subtraction from wrapping.
  if (first >= frameCount()) return nullptr;
  const uint32_t available = frameCount() - first;
  // Of 10 frames, `first` 8 and `count` 5 give the last 2.
  return wrap(image_->cloneFrames(first, count != 0 ? std::min(count, available) : available));
}

std::unique_ptr<DiPictureHandle> DiPictureHandle::makeClippedScaledCopy(
    int32_t left, int32_t top, uint32_t width, uint32_t height, uint32_t columns, uint32_t rows,
    Interpolation interpolation, bool aspect, uint16_t fill) const {
  if (!image_ || image_->size().area() == 0) return nullptr;
  const int64_t clipWidth = clipLength(left, width, image_->columns());
  const int64_t clipHeight = clipLength(top, height, image_->rows());
  // Reached when a length of 0 is combined with a start at or beyond the image's edge.
  if (clipWidth <= 0 || clipHeight <= 0) return nullptr;
  const FrameSize region{toLength(static_cast<double>(clipWidth)),
                         toLength(static_cast<double>(clipHeight))};
  const bool onlyClipped = columns == 0 && rows == 0;
  const FrameSize size = onlyClipped ? region : targetSize(*image_, columns, rows, aspect);

  // `clipWidth` and `clipHeight` are 64 bits wide, so these sums cannot wrap for a large start and
  // length.
  const bool outside = left < 0 || top < 0 || left + clipWidth > image_->columns() ||
                       top + clipHeight > image_->rows();
  // An area that sticks out must keep its size exactly. With `left` -10 and `width` 100, a target
  // of 0 x 0 passes, while 200 columns are refused. The comparison uses the lengths before
  // `toLength`, so an area cut down to 65535 is refused too.
  if (outside && (clipWidth != size.columns || clipHeight != size.rows)) {
    imageError("combined clipping & scaling outside image boundaries not yet supported !");
    return nullptr;
  }
  if (size.area() == 0) return nullptr;
  // True only where `targetSize` used the pixel shape, that is, when exactly one of the two sizes
  // was left to be derived.
  const bool aspectApplied = aspect && (columns == 0) != (rows == 0);
  return wrap(image_->cloneScaled({left, top, region, size, interpolation, aspectApplied, fill}));
}

std::unique_ptr<DiPictureHandle> DiPictureHandle::makeClippedScaledCopyByFactors(
    int32_t left, int32_t top, uint32_t width, uint32_t height, double xFactor, double yFactor,
    Interpolation interpolation, bool aspect, uint16_t fill) const {
  // Written as a negated test so that NaN, for which every comparison is false, is refused along
  // with negative factors. A factor of 0 passes and becomes a size of 0, which asks for that side
  // to be derived from the other.
  if (!(xFactor >= 0 && yFactor >= 0)) return nullptr;
  const auto scale = [](int64_t length, double factor) {
    // A start beyond the image makes the length negative; the clamp turns that into 0 and leaves
    // the refusal to `makeClippedScaledCopy`. A length of 100 with factor 1.5 gives 150.
    return truncLow32(std::clamp<double>(static_cast<double>(length) * factor, 0, UINT32_MAX));
  };
  // `this->` is needed because the parameters hide the methods of the same names.
  return makeClippedScaledCopy(
      left, top, width, height, scale(clipLength(left, width, this->width()), xFactor),
      scale(clipLength(top, height, this->height()), yFactor), interpolation, aspect, fill);
}

std::unique_ptr<DiPictureHandle> DiPictureHandle::makeClippedCopy(int32_t left, int32_t top,
                                                                  uint32_t width, uint32_t height,
                                                                  uint16_t fill) const {
  // Target sizes of 0 mean that nothing is scaled, which is what allows the area to reach beyond
  // the image.
  return makeClippedScaledCopy(left, top, width, height, 0, 0, Interpolation::None,
                               /*aspect=*/false, fill);
}

std::unique_ptr<DiPictureHandle> DiPictureHandle::makeScaledCopy(uint32_t columns, uint32_t rows,
                                                                 Interpolation interpolation,
                                                                 bool aspect) const {
  return makeClippedScaledCopy(0, 0, 0, 0, columns, rows, interpolation, aspect);
}

std::unique_ptr<DiPictureHandle> DiPictureHandle::makeScaledCopyByFactors(
    double xFactor, double yFactor, Interpolation interpolation, bool aspect) const {
  return makeClippedScaledCopyByFactors(0, 0, 0, 0, xFactor, yFactor, interpolation, aspect);
}

/// Without the directions in which the image is a single pixel across.
DiFlip DiPictureHandle::effectiveFlip(bool horizontal, bool vertical) const {
  // Mirroring a single column or row changes nothing, so callers can skip the work when neither
  // direction remains.
  return {horizontal && width() > 1, vertical && height() > 1};
}

std::unique_ptr<DiPictureHandle> DiPictureHandle::makeFlippedCopy(bool horizontal,
                                                                  bool vertical) const {
  if (!image_ || (!horizontal && !vertical)) return nullptr;
  const DiFlip flip = effectiveFlip(horizontal, vertical);
  // A flip without effect still yields a separate copy: an image one pixel wide, flipped
  // horizontally, is cloned with all its frames.
  return wrap(flip.horizontal || flip.vertical
                  ? image_->cloneFlipped(flip.horizontal, flip.vertical)
                  : image_->cloneFrames(0, frameCount()));
}

std::unique_ptr<DiPictureHandle> DiPictureHandle::makeRotatedCopy(int degree) const {
  // `normalizeDegree` rewrites the local `degree` before it is used, so -90 reaches `cloneRotated`
  // as 270.
  return image_ && normalizeDegree(degree) ? wrap(image_->cloneRotated(degree)) : nullptr;
}

std::unique_ptr<DiPictureHandle> DiPictureHandle::makeMonochromeCopy(double red, double green,
                                                                     double blue) const {
  // The code is given explicitly because the default would keep that of the source, which no
  // longer describes the copy.
  return wrap(image_ ? image_->cloneMonochrome(red, green, blue) : nullptr,
              DiPhotometricCode::Monochrome2);
}

std::unique_ptr<DiPictureHandle> DiPictureHandle::makeOutputCopy(uint32_t frame, int bits) {
  DiMonoImage* mono = monoImage();
  return wrap(mono != nullptr ? mono->makeOutputImage(frame, bits) : nullptr,
              DiPhotometricCode::Monochrome2);
}

int DiPictureHandle::flipInPlace(bool horizontal, bool vertical) {
  if (!image_ || (!horizontal && !vertical)) return kRefused;
  const DiFlip flip = effectiveFlip(horizontal, vertical);
  // Unlike a call with no direction, which is refused, a requested flip without effect counts as
  // success.
  return flip.horizontal || flip.vertical ? image_->flipInPlace(flip.horizontal, flip.vertical)
                                          : kNothingToDo;
}

int DiPictureHandle::rotateInPlace(int degree) {
  if (!image_ || !normalizeDegree(degree)) return kRefused;
  // Relies on the normalized angle: 360 and -360 have both become 0 here.
  return degree == 0 || image_->size().area() <= 1 ? kNothingToDo : image_->rotateInPlace(degree);
}

bool DiPictureHandle::normalizeDegree(int& degree) {
  constexpr int kFullTurn = 360;
  if (degree < -kFullTurn || degree > kFullTurn || degree % kRightTurn != 0) return false;
  // The remainder of a negative number is negative in C++, so a full turn is added first: -90
  // becomes 270, and -360, 0 and 360 all become 0. The range check above keeps the sum from being
  // negative. A refused angle is left unchanged.
  degree = (degree + kFullTurn) % kFullTurn;
  return true;
}

}  // namespace zolpren
