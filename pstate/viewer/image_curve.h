#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/tree/item.h"
#include "pstate/common/owned_list.h"

namespace zolpren {

/// By TypeOfData: the outline of a region, or a line through the points.
enum class CurveType : int32_t { roi = 0, polyline = 1 };

/// A two-dimensional curve that an image carries in one of the groups 50xx.
class ImageCurve : public LoggingObject {
 public:
  /// The offset counts from group 5000. Any other kind of curve, and one that is incomplete, is
  /// `DcmCondIllegalCall`.
  StatusCondition readFromImage(const DcmItem& image, uint8_t groupOffset);

  uint16_t groupNumber() const;
  CurveType type() const { return curveType_; }

  size_t numberOfPoints() const { return curvePoints_.size() / 2; }

  /// Past the end: `DcmCondIllegalCall`, and zeros.
  StatusCondition getPoint(size_t index, double& x, double& y) const;

  std::string_view description() const { return curveDescription_; }
  std::string_view label() const { return curveLabel_; }
  std::string_view axisUnitsX() const { return axisUnitsX_; }
  std::string_view axisUnitsY() const { return axisUnitsY_; }

 private:
  uint8_t curveGroupOffset_ = 0;
  CurveType curveType_ = CurveType::polyline;
  /// The x and then the y of each point.
  std::vector<double> curvePoints_;
  PlainString curveDescription_;
  PlainString curveLabel_;
  PlainString axisUnitsX_;
  PlainString axisUnitsY_;
};

class ImageCurveList : public OwnedList<ImageCurve> {
 public:
  /// Appends the curves that can be read, in the order of their groups.
  StatusCondition readFromImage(const DcmItem& image);

  /// Null when no curve lies in that group.
  const ImageCurve* findCurveGroup(uint16_t group) const;
  bool haveCurveGroup(uint16_t group) const { return findCurveGroup(group) != nullptr; }
};

}  // namespace zolpren
