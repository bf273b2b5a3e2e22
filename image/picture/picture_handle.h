#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "data/base/transfer_syntax.h"
#include "image/base/ref_counted.h"
#include "image/picture/picture_base.h"
#include "support/base/plain_string.h"

namespace zolpren {

class DcmNode;

/// A writer of some further file format.
class DiOutputPlugin {
 public:
  virtual ~DiOutputPlugin() = default;

  /// Answers whether it succeeded.
  virtual bool write(DiPictureBase& image, std::FILE* file, uint32_t frame) const = 0;
};

/// The image object: opens DICOM data as an image, and copies, turns and writes it. Windows, LUTs,
/// overlays and rendering are reached through `monoImage()`.
///
/// Test `status()` after construction, and of every copy. A handle shares its document with its
/// copies, which may therefore outlive it. `firstFrame` counts from 0, and a `frameCount` of 0
/// means all frames from there on.
class DiPictureHandle {
 public:
  explicit DiPictureHandle(std::string_view fileName, DiDocumentFlag flags = DiDocumentFlag::None,
                           uint32_t firstFrame = 0, uint32_t frameCount = 0);

  /// `object` is a dataset or a file, and must outlive the handle and its copies unless the flags
  /// say `TakeOwnership`. `XS_Unknown` stands for the syntax in which it was read.
  DiPictureHandle(DcmNode* object, DcmXferSyntax xfer, DiDocumentFlag flags = DiDocumentFlag::None,
                  uint32_t firstFrame = 0, uint32_t frameCount = 0);

  /// The same as a MONOCHROME2 image with the caller's modality rescale or LUT.
  DiPictureHandle(DcmNode* object, DcmXferSyntax xfer, double slope, double intercept,
                  DiDocumentFlag flags = DiDocumentFlag::None, uint32_t firstFrame = 0,
                  uint32_t frameCount = 0);
  DiPictureHandle(DcmNode* object, DcmXferSyntax xfer, const DcmElement& data,
                  const DcmElement& descriptor, const DcmElement* explanation,
                  DiDocumentFlag flags = DiDocumentFlag::None, uint32_t firstFrame = 0,
                  uint32_t frameCount = 0);

  /// For `image`, a copy of the image of `source`. `Unknown` keeps the photometric code.
  DiPictureHandle(const DiPictureHandle& source, std::unique_ptr<DiPictureBase> image,
                  DiPhotometricCode code);

  DiPictureHandle(const DiPictureHandle&) = delete;
  DiPictureHandle& operator=(const DiPictureHandle&) = delete;
  virtual ~DiPictureHandle();

  DiStatus status() const { return image_ ? image_->status() : status_; }
  DiPhotometricCode photometricCode() const { return photometricCode_; }
  /// Null when no image could be built.
  DiPictureBase* image() const { return image_.get(); }
  DiMonoImage* monoImage() const { return image_ ? image_->asMonoImage() : nullptr; }
  /// 0 without an image.
  uint32_t width() const { return image_ ? image_->columns() : 0; }
  uint32_t height() const { return image_ ? image_->rows() : 0; }
  uint32_t frameCount() const { return image_ ? image_->frameCount() : 0; }

  static const char* statusText(DiStatus status) { return textOfStatus(status); }
  static const char* photometricName(DiPhotometricCode code) { return nameOfPhotometricCode(code); }

  /// Null when there is none.
  const char* sopClassUid() const;
  bool isSopClass(std::string_view uid) const;

  // Copies. Null when there is no image or an argument is refused.

  /// A `count` of 0, or one that is too great, takes all frames from `first` on.
  std::unique_ptr<DiPictureHandle> makeFrameCopy(uint32_t first = 0, uint32_t count = 0) const;

