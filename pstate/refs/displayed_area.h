#pragma once

#include <cstdint>
#include <string_view>

#include "pstate/refs/scoped_list.h"

namespace zolpren {

enum class PresentationSizeMode : int32_t { scaleToFit = 0, trueSize = 1, magnify = 2 };

/// Clockwise quarter turns.
enum class RotationCode : int32_t { none = 0, by90 = 1, by180 = 2, by270 = 3 };

/// The rectangle of an image that is shown, and how it is sized (PS3.3 C.10.4).
///
/// Corners are image pixels counted from 1, and may lie outside the image. They name the pixels
/// that are top left and bottom right after rotation and flip. An item has either a pixel spacing
/// or an aspect ratio: each setter removes the other.
class DisplayedAreaSelection : public ScopedItem {
 public:
  StatusCondition readFromItem(const DcmItem& item);

  /// An item with neither spacing nor aspect ratio first gets square pixels.
  StatusCondition writeToItem(DcmItem& item);

  /// 0 for what cannot be read.
  void getDisplayedArea(int32_t& topLeftX, int32_t& topLeftY, int32_t& bottomRightX,
                        int32_t& bottomRightY) const;

  /// `scaleToFit` also when the mode is missing or unknown.
  PresentationSizeMode getPresentationSizeMode() const;

  /// These two answer `DcmCondIllegalCall` when there is no such value. Spacings are in mm.
  StatusCondition getPresentationPixelSpacing(double& x, double& y) const;
  StatusCondition getPresentationPixelMagnificationRatio(double& ratio) const;
  bool hasPresentationPixelSpacing() const { return hasValues(presentationPixelSpacing_, 2); }

  /// A pixel's width over its height, from the spacing, else from the aspect ratio, else 1.
  double getPresentationPixelAspectRatio() const;

  /// A text has the vertical value first. Negative values are made positive. An empty text, or a
  /// ratio that no text can hold, changes nothing; any other failure, such as a value of 0, leaves
  /// the item with neither spacing nor aspect ratio.
  StatusCondition setPresentationPixelSpacing(double x, double y);
  StatusCondition setPresentationPixelSpacingText(std::string_view spacing);
  StatusCondition setPresentationPixelAspectRatio(double ratio);
  StatusCondition setPresentationPixelAspectRatioText(std::string_view ratio);

  /// `trueSize` without a pixel spacing and `magnify` by 0 are `DcmCondIllegalCall`.
  StatusCondition setDisplayedArea(PresentationSizeMode mode, int32_t topLeftX, int32_t topLeftY,
                                   int32_t bottomRightX, int32_t bottomRightY,
                                   double magnification = 1.0);

  void swapColumns();
  void swapRows();

  /// Exchanges the corners' coordinates as the transformation does. Doing so twice undoes it.
  void applyTransform(RotationCode rotation, bool flipped);
  void changeTransform(RotationCode oldRotation, bool oldFlipped, RotationCode newRotation,
                       bool newFlipped);

 private:
  static AttributeTable<DisplayedAreaSelection> attributes();
  StatusCondition setSizeMode(PresentationSizeMode mode, double magnification);
  void swapCorners(uint32_t axis);

  DcmSLongElement displayedAreaTopLeftHandCorner_{tag::DisplayedAreaTopLeftHandCorner};
  DcmSLongElement displayedAreaBottomRightHandCorner_{tag::DisplayedAreaBottomRightHandCorner};
  DcmCodeStringElement presentationSizeMode_{tag::PresentationSizeMode};
  DcmDecimalStringElement presentationPixelSpacing_{tag::PresentationPixelSpacing};
  DcmIntegerStringElement presentationPixelAspectRatio_{tag::PresentationPixelAspectRatio};
  DcmFloat32Element presentationPixelMagnificationRatio_{tag::PresentationPixelMagnificationRatio};
};

class DisplayedAreaSelectionList : public ScopedList<DisplayedAreaSelection> {
 public:
  DisplayedAreaSelectionList()
      : ScopedList(tag::DisplayedAreaSelectionSequence, WhenEmpty::writeEmptySequence) {}

  void changeTransform(RotationCode oldRotation, bool oldFlipped, RotationCode newRotation,
                       bool newFlipped);
};

}  // namespace zolpren
