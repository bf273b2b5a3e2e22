/*
 * Reads, writes and edits graphic annotations, and addresses each text or graphic object by layer,
 * image, frame and a running index. Counting, finding, removing and moving share one template,
 * ShownObjects, which walks the annotations in list order and turns the running index into an
 * annotation and a position within it. Lookup accepts an annotation whose scope covers the frame,
 * whereas adding wants one with exactly the requested scope and appends it if there is none.
 * Removing or moving an object shifts later indexes, and the annotation it leaves stays, even when
 * empty, until dropEmptyAnnotations is called.
 */
#include "pstate/graphics/graphic_annotation.h"

#include <utility>

#include "pstate/common/attribute_checker.h"

namespace zolpren {
namespace {

/// An annotation's operations on one kind of object.
template <typename Object>
struct ObjectKind {
  // Pointers to members let ShownObjects be written once for both kinds. The index that at and
  // remove take is a position within one annotation, not the running index of the list.
  size_t (GraphicAnnotationItem::*count)() const;
  Object* (GraphicAnnotationItem::*at)(size_t);
  std::unique_ptr<Object> (GraphicAnnotationItem::*remove)(size_t);
};

constexpr ObjectKind<TextObjectItem> kTexts{&GraphicAnnotationItem::textObjectCount,
                                            &GraphicAnnotationItem::textObjectAt,
                                            &GraphicAnnotationItem::removeTextObject};
constexpr ObjectKind<GraphicObjectItem> kGraphics{&GraphicAnnotationItem::graphicObjectCount,
                                                  &GraphicAnnotationItem::graphicObjectAt,
                                                  &GraphicAnnotationItem::removeGraphicObject};

/// The objects of one kind that show on one layer of one frame.
template <typename Object>
class ShownObjects {
 public:
  // Keeps a reference to the kind and views of the strings, so an instance must not outlive its
  // arguments. The callers below build it as a temporary and use it in the same expression.
  ShownObjects(const ObjectKind<Object>& kind, std::string_view layer, std::string_view instanceUID,
               uint32_t frame)
      : kind_(kind), layer_(layer), instanceUID_(instanceUID), frame_(frame) {}

  size_t count(const GraphicAnnotationList& list) const {
    size_t total = 0;
    for (const GraphicAnnotationItem& annotation : list) {
      total += countIn(annotation);
    }
    return total;
  }

  // The index is a copy that locate rewrites, so the second use of it is already the position
  // within the holder.
  Object* at(GraphicAnnotationList& list, size_t index) const {
    GraphicAnnotationItem* holder = locate(list, index);
    return holder ? (holder->*kind_.at)(index) : nullptr;
  }

  // Passes ownership of the object to the caller. The annotation stays in the list even if this
  // was its last object.
  std::unique_ptr<Object> take(GraphicAnnotationList& list, size_t index) const {
    GraphicAnnotationItem* holder = locate(list, index);
    return holder ? (holder->*kind_.remove)(index) : nullptr;
  }

 private:
  // Gives 0 for an annotation on another layer or one that does not cover the frame, so locate and
  // count pass over it without a test of their own.
  size_t countIn(const GraphicAnnotationItem& annotation) const {
    const bool shown = isOnLayer(annotation, layer_) &&
                       annotation.appliesTo(instanceUID_, frame_, ImageApplicability::thisFrame);
    return shown ? (annotation.*kind_.count)() : 0;
  }

  /// Finds the annotation that holds the object, and makes `index` the position within it.
  GraphicAnnotationItem* locate(GraphicAnnotationList& list, size_t& index) const {
    // With annotations that show 2, 0 and 3 objects, index 3 becomes 1 after the first, stays 1
    // after the second, and is below 3 at the third, which is returned with position 1.
    for (GraphicAnnotationItem& annotation : list) {
      const size_t held = countIn(annotation);
      if (index < held) return &annotation;
      index -= held;
    }
    return nullptr;
  }

