/*
 * Keeps the overlay planes of an image in a table of 16 slots and answers queries and switches
 * about them. A plane is named by group or index; findPlane turns that name into a slot and hands
 * out the plane, or null, to the calls that read or change one plane. The planes of a dataset fill
 * the slots from 0 without gaps, so that a slot is also an index, while an added plane has the
 * slot that its group fixes. The largest size and frame count grow as planes are adopted and do
 * not shrink when one is dropped.
 */
#include "image/overlay/overlay_set.h"

#include <algorithm>
#include <utility>

#include "image/base/vocabulary.h"

namespace zolpren {
namespace {

const char* textOrNull(const PlainString& text) { return text.empty() ? nullptr : text.c_str(); }

/// How much lies between two edges, of which the second is cut at `limit`.
uint16_t lengthBetween(int64_t start, int64_t end, uint16_t limit) {
  // Callers pass a start of at least 0, so the result fits 16 bits. With a limit of 100, edges 90
  // and 120 give 10, while 120 and 150 give -20 and so 0.
  return static_cast<uint16_t>(std::max<int64_t>(std::min<int64_t>(end, limit) - start, 0));
}

}  // namespace

DiOverlaySet::DiOverlaySet(const DiSourceDocument* document, uint16_t bitsAllocated)
    : addedPlanes_(document == nullptr), planes_(makeRef<DiOverlayBitplaneList>()) {
  if (document == nullptr) return;
  for (uint16_t group = kFirstGroup; group <= kLastGroup; group += 2) {
    // An invalid plane takes no slot, so the count is the next free one.
    adoptPlane(count(), DiOverlayBitplane(*document, group, bitsAllocated));
  }
}

bool DiOverlaySet::adoptPlane(uint32_t slot, DiOverlayBitplane plane) {
  if (!plane.isValid()) {
    planes_->slots[slot].reset();
    return false;
  }
  // The plane's size and frames are read before it is moved from.
  coverPlane(plane);
  frames_ = std::max(frames_, plane.frames());
  planes_->slots[slot] = std::move(plane);
  return true;
}

void DiOverlaySet::coverPlane(const DiOverlayBitplane& plane) {
  size_.columns = std::max(size_.columns, plane.area().size.columns);
  size_.rows = std::max(size_.rows, plane.area().size.rows);
}

uint32_t DiOverlaySet::count() const {
  uint32_t planes = 0;
  forEachPlane([&](const DiOverlayBitplane&) { ++planes; });
  return planes;
}

bool DiOverlaySet::hasEmbeddedData() const {
  bool embedded = false;
  forEachPlane([&](const DiOverlayBitplane& plane) { embedded |= plane.isEmbedded(); });
  return embedded;
}

DiPlaneLocation DiOverlaySet::locatePlane(uint32_t& plane, bool addedPlanes) const {
  if (!planes_) return DiPlaneLocation::None;
  const auto& slots = planes_->slots;
  // Indices hold only for a dataset's planes, whose slots have no gaps, so an index below the
  // count is a filled slot.
  if (!isValidGroup(plane)) {
    const bool found = !addedPlanes && plane < count() && slots[plane];
    return found ? DiPlaneLocation::ByIndex : DiPlaneLocation::None;
  }
  if (addedPlanes) {
    // The group fixes the slot, filled or not: 0x6004 gives 2 and 0x601E gives 15.
    plane = (plane - kFirstGroup) / 2;
    return slots[plane] ? DiPlaneLocation::ByGroup : DiPlaneLocation::FreeSlot;
  }
  // The slots have closed up over missing groups, so the group has to be searched for.
  for (uint32_t slot = 0; slot < slots.size(); ++slot) {
    if (slots[slot] && slots[slot]->group() == plane) {
      plane = slot;
      return DiPlaneLocation::ByGroup;
    }
  }
  return DiPlaneLocation::None;
}

DiOverlayBitplane* DiOverlaySet::findPlane(uint32_t plane) const {
  const DiPlaneLocation location = locatePlane(plane, addedPlanes_);
  // A free slot counts as not found, because it holds no plane to point to. The argument is a
  // copy, which locatePlane may overwrite with the slot.
  const bool found = location == DiPlaneLocation::ByGroup || location == DiPlaneLocation::ByIndex;
  return found ? &*planes_->slots[plane] : nullptr;
}

uint16_t DiOverlaySet::planeGroup(uint32_t plane) const {
  const DiOverlayBitplane* found = findPlane(plane);
  return found != nullptr ? found->group() : 0;
}

const char* DiOverlaySet::planeLabel(uint32_t plane) const {
  const DiOverlayBitplane* found = findPlane(plane);
  return found != nullptr ? textOrNull(found->label()) : nullptr;
}

const char* DiOverlaySet::planeDescription(uint32_t plane) const {
  const DiOverlayBitplane* found = findPlane(plane);
  return found != nullptr ? textOrNull(found->description()) : nullptr;
}

DiOverlayMode DiOverlaySet::planeMode(uint32_t plane) const {
  const DiOverlayBitplane* found = findPlane(plane);
  return found != nullptr ? found->mode() : DiOverlayMode::Default;
}

bool DiOverlaySet::isPlaneVisible(uint32_t plane) const {
  const DiOverlayBitplane* found = findPlane(plane);
  return found != nullptr && found->isVisible();
}

int DiOverlaySet::setVisible(uint32_t plane, bool visible) {
  DiOverlayBitplane* found = findPlane(plane);
  if (found == nullptr) return kRefused;
  if (found->isVisible() == visible) return kNothingToDo;
  found->setVisible(visible);
  return kDone;
}

int DiOverlaySet::showPlane(uint32_t plane, double foreground, double threshold,
                            DiOverlayMode mode) {
  DiOverlayBitplane* found = findPlane(plane);
  if (found == nullptr) return kRefused;
  found->setDisplay(foreground, threshold, mode);
  return kDone;
}

int DiOverlaySet::placePlane(uint32_t plane, int32_t left, int32_t top) {
  DiOverlayBitplane* found = findPlane(plane);
  if (found == nullptr) return kRefused;
  if (found->area().left == left && found->area().top == top) return kNothingToDo;
  found->place(left, top);
  return kDone;
}

int DiOverlaySet::setPlaneShutterValue(uint32_t plane, uint16_t pValue) {
  DiOverlayBitplane* found = findPlane(plane);
  return found != nullptr && found->setShutterValue(pValue) ? kDone : kRefused;
}

// Walks the slots itself, because forEachPlane hands out planes that cannot be changed. The answer
// tells whether there were planes, not whether any of them differed before.
template <typename Change>
int DiOverlaySet::changeAllPlanes(Change change) {
  if (!planes_) return kRefused;
  for (auto& plane : planes_->slots) {
    if (plane) {
      change(*plane);
    }
  }
  return count() > 0 ? kDone : kNothingToDo;
}

int DiOverlaySet::showAllPlanes() {
  return changeAllPlanes([](DiOverlayBitplane& plane) { plane.setVisible(true); });
}

int DiOverlaySet::showAllPlanes(double foreground, double threshold, DiOverlayMode mode) {
  return changeAllPlanes(
      [=](DiOverlayBitplane& plane) { plane.setDisplay(foreground, threshold, mode); });
}

int DiOverlaySet::hideAllPlanes() {
  return changeAllPlanes([](DiOverlayBitplane& plane) { plane.setVisible(false); });
}

int DiOverlaySet::insertPlane(uint32_t group, int32_t left, int32_t top, uint16_t columns,
                              uint16_t rows, const DcmElement& data, const DcmElement* label,
                              const DcmElement* description, DiOverlayMode mode) {
  uint32_t slot = group;
  // locatePlane overwrites the slot, so the group is kept apart for the plane. Its answer is taken
  // before adoption, after which a free slot could not be told from a taken one.
  const DiPlaneLocation location = addedPlanes_ ? locatePlane(slot, true) : DiPlaneLocation::None;
  if (location == DiPlaneLocation::None) return kRefused;
  DiOverlayBitplane plane(static_cast<uint16_t>(group), left, top, {columns, rows}, data, label,
                          description, mode);
  if (!adoptPlane(slot, std::move(plane))) return kRefused;
  return location == DiPlaneLocation::FreeSlot ? kDone : kReplaced;
}

int DiOverlaySet::dropPlane(uint32_t plane) {
  if (!addedPlanes_ || locatePlane(plane, true) != DiPlaneLocation::ByGroup) return kRefused;
  planes_->slots[plane].reset();
  return kDone;
}

// Moves the plane into the image's coordinates and cuts it at the image's edges. With the image
// beginning at 50, a plane at 40 of 30 columns starts at 0 and keeps 20 of them; ten lie to the
// left.
DiOverlayArea DiOverlaySet::coveredArea(const DiOverlayBitplane& plane, FrameSize image) const {
  const int64_t left = std::max<int64_t>(plane.area().left - left_, 0);
  const int64_t top = std::max<int64_t>(plane.area().top - top_, 0);
  return {left,
          top,
          {lengthBetween(left, plane.rightRelativeTo(left_), image.columns),
           lengthBetween(top, plane.bottomRelativeTo(top_), image.rows)}};
}

SampleBuffer DiOverlaySet::renderPlane(uint32_t frame, uint32_t plane, uint32_t& left,
                                       uint32_t& top, uint32_t& width, uint32_t& height,
                                       DiOverlayMode& mode, FrameSize image, int bits,
                                       uint16_t foreground, uint16_t background) const {
  const DiOverlayBitplane* found = findPlane(plane);
  // The output arguments are left as they were when there is no plane.
  if (found == nullptr) return {};
  const DiOverlayArea area = coveredArea(*found, image);
  left = static_cast<uint32_t>(area.left);
  top = static_cast<uint32_t>(area.top);
  width = area.size.columns;
  height = area.size.rows;
  mode = found->mode();
  // The picture is asked for in the planes' coordinates, so the image's beginning is added back:
  // with an image that begins at 50, column 0 becomes 50.
  return found->render(frame, {area.left + left_, area.top + top_, area.size}, bits, foreground,
                       background);
}

SampleBuffer DiOverlaySet::renderWholePlane(uint32_t frame, uint32_t plane, uint32_t& width,
                                            uint32_t& height, int bits, uint16_t foreground,
                                            uint16_t background) const {
  const DiOverlayBitplane* found = findPlane(plane);
  if (found == nullptr) return {};
  width = found->area().size.columns;
  height = found->area().size.rows;
  // The plane's own area is used, so parts outside the image are drawn too.
  return found->render(frame, found->area(), bits, foreground, background);
}

uint32_t DiOverlaySet::packPlaneBits(SampleBuffer& buffer, uint32_t plane, uint32_t& width,
                                     uint32_t& height, uint32_t& frames) const {
  const DiOverlayBitplane* found = findPlane(plane);
  return found != nullptr ? found->packBits(buffer, width, height, frames) : 0;
}

}  // namespace zolpren
