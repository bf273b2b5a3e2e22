#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>

#include "data/base/tag_id.h"
#include "image/base/frame_size.h"
#include "image/base/sample_buffer.h"
#include "image/base/vocabulary.h"
#include "image/geometry/scaler.h"
#include "image/pixels/raw_pixel_reader.h"

namespace zolpren {

class DcmElement;
class DcmItem;
class DiMonoImage;
class DiOverlaySet;
class DiSampleArray;
class DiSourceDocument;

/// `Reverse` exchanges the lowest and the highest output value.
enum class DiPolarity : int32_t { Normal = 0, Reverse = 1 };

/// The output depth that asks for three samples per pixel. Monochrome images render nothing at it.
inline constexpr int kPastelColorBits = -1;
inline constexpr int kMaxOutputBits = 32;

/// The bits per pixel of device bitmaps: one grey byte, three equal ones, and those above a zero.
inline constexpr int kGreyBitmapBits = 8;
inline constexpr int kRgbBitmapBits = 24;
inline constexpr int kWordBitmapBits = 32;

constexpr bool isMonochrome(DiPhotometricCode code) {
  return code == DiPhotometricCode::Monochrome1 || code == DiPhotometricCode::Monochrome2;
}

/// Frames counted from an image's own first frame.
struct DiFrameRange {
  uint32_t first = 0;
  uint32_t count = 0;
};

struct DiFlip {
  bool horizontal = false;
  bool vertical = false;
};

/// The region of size `region` at (`left`, `top`), scaled to `size`. The region may reach beyond
/// the image only when it keeps its size.
struct DiScaling {
  int32_t left = 0;
  int32_t top = 0;
  FrameSize region;
  FrameSize size;
  Interpolation interpolation = Interpolation::None;
  /// `size` already makes up for the pixel aspect ratio, so the new pixels are square.
  bool aspect = false;
  /// The P-value of whatever lies outside the image.
  uint16_t fill = 0;
};

/// What every image has: its status, frames, geometry and stored bit layout, and the operations
/// through which it is rendered, copied and written.
///
/// An image borrows its document, which must outlive it and all its copies. Whether an image or a
/// copy is usable shows in its `status()`. Frames count from 0, from the image's first frame.
/// Output values take a byte for up to 8 bits, two for up to 16 and four for up to 32. `planar`
/// concerns colour images only.
class DiPictureBase {
 public:
  DiPictureBase(const DiPictureBase&) = delete;
  DiPictureBase& operator=(const DiPictureBase&) = delete;
  virtual ~DiPictureBase();

  DiStatus status() const { return status_; }
  DiSourceDocument* document() const { return document_; }

  /// The index of the image's first frame among those of the document.
  uint32_t firstFrame() const { return traits_.frames.first; }
  uint32_t frameCount() const { return traits_.frames.count; }
  /// The frames of the document.
  uint32_t totalFrames() const { return traits_.totalFrames; }
  /// 0 when the document's representative frame is not among those selected.
  uint32_t representativeFrame() const { return traits_.representativeFrame; }

  FrameSize size() const { return traits_.size; }
  uint16_t rows() const { return traits_.size.rows; }
  uint16_t columns() const { return traits_.size.columns; }

  /// In millimetres, or only in proportion to each other; 1 when unknown.
  double pixelWidth() const { return traits_.pixelWidth; }
  double pixelHeight() const { return traits_.pixelHeight; }
  /// Width over height, and its inverse. A side that is not above 0 counts as 1.
  double pixelAspectRatio() const;
  double rowColumnRatio() const;

  /// The default output depth.
  int bitDepth() const { return traits_.bitDepth; }
  DiPolarity outputPolarity() const { return traits_.polarity; }
  bool hasSignedData() const { return traits_.layout.isSigned; }

  /// Null once the samples have been converted, and in copies.
  const DiRawPixelBase* rawPixelReader() const { return rawPixelReader_.get(); }

  /// These replace whatever the dataset said about the pixels' size. Always `kDone`.
  int forcePixelAspectRatio(double ratio);
  int forceRowColumnRatio(double ratio);

  /// `kDone` or `kNothingToDo`.
  int useOutputPolarity(DiPolarity polarity);

  /// `bits` when the image can be rendered at that depth, else `bitDepth()`.
  virtual int normalizeBitDepth(int bits) const;
  virtual DiPhotometricCode photometricCode() const = 0;
  virtual const DiSampleArray* sampleStore() const = 0;

  /// Set 0 holds the planes of the dataset, set 1 those added later. Null when there is none.
  virtual DiOverlaySet* overlaySet(uint32_t index) const;
  /// Null unless the image is monochrome.
  virtual DiMonoImage* asMonoImage();

  // Rendering.

  /// The bytes of one rendered frame; 0 when none can be rendered at that depth.
  virtual size_t outputSize(int bits) const = 0;
  /// `buffer` must be aligned for the output values. False on failure, as when it is too small.
  virtual bool renderIntoBuffer(std::span<std::byte> buffer, uint32_t frame, int bits,
                                bool planar = false) = 0;
  /// Renders into the image's own memory, which lasts until it renders again. Null on failure.
  virtual const void* renderFrame(uint32_t frame, int bits, bool planar = false) = 0;
  /// The result of the last rendering, or null.
  virtual const void* outputPlaneData() const = 0;
  virtual void discardOutput() = 0;

  // Geometry. Angles are clockwise. An image is untouched by a change that answers `kRefused`.

  virtual int flipInPlace(bool horizontal, bool vertical) = 0;
  /// The base only exchanges the sizes for a quarter turn, and refuses any other angle.
  virtual int rotateInPlace(int degree);

