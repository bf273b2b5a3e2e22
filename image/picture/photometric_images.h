#pragma once

#include <memory>

#include "image/picture/mono_image.h"

namespace zolpren {

/// What a monochrome image needs to know its own kind for: whether the lowest value is white, and
/// that its copies are of class `Image` too.
template <typename Image, DiPhotometricCode kCode>
class DiPhotometricImage : public DiMonoImage {
 public:
  using DiMonoImage::DiMonoImage;

  DiPhotometricCode photometricCode() const override { return kCode; }

  bool renderIntoBuffer(std::span<std::byte> buffer, uint32_t frame, int bits,
                        bool /*planar*/ = false) override {
    return renderFrameData(buffer, frame, bits, kInverse) != nullptr;
  }
  const void* renderFrame(uint32_t frame, int bits, bool /*planar*/ = false) override {
    return renderFrameData(std::nullopt, frame, bits, kInverse);
  }

  std::unique_ptr<DiPictureBase> cloneFrames(uint32_t first, uint32_t count) const override {
    return std::make_unique<Image>(*this, DiFrameRange{first, count});
  }
  std::unique_ptr<DiPictureBase> cloneScaled(const DiScaling& scaling) const override {
    return std::make_unique<Image>(*this, scaling);
  }
  std::unique_ptr<DiPictureBase> cloneFlipped(bool horizontal, bool vertical) const override {
    return std::make_unique<Image>(*this, DiFlip{horizontal, vertical});
  }
  std::unique_ptr<DiPictureBase> cloneRotated(int degree) const override {
    return std::make_unique<Image>(*this, degree);
  }
  std::unique_ptr<DiPictureBase> cloneMonochrome(double /*red*/, double /*green*/,
                                                 double /*blue*/) const override {
    return cloneFrames(0, frameCount());
  }

 private:
  static constexpr bool kInverse = kCode == DiPhotometricCode::Monochrome1;
};

/// MONOCHROME2: the lowest value is black.
class DiMonoPlainImage
    : public DiPhotometricImage<DiMonoPlainImage, DiPhotometricCode::Monochrome2> {
 public:
  using DiPhotometricImage::DiPhotometricImage;
};

/// MONOCHROME1: the lowest value is white.
class DiMonoInvertedImage
    : public DiPhotometricImage<DiMonoInvertedImage, DiPhotometricCode::Monochrome1> {
 public:
  using DiPhotometricImage::DiPhotometricImage;
};

/// A Standalone Overlay object: its planes, all visible, on a black canvas that holds them.
class DiMonoBufferImage : public DiMonoPlainImage {
 public:
  DiMonoBufferImage(DiSourceDocument* document, DiStatus status);
};

}  // namespace zolpren
