#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "image/base/ref_counted.h"
#include "image/base/sample_buffer.h"
#include "image/overlay/bitplane.h"

namespace zolpren {

/// The planes of a set.
struct DiOverlayBitplaneList : DiRefCountedObject {
  static constexpr uint16_t kCapacity = 16;

  std::array<std::optional<DiOverlayBitplane>, kCapacity> slots;
};

/// The answer of `DiOverlaySet::locatePlane`.
enum class DiPlaneLocation : int32_t { None = 0, FreeSlot = 1, ByGroup = 2, ByIndex = 3 };

/// The overlay planes of one image: either those of its dataset or those that a caller has added.
///
/// Wherever a `plane` is named, a group number (0x6000 to 0x601E, even) selects that group and any
/// other number is an index. Only the planes of a dataset have indices, in the order of their
/// groups. Switches answer `kRefused` when there is no such plane, else `kDone` or `kNothingToDo`.
class DiOverlaySet : public DiRefCountedObject {
 public:
  static constexpr uint16_t kFirstGroup = 0x6000;
  static constexpr uint16_t kLastGroup = 0x601E;
  /// `insertPlane` found its group taken.
  static constexpr int kReplaced = 2;

  /// The valid planes of a dataset, all hidden; its pixel data has `bitsAllocated` bits. The
  /// dataset must outlive the set. Without a document, an empty set for added planes.
  explicit DiOverlaySet(const DiSourceDocument* document = nullptr, uint16_t bitsAllocated = 0);

  // Copies that follow a change of the image. They own their bits. A copy that is too large to be
  // made has no planes; see `lostVisiblePlanes`.

  /// For the image clipped to `region` at (`left`, `top`), then scaled to `image` by nearest
  /// neighbour: each pixel keeps the marks of the source pixel that the image shows there.
  DiOverlaySet(const DiOverlaySet& source, int32_t left, int32_t top, FrameSize region,
               FrameSize image);
  DiOverlaySet(const DiOverlaySet& source, bool horizontal, bool vertical, FrameSize image);
  /// `rotatedImage` is the size after the turn, which is clockwise.
  DiOverlaySet(const DiOverlaySet& source, int degree, FrameSize rotatedImage);

  static constexpr bool isValidGroup(uint32_t value) {
    return value >= kFirstGroup && value <= kLastGroup && value % 2 == 0;
  }

  /// Where the image begins in the planes' coordinates: not 0 only after clipping.
  int64_t left() const { return left_; }
  int64_t top() const { return top_; }

  /// The most columns, rows and frames that any plane has had.
  FrameSize size() const { return size_; }
  uint32_t frames() const { return frames_; }

  uint32_t count() const;
  bool hasEmbeddedData() const;
  /// Whether this is a copy that failed, of a set in which something was to be seen.
  bool lostVisiblePlanes() const { return lostVisiblePlanes_; }

  /// Calls `visit(plane)` for every plane, in the order of their groups.
  template <typename Visit>
  void forEachPlane(Visit visit) const {
    for (uint16_t slot = 0; planes_ && slot < DiOverlayBitplaneList::kCapacity; ++slot) {
      if (const auto& plane = planes_->slots[slot]) {
        visit(*plane);
      }
    }
  }

  /// Replaces `plane` by its slot, unless the answer is `None`. `addedPlanes` says by which rules.
  DiPlaneLocation locatePlane(uint32_t& plane, bool addedPlanes) const;
  bool hasPlane(uint32_t plane) const { return findPlane(plane) != nullptr; }

  /// These answer 0, null, `Default` or false when there is no such plane. An empty text is null.
  uint16_t planeGroup(uint32_t plane) const;
  const char* planeLabel(uint32_t plane) const;
  const char* planeDescription(uint32_t plane) const;
  DiOverlayMode planeMode(uint32_t plane) const;
  bool isPlaneVisible(uint32_t plane) const;

  int showPlane(uint32_t plane) { return setVisible(plane, true); }
  int showPlane(uint32_t plane, double foreground, double threshold, DiOverlayMode mode);
  int hidePlane(uint32_t plane) { return setVisible(plane, false); }
  /// The position counts from 0.
  int placePlane(uint32_t plane, int32_t left, int32_t top);
  /// Refused also for a plane that is no bitmap shutter.
  int setPlaneShutterValue(uint32_t plane, uint16_t pValue);

  /// `kNothingToDo` when the set is empty; refused by the copy of an empty set.
  int showAllPlanes();
  int showAllPlanes(double foreground, double threshold, DiOverlayMode mode);
  int hideAllPlanes();

  /// Adds a plane to a set for added planes: `kDone`, `kReplaced` or `kRefused`. The group's former
  /// plane goes even when the new one is not valid. `left` and `top` count from 1, and `data` must
  /// outlive the plane.
  int insertPlane(uint32_t group, int32_t left, int32_t top, uint16_t columns, uint16_t rows,
                  const DcmElement& data, const DcmElement* label, const DcmElement* description,
                  DiOverlayMode mode);
  /// Only added planes can be dropped.
  int dropPlane(uint32_t plane);

  /// The part of an image of size `image` that `plane` covers, in the image's coordinates.
  DiOverlayArea coveredArea(const DiOverlayBitplane& plane, FrameSize image) const;

  /// The part of a plane that lies within the image, as `DiOverlayBitplane::render` draws it.
  SampleBuffer renderPlane(uint32_t frame, uint32_t plane, uint32_t& left, uint32_t& top,
                           uint32_t& width, uint32_t& height, DiOverlayMode& mode, FrameSize image,
                           int bits, uint16_t foreground, uint16_t background) const;
  SampleBuffer renderWholePlane(uint32_t frame, uint32_t plane, uint32_t& width, uint32_t& height,
                                int bits, uint16_t foreground, uint16_t background) const;
  /// See `DiOverlayBitplane::packBits`.
  uint32_t packPlaneBits(SampleBuffer& buffer, uint32_t plane, uint32_t& width, uint32_t& height,
                         uint32_t& frames) const;

 private:
  DiOverlayBitplane* findPlane(uint32_t plane) const;
  bool adoptPlane(uint32_t slot, DiOverlayBitplane plane);
  void coverPlane(const DiOverlayBitplane& plane);
  int setVisible(uint32_t plane, bool visible);
  template <typename Change>
  int changeAllPlanes(Change change);

  template <typename Adjust>
  void buildCopyPlanes(const DiOverlaySet& source, std::optional<FrameSize> size, Adjust adjust);
  void giveUpCopy(const DiOverlaySet& source);

  int64_t left_ = 0;
  int64_t top_ = 0;
  FrameSize size_;
  uint32_t frames_ = 0;
  bool addedPlanes_ = false;
  bool lostVisiblePlanes_ = false;
  Ref<DiOverlayBitplaneList> planes_;
};

}  // namespace zolpren