  virtual std::unique_ptr<DiPictureBase> cloneFrames(uint32_t first, uint32_t count) const = 0;
  virtual std::unique_ptr<DiPictureBase> cloneScaled(const DiScaling& scaling) const = 0;
  virtual std::unique_ptr<DiPictureBase> cloneFlipped(bool horizontal, bool vertical) const = 0;
  virtual std::unique_ptr<DiPictureBase> cloneRotated(int degree) const = 0;
  /// The weights of the colours mean nothing to an image that is monochrome already.
  virtual std::unique_ptr<DiPictureBase> cloneMonochrome(double red, double green,
                                                         double blue) const = 0;

  // Export. The file writers answer false also when writing fails.

  /// A frame for a display device, with 8, 24 or 32 bits per pixel, into the array of `bitmap` or,
  /// when it has none, a new one. `padRows` makes rows a multiple of four bytes long. Returns the
  /// number of bytes; 0 on failure, as when the array is too small.
  virtual size_t makeDeviceBitmap(SampleBuffer& bitmap, uint32_t frame, int bits, bool upsideDown,
                                  bool padRows) = 0;
  /// A frame with 8 or 32 bits per pixel, in a new array. Returns the number of pixels, or 0.
  virtual size_t makePackedBitmap(SampleBuffer& bitmap, uint32_t frame, int bits) = 0;

  /// Replaces the Image Pixel module of `dataset` by the image's samples, unrendered. BitsStored
  /// is the image's bit depth with `keepBitDepth`, else what the samples need. Writing into the
  /// image's own dataset takes away the bits of overlays that lie in its pixel data: the image and
  /// its frame copies must not be used afterwards.
  virtual bool writeToDataset(DcmItem& dataset, bool keepBitDepth = false) const = 0;
  /// The same with one rendered frame. It also removes the VOI LUTs of `dataset`, so an image that
  /// uses one of them must drop it before it renders again.
  bool writeFrameToDataset(DcmItem& dataset, uint32_t frame, int bits, bool planar = false);

  /// Plain PGM or PPM.
  virtual bool writeNetpbmToFile(std::FILE* file, uint32_t frame, int bits) = 0;
  virtual bool writeNetpbmToStream(std::ostream& stream, uint32_t frame, int bits) = 0;
  /// Binary PGM or PPM, of at most 8 bits.
  virtual bool writeRawNetpbm(std::FILE* file, uint32_t frame, int bits) = 0;
  /// A BMP file of 8 or 24 bits per pixel.
  virtual bool writeBitmapFile(std::FILE* file, uint32_t frame, int bits);

 protected:
  /// The attribute that gave the pixels their size.
  enum class SizeSource : uint8_t { none, pixelSpacing, imagerPixelSpacing, pixelAspectRatio };

  /// All that a copy inherits.
  struct Traits {
    DiFrameRange frames;
    uint32_t totalFrames = 0;
    uint32_t representativeFrame = 0;
    FrameSize size;
    double pixelWidth = 1.0;
    double pixelHeight = 1.0;
    SizeSource sizeSource = SizeSource::none;
    BitLayout layout;
    int bitDepth = 0;
    DiPolarity polarity = DiPolarity::Normal;
  };

  /// Reads and checks the Image Pixel module, and unpacks the pixel data.
  DiPictureBase(DiSourceDocument* document, DiStatus status, uint16_t samplesPerPixel);
  /// An empty image, for a class that makes its own geometry.
  DiPictureBase(DiSourceDocument* document, DiStatus status);

  DiPictureBase(const DiPictureBase& source, DiFrameRange frames);
  DiPictureBase(const DiPictureBase& source, const DiScaling& scaling);
  /// A plain copy for an angle of 0.
  DiPictureBase(const DiPictureBase& source, int degree);
  /// For an image made of one rendered frame of `source`, whose polarity is in those values.
  DiPictureBase(const DiPictureBase& source, uint32_t frame, BitLayout layout);

  /// Makes the attributes around newly written pixel data agree with it.
  virtual bool refreshDatasetAttributes(DcmItem& dataset) const;
  /// The attributes that describe `frames` frames of this image's size.
  bool writeImageAttributes(DcmItem& dataset, const char* photometric, uint16_t samplesPerPixel,
                            uint32_t frames, BitLayout layout) const;
  /// `bitsStored`, kept within 1 and the width of the samples, in their low bits.
  static BitLayout layoutOf(size_t sampleSize, uint32_t bitsStored, bool isSigned);
  static bool writeAll(std::FILE* file, std::string_view header, std::span<const std::byte> body);
  static bool writePixelData(DcmItem& dataset, const void* samples, size_t count,
                             size_t sampleSize);

  /// Empties the dataset's PixelData, if the document allows that.
  bool releasePixelData();
  DiRawPixelBase* rawPixelReaderForWrite() { return rawPixelReader_.get(); }
  void deleteRawPixelReader() { rawPixelReader_.reset(); }

  bool hasDocumentFlag(DiDocumentFlag flag) const;
  void refuseDocument();
  void refuseSize(int64_t rows, int64_t columns);

  DiStatus status_;
  Traits traits_;

 private:
  struct SizeAttribute {
    SizeSource source;
    DcmTagId id;
    const char* name;
  };

  /// In the order of their precedence.
  static std::span<const SizeAttribute> sizeAttributes();

  void readFrames();
  bool readBitLayout(bool hasSize);
  void readPixelSizes();
  void checkPixelAspect();
  void readPixelData(bool hasMandatoryAttributes, uint16_t samplesPerPixel);
  bool checkPixelEncoding(const DcmElement& element);
  void createRawPixelReader(const DcmElement& element, uint16_t samplesPerPixel);
  int forcePixelSizes(double width, double height);

  DiSourceDocument* document_;
  std::unique_ptr<DiRawPixelBase> rawPixelReader_;
};

}  // namespace zolpren
