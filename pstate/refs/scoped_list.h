#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "pstate/refs/referenced_series.h"

namespace zolpren {

/// The base of an item that applies to some images and frames or, without references, to all. The
/// operations are those of `ReferencedImageList`.
class ScopedItem : public LoggingObject {
 public:
  const ReferencedImageList& references() const { return referencedImageList_; }
  void clearReferences() { referencedImageList_.clear(); }

  bool isApplicable(std::string_view instanceUID, uint32_t frame) const {
    return references().isApplicable(instanceUID, frame);
  }
  bool matchesApplicability(std::string_view instanceUID, uint32_t frame,
                            ImageApplicability applicability) const {
    return references().matchesApplicability(instanceUID, frame, applicability);
  }
  StatusCondition addImageReference(std::string_view classUID, std::string_view instanceUID,
                                    uint32_t frame, ImageApplicability applicability) {
    return referencedImageList_.addImageReference(classUID, instanceUID, frame, applicability);
  }
  void removeImageReference(const ReferencedSeriesList& allSeries, std::string_view instanceUID,
                            uint32_t frame, uint32_t numberOfFrames,
                            ImageApplicability applicability) {
    referencedImageList_.removeImageReference(allSeries, instanceUID, frame, numberOfFrames,
                                              applicability);
  }

 protected:
  StatusCondition readReferences(const DcmItem& item) {
    return referencedImageList_.readFromItem(item);
  }

  /// An item that applies to all images has no ReferencedImageSequence.
  StatusCondition writeReferences(DcmItem& item) const {
    if (references().empty()) return StatusNormal;
    return references().writeToItem(item);
  }

  void passLogToReferences() { referencedImageList_.attachLog(log()); }

 private:
  ReferencedImageList referencedImageList_;
};

/// A sequence of `ScopedItem`s, of which the first that applies to a frame is the one in force.
template <typename Item>
class ScopedList : public SequenceList<Item> {
 public:
  /// Null when no item applies.
  Item* findForImage(std::string_view instanceUID, uint32_t frame) {
    return this->findIf(appliesTo(instanceUID, frame));
  }
  const Item* findForImage(std::string_view instanceUID, uint32_t frame) const {
    return this->findIf(appliesTo(instanceUID, frame));
  }

  /// Whether an item names the image, with all of its frames or with some.
  bool namesImage(std::string_view instanceUID) const {
    return this->findIf([&](const Item& item) { return item.references().findImage(instanceUID); });
  }

  /// The item to change for exactly that scope. If the one in force covers more, or less, it is
  /// copied for the scope and all others cease to apply there. If none is in force, an empty one is
  /// appended.
  Item& itemForImage(const ReferencedSeriesList& allSeries, std::string_view classUID,
                     std::string_view instanceUID, uint32_t frame, uint32_t numberOfFrames,
                     ImageApplicability applicability) {
    Item* inForce = findForImage(instanceUID, frame);
    if (inForce && inForce->matchesApplicability(instanceUID, frame, applicability)) {
      return *inForce;
    }

    auto item = inForce ? std::make_unique<Item>(*inForce) : std::make_unique<Item>();
    if (inForce) removeImageReference(allSeries, instanceUID, frame, numberOfFrames, applicability);
    item->attachLog(this->log());
    item->clearReferences();
    // Refused for all images, which need no reference, and for an image without its UIDs.
    item->addImageReference(classUID, instanceUID, frame, applicability).ignore();
    return this->append(std::move(item));
  }

  /// Makes every item cease to apply to that scope, and deletes those that then apply to nothing.
  void removeImageReference(const ReferencedSeriesList& allSeries, std::string_view instanceUID,
                            uint32_t frame, uint32_t numberOfFrames,
                            ImageApplicability applicability) {
    using enum ImageApplicability;
    if (applicability == allImages) this->clear();
    if (applicability != thisFrame && applicability != thisImage) return;

    for (Item& item : *this) {
      item.removeImageReference(allSeries, instanceUID, frame, numberOfFrames, applicability);
    }
    this->removeIf([](const Item& item) { return item.references().empty(); });
  }

 protected:
  using SequenceList<Item>::SequenceList;

 private:
  static auto appliesTo(std::string_view instanceUID, uint32_t frame) {
    return [=](const Item& item) { return item.isApplicable(instanceUID, frame); };
  }
};

}  // namespace zolpren
