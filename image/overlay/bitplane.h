#pragma once

#include <algorithm>
#include <cstdint>

#include "image/base/frame_size.h"
#include "image/base/sample_buffer.h"
#include "image/overlay/bit_grid.h"
#include "image/overlay/scaled_axis.h"
#include "support/base/plain_string.h"

namespace zolpren {

class DcmElement;
class DiSourceDocument;

/// What a plane does to the rendered frame underneath it.
enum class DiOverlayMode : int32_t {
  /// As a setting: the mode that the plane was built with. As an answer: no such plane.
  Default = 0,
  /// Set bits take the foreground.
  Graphic = 1,
  /// Set bits take the foreground where the image is not above the threshold, and 1 elsewhere.
  ThresholdFill = 2,
  /// Set bits turn white on a dark image and black elsewhere.
  ContrastMark = 3,
  /// Clear bits take the foreground.
  InvertedGraphic = 4,
  /// Clear bits darken the image.
  RegionOfInterest = 5,
  /// Set bits take the shutter value.
  BitmapShutter = 6,
};

/// A rectangle, counted from 0. Its corner may lie far outside the image.
struct DiOverlayArea {
  int64_t left = 0;
  int64_t top = 0;
  FrameSize size;

  bool operator==(const DiOverlayArea&) const = default;
};

/// One overlay plane (PS3.3 C.9.2): a one-bit picture, where it lies and how it is drawn.
///
/// The bits are borrowed from an element, which must outlive the plane; the plane of a geometric
/// copy has its own. A plane whose attributes or data are lacking is not valid.
class DiOverlayBitplane {
 public:
  /// The plane of `group` in a dataset. Without OverlayData it lies in the unused bits of pixel
  /// data that has `expectedBits` bits allocated.
  DiOverlayBitplane(const DiSourceDocument& document, uint16_t group, uint16_t expectedBits);

  /// A caller's plane of one frame; `left` and `top` count from 1. Only a shutter starts visible.
  DiOverlayBitplane(uint16_t group, int32_t left, int32_t top, FrameSize size,
                    const DcmElement& data, const DcmElement* label, const DcmElement* description,
                    DiOverlayMode mode);

  /// `source` for a geometric copy, its bits at the corner of a grid of `setSize`. Not valid when
  /// there is no memory for them.
  DiOverlayBitplane(DiOverlayBitplane source, FrameSize setSize);

  bool isValid() const { return valid_; }
  bool isVisible() const { return visible_; }
  /// Whether the bits are those of the image's PixelData.
  bool isEmbedded() const { return embedded_; }
  uint16_t group() const { return group_; }
  const PlainString& label() const { return label_; }
  const PlainString& description() const { return description_; }

  /// The plane applies to `frames()` image frames from `frameOrigin()` on.
  uint32_t frames() const { return frames_; }
  uint32_t frameOrigin() const { return frameOrigin_; }

  /// Where the plane is shown.
  const DiOverlayArea& area() const { return area_; }

  /// How far the plane reaches beyond a column or a row; 0 when it does not.
  int64_t rightRelativeTo(int64_t column) const {
    return std::max<int64_t>(area_.left + area_.size.columns - column, 0);
  }
  int64_t bottomRelativeTo(int64_t row) const {
    return std::max<int64_t>(area_.top + area_.size.rows - row, 0);
  }

  DiOverlayMode mode() const { return mode_; }
  /// Fractions of the output range.
  double foreground() const { return foreground_; }
  double threshold() const { return threshold_; }
  /// A P-value.
  uint16_t shutterValue() const { return shutterValue_; }

  void setVisible(bool visible) { visible_ = visible; }
  void place(int64_t left, int64_t top) { area_ = {left, top, area_.size}; }

  /// Both levels are clamped into 0..1. The plane becomes visible.
  void setDisplay(double foreground, double threshold, DiOverlayMode mode);

  /// False unless the plane is a bitmap shutter, which then becomes visible.
  bool setShutterValue(uint16_t pValue);

  // The plane's share of a geometric copy. `setSize` is that of the new set; `image` is the size of
  // the new image at the position where the old one began.

  /// Each pixel of the copy keeps the bit of the source pixel that it shows. False when the plane
  /// would be too large, and then the plane is left as it was.
  bool scaleGeometry(const DiScaledAxis& columns, const DiScaledAxis& rows, FrameSize setSize);
  void flipGeometry(bool horizontal, bool vertical, const DiOverlayArea& image);
  void rotateGeometry(int degree, const DiOverlayArea& image);

  /// A picture of `area` in an image frame: set bits as `foreground`, all else as `background`.
  /// With 1 bit it holds eight pixels a byte, lowest bit first; with up to 8 a byte and with up to
  /// 16 a word for each. No array for other depths, an empty area or an invalid plane.
  SampleBuffer render(uint32_t frame, const DiOverlayArea& area, int bits, uint16_t foreground,
                      uint16_t background) const;

  /// All frames in the form of OverlayData. Returns the number of bytes, which is even, or 0.
  uint32_t packBits(SampleBuffer& buffer, uint32_t& width, uint32_t& height,
                    uint32_t& frames) const;

 private:
  friend class DiOverlayReader;

  bool readAttributes(const DiSourceDocument& document, DiStoredBits& stored);
  bool readOrigin(const DiSourceDocument& document);
  void findData(const DiSourceDocument& document, uint16_t expectedBits, DiStoredBits& stored);
  void adoptData(const DiStoredBits& stored);
  SampleBuffer packFrames() const;

  uint16_t group_;
  PlainString label_;
  PlainString description_;
  uint32_t frames_ = 1;
  uint16_t frameOrigin_ = 0;
  DiOverlayArea area_;

  DiOverlayBitGrid grid_;
  /// Where the shown area begins within the grid.
  int64_t startLeft_ = 0;
  int64_t startTop_ = 0;
  bool embedded_ = false;
  bool valid_ = false;

  DiOverlayMode mode_ = DiOverlayMode::Graphic;
  DiOverlayMode defaultMode_ = DiOverlayMode::Graphic;
  double foreground_ = 1.0;
  double threshold_ = 1.0;
  uint16_t shutterValue_ = 0;
  bool visible_ = false;
};

/// A position times a scale factor: truncated toward zero, and kept within 32 bits.
int64_t scaleOverlayPosition(int64_t position, double factor);

}  // namespace zolpren