  /// The area at (`left`, `top`), scaled to `columns` x `rows` of at most 65535.
  ///
  /// A `width` or `height` of 0 reaches to the image's edge. When one of `columns` and `rows` is 0
  /// it follows from the image's proportions, with `aspect` those of its true shape; when both are,
  /// nothing is scaled. Only then may the area reach beyond the image, where it takes the P-value
  /// `fill`.
  std::unique_ptr<DiPictureHandle> makeClippedScaledCopy(
      int32_t left, int32_t top, uint32_t width, uint32_t height, uint32_t columns, uint32_t rows,
      Interpolation interpolation = Interpolation::None, bool aspect = false,
      uint16_t fill = 0) const;
  std::unique_ptr<DiPictureHandle> makeClippedScaledCopyByFactors(
      int32_t left, int32_t top, uint32_t width, uint32_t height, double xFactor, double yFactor,
      Interpolation interpolation = Interpolation::None, bool aspect = false,
      uint16_t fill = 0) const;
  std::unique_ptr<DiPictureHandle> makeClippedCopy(int32_t left, int32_t top, uint32_t width,
                                                   uint32_t height, uint16_t fill = 0) const;
  std::unique_ptr<DiPictureHandle> makeScaledCopy(uint32_t columns, uint32_t rows,
                                                  Interpolation interpolation = Interpolation::None,
                                                  bool aspect = false) const;
  std::unique_ptr<DiPictureHandle> makeScaledCopyByFactors(
      double xFactor, double yFactor, Interpolation interpolation = Interpolation::None,
      bool aspect = false) const;

  std::unique_ptr<DiPictureHandle> makeFlippedCopy(bool horizontal, bool vertical) const;
  /// Clockwise, by an angle that `normalizeDegree` accepts.
  std::unique_ptr<DiPictureHandle> makeRotatedCopy(int degree) const;
  std::unique_ptr<DiPictureHandle> makeMonochromeCopy(double red, double green, double blue) const;
  /// An image whose samples are one frame as it is now rendered, overlays and polarity included.
  std::unique_ptr<DiPictureHandle> makeOutputCopy(uint32_t frame, int bits);

  // Changes in place: `kRefused`, with the image untouched, `kDone` or `kNothingToDo`.

  int flipInPlace(bool horizontal, bool vertical);
  int rotateInPlace(int degree);

  /// Turns a multiple of 90 from -360 to 360 into 0, 90, 180 or 270. False for any other angle.
  static bool normalizeDegree(int& degree);

  // Writers of one rendered frame; false on any failure. A depth of 0 means the image's own. File
  // names go through `expandFrameNumber`.

  bool writeNetpbm(std::string_view fileName, int bits = 0, uint32_t frame = 0);
  bool writeNetpbm(std::FILE* file, int bits = 0, uint32_t frame = 0);
  bool writeNetpbmStream(std::ostream& stream, int bits = 0, uint32_t frame = 0);
  /// Of at most 8 bits.
  bool writeRawNetpbm(std::string_view fileName, int bits = 0, uint32_t frame = 0);
  bool writeRawNetpbm(std::FILE* file, int bits = 0, uint32_t frame = 0);
  /// With 24 bits per pixel or, for a monochrome image, 8; 0 takes the least that fits.
  bool writeBitmap(std::string_view fileName, int bits = 0, uint32_t frame = 0);
  bool writeBitmap(std::FILE* file, int bits = 0, uint32_t frame = 0);
  bool writePluginFormat(const DiOutputPlugin& plugin, std::string_view fileName,
                         uint32_t frame = 0);
  bool writePluginFormat(const DiOutputPlugin& plugin, std::FILE* file, uint32_t frame = 0);

 private:
  template <typename... Arguments>
  bool openDocument(Arguments... arguments);
  void createImage();
  void createImageFor(std::string_view photometric);
  template <typename Image, typename... Arguments>
  void createMonoImage(const Arguments&... arguments);
  std::unique_ptr<DiPictureHandle> wrap(std::unique_ptr<DiPictureBase> copy,
                                        DiPhotometricCode code = DiPhotometricCode::Unknown) const;
  DiFlip effectiveFlip(bool horizontal, bool vertical) const;
  bool acceptsBitmapDepth(int bits) const;

  DiStatus status_ = DiStatus::Normal;
  DiPhotometricCode photometricCode_ = DiPhotometricCode::Unknown;
  Ref<DiSourceDocument> document_;
  std::unique_ptr<DiPictureBase> image_;
};

/// `pattern` with the frame number in place of one `printf` integer conversion, such as "%d" or
/// "%04lu", and "%" in place of "%%". A pattern with any other "%" is returned as it is.
PlainString expandFrameNumber(std::string_view pattern, uint32_t frame);

}  // namespace zolpren
