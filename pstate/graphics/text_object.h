/*
 * Models a text annotation, and the list that owns such texts. The item keeps its state in the
 * attribute elements themselves, with no flags or cached numbers beside them, so the accessors
 * interpret the elements anew at each call. The anchor point and the bounding box are independent
 * parts, each assigned and removed as a whole. Objects enter and leave the list as unique
 * pointers.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "pstate/common/sequence_list.h"
#include "pstate/graphics/annotation_units.h"

namespace zolpren {

// The numbers serve as positions in the table of terms in the source file, so both have to change
// together.
enum class TextJustification : int32_t { left = 0, right = 1, center = 2 };

/// A text with a box to draw it in, a point that it refers to, or both (PS3.3 C.10.5). Coordinates
/// are stored as 32-bit floats, and read as 0 when they are missing.
class TextObjectItem : public LoggingObject {
 public:
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  // The view does not own its characters: copy them before the text is changed or the item goes
  // away.
  std::string_view text() const { return unformattedTextValue_.text(); }

  /// An empty text is `DcmCondIllegalCall`.
  StatusCondition assignText(std::string_view newText);

  // Tells only that there is some value. A malformed point with one value counts as an anchor,
  // though both of its coordinates read as 0.
  bool hasAnchorPoint() const { return !anchorPoint_.isEmpty(); }
  float anchorPointX() const { return coordinate(anchorPoint_, 0); }
  float anchorPointY() const { return coordinate(anchorPoint_, 1); }
  AnnotationUnits anchorPointUnits() const {
    return annotationUnitsOf(anchorPointAnnotationUnits_);
  }
  bool isAnchorPointVisible() const { return saysYes(anchorPointVisibility_); }

  // Replaces the point, its units and its visibility together.
  StatusCondition assignAnchorPoint(double x, double y, AnnotationUnits units, bool visible);
  void removeAnchorPoint();

  // Judged by the top left corner alone, and `writeToItem` follows this answer for the whole box.
  bool hasBoundingBox() const { return !boundingBoxTLHC_.isEmpty(); }
  float boundingBoxTLHCx() const { return coordinate(boundingBoxTLHC_, 0); }
  float boundingBoxTLHCy() const { return coordinate(boundingBoxTLHC_, 1); }
  float boundingBoxBRHCx() const { return coordinate(boundingBoxBRHC_, 0); }
  float boundingBoxBRHCy() const { return coordinate(boundingBoxBRHC_, 1); }
  AnnotationUnits boundingBoxUnits() const {
    return annotationUnitsOf(boundingBoxAnnotationUnits_);
  }

  /// `left` also for a missing or unknown term.
  TextJustification justification() const;

  // The corners are stored as given: they are neither compared nor put in order.
  StatusCondition assignBoundingBox(double topLeftX, double topLeftY, double bottomRightX,
                                    double bottomRightY, AnnotationUnits units,
                                    TextJustification newJustification);

  /// Keeps the justification.
  void removeBoundingBox();

 private:
  // Axis 0 is x and axis 1 is y, the order in which the setters store them.
  static float coordinate(const DcmElement& point, uint32_t axis);

  DcmCodeStringElement boundingBoxAnnotationUnits_{tag::BoundingBoxAnnotationUnits};
  DcmCodeStringElement anchorPointAnnotationUnits_{tag::AnchorPointAnnotationUnits};
  DcmShortTextElement unformattedTextValue_{tag::UnformattedTextValue};
  DcmFloat32Element boundingBoxTLHC_{tag::BoundingBoxTopLeftHandCorner};
  DcmFloat32Element boundingBoxBRHC_{tag::BoundingBoxBottomRightHandCorner};
  // Outlives the box, so that a later box can take it over.
  DcmCodeStringElement boundingBoxTextHorizontalJustification_{
      tag::BoundingBoxTextHorizontalJustification};
  DcmFloat32Element anchorPoint_{tag::AnchorPoint};
  DcmCodeStringElement anchorPointVisibility_{tag::AnchorPointVisibility};
};

class TextObjectList : public SequenceList<TextObjectItem> {
 public:
  TextObjectList() : SequenceList(tag::TextObjectSequence, WhenEmpty::writeNothing) {}

  // The list keeps ownership of what this returns, whereas `removeTextObject` passes it to the
  // caller.
  TextObjectItem* textObjectAt(size_t index) { return itemAt(index); }

  /// Null is ignored.
  void addTextObject(std::unique_ptr<TextObjectItem> object) {
    if (object) append(std::move(object));
  }

  /// Null past the end.
  std::unique_ptr<TextObjectItem> removeTextObject(size_t index) { return take(index); }
};

}  // namespace zolpren
