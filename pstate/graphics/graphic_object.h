#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "pstate/common/sequence_list.h"
#include "pstate/graphics/annotation_units.h"

namespace zolpren {

enum class GraphicObjectType : int32_t {
  point = 0,
  polyline = 1,
  interpolated = 2,
  circle = 3,
  ellipse = 4,
};

/// A figure given by two-dimensional points (PS3.3 C.10.5). The stated number of points is compared
/// neither with the data nor with the type.
class GraphicObjectItem : public LoggingObject {
 public:
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  AnnotationUnits graphicUnits() const { return annotationUnitsOf(graphicAnnotationUnits_); }
  size_t numberOfPoints() const { return u16OrZero(numberOfGraphicPoints_); }
  bool isFilled() const { return saysYes(graphicFilled_); }

  /// `polyline` also for a missing or unknown term.
  GraphicObjectType graphicObjectType() const;

  /// Past the end of the data: `DcmCondIllegalCall`, and zeros.
  StatusCondition pointAt(size_t index, float& x, float& y) const;

  /// `coordinates` has the column and the row of each point. No points, more than 65535, or too few
  /// coordinates are `DcmCondIllegalCall` and change nothing.
  StatusCondition assignData(size_t pointCount, std::span<const float> coordinates,
                             AnnotationUnits units);

  StatusCondition assignGraphicObjectType(GraphicObjectType type);
  StatusCondition assignFilled(bool filled);

 private:
  static AttributeTable<GraphicObjectItem> attributes();

  DcmCodeStringElement graphicAnnotationUnits_{tag::GraphicAnnotationUnits};
  DcmUShortElement numberOfGraphicPoints_{tag::NumberOfGraphicPoints};
  DcmFloat32Element graphicData_{tag::GraphicData};
  DcmCodeStringElement graphicType_{tag::GraphicType};
  DcmCodeStringElement graphicFilled_{tag::GraphicFilled};
};

class GraphicObjectList : public SequenceList<GraphicObjectItem> {
 public:
  GraphicObjectList() : SequenceList(tag::GraphicObjectSequence, WhenEmpty::writeNothing) {}

  GraphicObjectItem* graphicObjectAt(size_t index) { return itemAt(index); }

  /// Null is ignored.
  void addGraphicObject(std::unique_ptr<GraphicObjectItem> object) {
    if (object) append(std::move(object));
  }

  /// Null past the end.
  std::unique_ptr<GraphicObjectItem> removeGraphicObject(size_t index) { return take(index); }
};

}  // namespace zolpren
