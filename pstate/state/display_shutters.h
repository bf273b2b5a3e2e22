#pragma once

#include <cstdint>

#include "pstate/common/attribute_table.h"
#include "pstate/common/log_settings.h"

namespace zolpren {

enum class ShutterKind : int32_t { rectangular = 0, circular = 1, polygonal = 2, bitmap = 3 };

/// The Display Shutter and Bitmap Display Shutter modules (PS3.3 C.7.6.11, C.7.6.15).
///
/// The flags say which shutters are in use; the attributes of the others are kept but not written.
/// The geometric shutters may be combined with each other, but not with the bitmap shutter.
struct DisplayShutters {
  /// False for an unknown kind.
  bool uses(ShutterKind kind) const;
  void setUse(ShutterKind kind, bool use);
  bool usesGeometry() const {
    return useShutterRectangular || useShutterCircular || useShutterPolygonal;
  }

  /// The overlay group of the bitmap shutter; 0 when that is not in use.
  uint16_t bitmapGroup() const { return useShutterBitmap ? u16OrZero(shutterOverlayGroup) : 0; }

  /// Copies the attributes, and leaves the flags to one of the next two.
  StatusCondition readFromItem(const DcmItem& item);

  /// Uses the shutters that ShutterShape names, and reports all that is wrong with them.
  StatusCondition useAllShapes(const LogSettings& log);

  /// Uses those geometric shutters of ShutterShape that are complete, and ignores the rest.
  void useCompleteGeometry();

  /// Gives every attribute that is empty a value, whether or not its shutter is in use.
  StatusCondition fillDefaults();

  /// Rewrites ShutterShape from the flags. Geometry wins over a bitmap shutter.
  StatusCondition writeToItem(DcmItem& item);

  bool useShutterRectangular = false;
  bool useShutterCircular = false;
  bool useShutterPolygonal = false;
  bool useShutterBitmap = false;

  DcmCodeStringElement shutterShape{tag::ShutterShape};
  DcmIntegerStringElement shutterLeftVerticalEdge{tag::ShutterLeftVerticalEdge};
  DcmIntegerStringElement shutterRightVerticalEdge{tag::ShutterRightVerticalEdge};
  DcmIntegerStringElement shutterUpperHorizontalEdge{tag::ShutterUpperHorizontalEdge};
  DcmIntegerStringElement shutterLowerHorizontalEdge{tag::ShutterLowerHorizontalEdge};

  /// The centre and each vertex have their row first.
  DcmIntegerStringElement centerOfCircularShutter{tag::CenterOfCircularShutter};
  DcmIntegerStringElement radiusOfCircularShutter{tag::RadiusOfCircularShutter};
  DcmIntegerStringElement verticesOfThePolygonalShutter{tag::VerticesOfThePolygonalShutter};

  DcmUShortElement shutterPresentationValue{tag::ShutterPresentationValue};
  DcmUShortElement shutterOverlayGroup{tag::ShutterOverlayGroup};
};

}  // namespace zolpren
