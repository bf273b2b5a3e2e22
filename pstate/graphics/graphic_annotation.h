#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "pstate/graphics/graphic_object.h"
#include "pstate/graphics/layered_list.h"
#include "pstate/graphics/text_object.h"
#include "pstate/refs/scoped_list.h"

namespace zolpren {

/// The text and graphic objects that are drawn on one layer of some images (PS3.3 C.10.5).
class GraphicAnnotationItem : public ScopedItem {
 public:
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  std::string_view layer() const { return graphicAnnotationLayer_.text(); }
  void assignLayer(std::string_view name) { graphicAnnotationLayer_.setValueText(name).ignore(); }

  bool isEmpty() const { return textObjects_.empty() && graphicObjects_.empty(); }

  size_t textObjectCount() const { return textObjects_.size(); }
  TextObjectItem* textObjectAt(size_t index) { return textObjects_.textObjectAt(index); }
  void addTextObject(std::unique_ptr<TextObjectItem> object) {
    textObjects_.addTextObject(std::move(object));
  }
  std::unique_ptr<TextObjectItem> removeTextObject(size_t index) {
    return textObjects_.removeTextObject(index);
  }

  size_t graphicObjectCount() const { return graphicObjects_.size(); }
  GraphicObjectItem* graphicObjectAt(size_t index) {
    return graphicObjects_.graphicObjectAt(index);
  }
  void addGraphicObject(std::unique_ptr<GraphicObjectItem> object) {
    graphicObjects_.addGraphicObject(std::move(object));
  }
  std::unique_ptr<GraphicObjectItem> removeGraphicObject(size_t index) {
    return graphicObjects_.removeGraphicObject(index);
  }

  /// Whether the annotation covers at least that scope.
  bool appliesTo(std::string_view instanceUID, uint32_t frame,
                 ImageApplicability applicability) const;

 private:
  void passLogOn() override;

  DcmCodeStringElement graphicAnnotationLayer_{tag::GraphicLayer};
  TextObjectList textObjects_;
  GraphicObjectList graphicObjects_;
};

/// The annotations of a presentation state. Users address the objects, not the annotations: an
/// index runs through all text objects, or all graphic objects, that show on one layer of one
/// frame.
///
/// An object stays where it is until it is removed. An index past the end and an empty layer name
/// give null or `DcmCondIllegalCall`.
class GraphicAnnotationList : public LayeredList<SequenceList<GraphicAnnotationItem>> {
 public:
  GraphicAnnotationList() : LayeredList(tag::GraphicAnnotationSequence, WhenEmpty::writeNothing) {}

  /// Removing or moving objects leaves such annotations behind, and they must not be written.
  void dropEmptyAnnotations();

  size_t countTextObjects(std::string_view layer, std::string_view instanceUID,
                          uint32_t frame) const;
  size_t countGraphicObjects(std::string_view layer, std::string_view instanceUID,
                             uint32_t frame) const;

  TextObjectItem* textObjectAt(std::string_view layer, std::string_view instanceUID, uint32_t frame,
                               size_t index);
  GraphicObjectItem* graphicObjectAt(std::string_view layer, std::string_view instanceUID,
                                     uint32_t frame, size_t index);

  /// These add `object`, or a new one for null, to an annotation of exactly that scope, and return
  /// it. A refused object stays with the caller.
  TextObjectItem* addTextObject(std::string_view layer, std::string_view classUID,
                                std::string_view instanceUID, uint32_t frame,
                                ImageApplicability applicability,
                                std::unique_ptr<TextObjectItem>&& object = nullptr);
  GraphicObjectItem* addGraphicObject(std::string_view layer, std::string_view classUID,
                                      std::string_view instanceUID, uint32_t frame,
                                      ImageApplicability applicability,
                                      std::unique_ptr<GraphicObjectItem>&& object = nullptr);

  StatusCondition removeTextObject(std::string_view layer, std::string_view instanceUID,
                                   uint32_t frame, size_t index);
  StatusCondition removeGraphicObject(std::string_view layer, std::string_view instanceUID,
                                      uint32_t frame, size_t index);

  /// These give the object a new layer and a new scope.
  StatusCondition moveTextObject(std::string_view layer, std::string_view classUID,
                                 std::string_view instanceUID, uint32_t frame, size_t index,
                                 ImageApplicability applicability, std::string_view newLayer);
  StatusCondition moveGraphicObject(std::string_view layer, std::string_view classUID,
                                    std::string_view instanceUID, uint32_t frame, size_t index,
                                    ImageApplicability applicability, std::string_view newLayer);

 private:
  /// The annotation on `layer` for exactly that scope; a new one if need be.
  GraphicAnnotationItem& annotationFor(std::string_view layer, std::string_view classUID,
                                       std::string_view instanceUID, uint32_t frame,
                                       ImageApplicability applicability);
};

}  // namespace zolpren