  const ObjectKind<Object>& kind_;
  std::string_view layer_;
  std::string_view instanceUID_;
  uint32_t frame_;
};

StatusCondition normalIf(bool done) { return done ? StatusNormal : DcmCondIllegalCall; }

}  // namespace

// The references and both object lists log on their own, so each must be given the log of the
// annotation.
void GraphicAnnotationItem::passLogOn() {
  passLogToReferences();
  textObjects_.attachLog(log());
  graphicObjects_.attachLog(log());
}

StatusCondition GraphicAnnotationItem::readFromItem(const DcmItem& item) {
  // Each step runs only while the earlier ones were good, so the first failure leaves the
  // remaining parts unread. The checks below still run and take that condition into account.
  StatusCondition content = readAttribute(item, graphicAnnotationLayer_);
  if (content.good()) content = textObjects_.readFromItem(item);
  if (content.good()) content = graphicObjects_.readFromItem(item);
  if (content.good()) content = readReferences(item);

  AttributeChecker check(log(), "presentation state contains a graphic annotation SQ item ");
  check.include(content);
  check.require(graphicAnnotationLayer_, "with graphicAnnotationLayer");
  check.expect(!isEmpty(), "without any graphic or text objects");
  return check.result();
}

// Stops at the first part that fails, and the parts inserted before it remain in the item.
StatusCondition GraphicAnnotationItem::writeToItem(DcmItem& item) const {
  RETURN_IF_BAD(insertCopy(item, graphicAnnotationLayer_));
  RETURN_IF_BAD(textObjects_.writeToItem(item));
  RETURN_IF_BAD(graphicObjects_.writeToItem(item));
  return writeReferences(item);
}

bool GraphicAnnotationItem::appliesTo(std::string_view instanceUID, uint32_t frame,
                                      ImageApplicability applicability) const {
  // An annotation without references covers all images, and so every scope that can be asked for.
  if (references().empty()) return true;
  if (applicability == ImageApplicability::thisFrame) return isApplicable(instanceUID, frame);
  const ReferencedImageItem* image = references().findImage(instanceUID);
  // With references present, only the scope of a whole image can still be covered, and only if its
  // reference names all frames. A reference to some frames of the image is not enough.
  return applicability == ImageApplicability::thisImage && image && image->referencesAllFrames();
}

// Emptiness depends on the objects alone, so the layer name and image references of an annotation
// do not keep it in the list.
void GraphicAnnotationList::dropEmptyAnnotations() {
  removeIf([](const GraphicAnnotationItem& annotation) { return annotation.isEmpty(); });
}

size_t GraphicAnnotationList::countTextObjects(std::string_view layer, std::string_view instanceUID,
                                               uint32_t frame) const {
  return ShownObjects(kTexts, layer, instanceUID, frame).count(*this);
}

size_t GraphicAnnotationList::countGraphicObjects(std::string_view layer,
                                                  std::string_view instanceUID,
                                                  uint32_t frame) const {
  return ShownObjects(kGraphics, layer, instanceUID, frame).count(*this);
}

TextObjectItem* GraphicAnnotationList::textObjectAt(std::string_view layer,
                                                    std::string_view instanceUID, uint32_t frame,
                                                    size_t index) {
  return ShownObjects(kTexts, layer, instanceUID, frame).at(*this, index);
}

GraphicObjectItem* GraphicAnnotationList::graphicObjectAt(std::string_view layer,
                                                          std::string_view instanceUID,
                                                          uint32_t frame, size_t index) {
  return ShownObjects(kGraphics, layer, instanceUID, frame).at(*this, index);
}

GraphicAnnotationItem& GraphicAnnotationList::annotationFor(std::string_view layer,
                                                            std::string_view classUID,
                                                            std::string_view instanceUID,
                                                            uint32_t frame,
                                                            ImageApplicability applicability) {
  // The scope must match exactly here, unlike in appliesTo. An object for frame 2 alone must not
  // join an annotation for the whole image, or it would show on the other frames too.
  GraphicAnnotationItem* found = findIf([&](const GraphicAnnotationItem& annotation) {
    return isOnLayer(annotation, layer) &&
           annotation.matchesApplicability(instanceUID, frame, applicability);
  });
  if (found) return *found;

  // The new annotation goes to the end of the list, so the running indexes of objects already
  // there do not change.
  GraphicAnnotationItem& annotation = append();
  annotation.assignLayer(layer);
  // Refused for all images, which need no reference, and for an image without its UIDs.
  annotation.addImageReference(classUID, instanceUID, frame, applicability).ignore();
  return annotation;
}

TextObjectItem* GraphicAnnotationList::addTextObject(std::string_view layer,
                                                     std::string_view classUID,
                                                     std::string_view instanceUID, uint32_t frame,
                                                     ImageApplicability applicability,
                                                     std::unique_ptr<TextObjectItem>&& object) {
  // Checked before the object is touched, so that a refused one still belongs to the caller.
  if (layer.empty()) return nullptr;
  if (!object) {
    object = std::make_unique<TextObjectItem>();
    object->attachLog(log());
  }
  // The plain pointer is taken first because the move below empties the caller's pointer. It stays
  // usable as the annotation then owns the object.
  TextObjectItem* added = object.get();
  annotationFor(layer, classUID, instanceUID, frame, applicability)
      .addTextObject(std::move(object));
  return added;
}

GraphicObjectItem* GraphicAnnotationList::addGraphicObject(
    std::string_view layer, std::string_view classUID, std::string_view instanceUID, uint32_t frame,
    ImageApplicability applicability, std::unique_ptr<GraphicObjectItem>&& object) {
  // The same contract as for text objects: an empty layer name is refused before ownership passes.
  if (layer.empty()) return nullptr;
  if (!object) object = std::make_unique<GraphicObjectItem>();
  GraphicObjectItem* added = object.get();
  annotationFor(layer, classUID, instanceUID, frame, applicability)
      .addGraphicObject(std::move(object));
  return added;
}

// The object taken out is destroyed at the end of the statement, so pointers to it from
// textObjectAt become invalid. Later text objects on that layer and frame move down by one index.
StatusCondition GraphicAnnotationList::removeTextObject(std::string_view layer,
                                                        std::string_view instanceUID,
                                                        uint32_t frame, size_t index) {
  return normalIf(ShownObjects(kTexts, layer, instanceUID, frame).take(*this, index) != nullptr);
}

StatusCondition GraphicAnnotationList::removeGraphicObject(std::string_view layer,
                                                           std::string_view instanceUID,
                                                           uint32_t frame, size_t index) {
  return normalIf(ShownObjects(kGraphics, layer, instanceUID, frame).take(*this, index) != nullptr);
}

// The old layer, instance, frame and index find the object. The same instance and frame, with the
// class and applicability, then describe its new scope, so one call can also widen or narrow where
// it shows.
StatusCondition GraphicAnnotationList::moveTextObject(
    std::string_view layer, std::string_view classUID, std::string_view instanceUID, uint32_t frame,
    size_t index, ImageApplicability applicability, std::string_view newLayer) {
  // Must come before the removal. Otherwise addTextObject would refuse the empty name when the
  // object is already out of its annotation, and it would be destroyed on return.
  if (newLayer.empty()) return DcmCondIllegalCall;
  auto object = ShownObjects(kTexts, layer, instanceUID, frame).take(*this, index);
  if (!object) return DcmCondIllegalCall;
  // Cannot refuse the object, as the new layer name is known not to be empty, so the result is not
  // needed.
  addTextObject(newLayer, classUID, instanceUID, frame, applicability, std::move(object));
  return StatusNormal;
}

StatusCondition GraphicAnnotationList::moveGraphicObject(
    std::string_view layer, std::string_view classUID, std::string_view instanceUID, uint32_t frame,
    size_t index, ImageApplicability applicability, std::string_view newLayer) {
  // As for text objects, the name is checked while the object is still in its annotation, so a
  // refused move changes nothing.
  if (newLayer.empty()) return DcmCondIllegalCall;
  auto object = ShownObjects(kGraphics, layer, instanceUID, frame).take(*this, index);
  if (!object) return DcmCondIllegalCall;
  addGraphicObject(newLayer, classUID, instanceUID, frame, applicability, std::move(object));
  return StatusNormal;
}

}  // namespace zolpren
