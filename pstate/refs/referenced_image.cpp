/*
 * Keeps lists of referenced images, each with optional frame numbers, and answers whether a
 * presentation state item applies to an image or frame. Two absences carry meaning: an empty list
 * applies to every image, and an item without frame numbers to every frame. Removing something
 * from such an implicit whole therefore first writes the whole out, from the referenced series or
 * the frame count, and then takes the part away. The frame numbers are stored as text and parsed
 * on demand into a cache, which must be dropped whenever the text changes.
 */
#include "pstate/refs/referenced_image.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "pstate/common/attribute_checker.h"
#include "pstate/refs/referenced_series.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

// Frames count from 1, so 3 gives 1, 2, 3, and 0 gives an empty list.
std::vector<int32_t> framesUpTo(uint32_t count) {
  std::vector<int32_t> frames(count);
  std::iota(frames.begin(), frames.end(), 1);
  return frames;
}

// The frames 1, 3 and 4 become "1\3\4". An empty list becomes an empty text, which as a frame
// number value means all frames.
PlainString joinFrames(const std::vector<int32_t>& frames) {
  PlainString text;
  for (const int32_t frame : frames) {
    text += concat(text.empty() ? "" : "\\", frame);
  }
  return text;
}

auto isFrame(uint32_t frame) {
  // The list is signed and the frame unsigned. A plain comparison would convert -1 to 4294967295
  // and could find a match where there is none.
  return [frame](int32_t listed) { return std::cmp_equal(listed, frame); };
}

}  // namespace

PlainString listOfAllFrames(uint32_t count) { return joinFrames(framesUpTo(count)); }

AttributeTable<ReferencedImageItem> ReferencedImageItem::attributes() {
  using Self = ReferencedImageItem;
  // The frame numbers are `ifSet`, as their absence is itself a statement: the whole image is
  // referenced.
  static constexpr Attribute<Self> kRows[] = {
      always<&Self::referencedSOPClassUID_>,
      always<&Self::referencedSOPInstanceUID_>,
      ifSet<&Self::referencedFrameNumber_>,
  };
  return AttributeTable<Self>(kRows);
}

StatusCondition ReferencedImageItem::readFromItem(const DcmItem& item) {
  // The cache belongs to the former frame text and would otherwise answer for the new one.
  frameCache_.clear();
  AttributeChecker check(log(), "presentation state contains a referenced image SQ item with ");
  check.include(attributes().read(*this, item));
  check.require(referencedSOPClassUID_, "referencedSOPClassUID");
  check.require(referencedSOPInstanceUID_, "referencedSOPInstanceUID");
  return check.result();
}

StatusCondition ReferencedImageItem::writeToItem(DcmItem& item) const {
  return attributes().write(*this, item);
}

void ReferencedImageItem::setSOPClassUID(std::string_view classUID) {
  referencedSOPClassUID_.setValueText(classUID).ignore();
}

void ReferencedImageItem::setSOPInstanceUID(std::string_view instanceUID) {
  referencedSOPInstanceUID_.setValueText(instanceUID).ignore();
}

// Changes of the frame text should go through here, because the cache has to be cleared with it.
// An empty text makes the item reference all frames.
void ReferencedImageItem::setFrameNumbers(std::string_view frames) {
  referencedFrameNumber_.setValueText(frames).ignore();
  frameCache_.clear();
}

bool ReferencedImageItem::isImage(std::string_view instanceUID) const {
  // An empty UID matches nothing, not even an item whose own UID is empty.
  return !instanceUID.empty() && referencedSOPInstanceUID_.valueString() == instanceUID;
}

// Stops at the first value that cannot be had; the strings filled before that keep their new
// content.
StatusCondition ReferencedImageItem::getImageReference(PlainString& classUID,
                                                       PlainString& instanceUID,
                                                       PlainString& frames) const {
  RETURN_IF_BAD(referencedSOPClassUID_.getValueString(classUID));
  RETURN_IF_BAD(referencedSOPInstanceUID_.getValueString(instanceUID));
  return referencedFrameNumber_.getAllValuesString(frames);
}

// Parses the text at the first call after a change, so even this const method may write to the
// cache. The reference is good until the frames are next set or read. The list is also empty when
// all frames are referenced, so a caller must ask `referencesAllFrames` to tell what that means.
const std::vector<int32_t>& ReferencedImageItem::frameNumbers() const {
  if (frameCache_.empty() && !referencesAllFrames()) {
    std::optional<std::string_view> rest = referencedFrameNumber_.text();
    while (const auto value = takeNextMultiValue(rest)) {
      // A value that is no number is kept as 0, so that the length of the list still tells how
      // many values there are.
      frameCache_.push_back(parseLeadingInteger<int32_t>(*value).value_or(0));
    }
  }
  return frameCache_;
}

bool ReferencedImageItem::appliesToFrame(uint32_t frame) const {
  // The whole image has to be tested first, since its frame list is empty and would match nothing.
  return referencesAllFrames() || std::ranges::any_of(frameNumbers(), isFrame(frame));
}

bool ReferencedImageItem::isOnlyFrame(uint32_t frame) const {
  // An item for the whole image has an empty list and so fails here, even if the image has just
  // one frame.
  return frameNumbers().size() == 1 && appliesToFrame(frame);
}

// Taking frame 2 from a whole image of 4 frames leaves "1\3\4". Taking the last listed frame
// leaves an empty text, which would mean all frames, so the caller must then remove the item.
void ReferencedImageItem::removeFrame(uint32_t frame, uint32_t numberOfFrames) {
  std::vector<int32_t> frames = referencesAllFrames() ? framesUpTo(numberOfFrames) : frameNumbers();
  std::erase_if(frames, isFrame(frame));
  setFrameNumbers(joinFrames(frames));
}

// An empty `classUID` takes over this item's class, and later items are compared with it. Passing
// the same string on thus holds all of them to one class.
bool ReferencedImageItem::checkSopClass(PlainString& classUID) const {
  const PlainString ownClass = referencedSOPClassUID_.valueString();
  if (classUID.empty()) classUID = ownClass;
  if (classUID == ownClass) return true;
  log().print("Error: images of different SOP classes referenced in presentation state");
  return false;
}

bool ReferencedImageList::checkSopClasses(PlainString& classUID) const {
  if (empty()) {
    log().print("Error: referenced image SQ contains empty item in presentation state");
    return false;
  }
  return std::all_of(begin(), end(),
                     [&](const auto& image) { return image.checkSopClass(classUID); });
}

const ReferencedImageItem* ReferencedImageList::findImage(std::string_view instanceUID) const {
  return findIf([&](const auto& image) { return image.isImage(instanceUID); });
}

// Does not look for duplicates; its callers make sure that the image is not yet listed.
void ReferencedImageList::appendImage(std::string_view classUID, std::string_view instanceUID,
                                      std::string_view frames) {
  ReferencedImageItem& image = append();
  image.setSOPClassUID(classUID);
  image.setSOPInstanceUID(instanceUID);
  image.setFrameNumbers(frames);
}

StatusCondition ReferencedImageList::addImage(std::string_view classUID,
                                              std::string_view instanceUID,
                                              std::string_view frames) {
  if (findImage(instanceUID)) return DcmCondIllegalCall;
  appendImage(classUID, instanceUID, frames);
  return StatusNormal;
}

// All images cannot be added as a reference, because that is what an empty list says. One frame is
// stored as its number, and a whole image as an empty frame text.
StatusCondition ReferencedImageList::addImageReference(std::string_view classUID,
                                                       std::string_view instanceUID, uint32_t frame,
                                                       ImageApplicability applicability) {
  if (classUID.empty() || instanceUID.empty() || applicability == ImageApplicability::allImages) {
    return DcmCondIllegalCall;
  }
  const bool oneFrame = applicability == ImageApplicability::thisFrame;
  return addImage(classUID, instanceUID, oneFrame ? concat(frame) : PlainString());
}

StatusCondition ReferencedImageList::getImageReference(size_t index, PlainString& classUID,
                                                       PlainString& instanceUID,
                                                       PlainString& frames) const {
  const ReferencedImageItem* image = itemAt(index);
  if (!image) return DcmCondIllegalCall;
  return image->getImageReference(classUID, instanceUID, frames);
}

void ReferencedImageList::removeImage(std::string_view instanceUID) {
  removeIf([&](const auto& image) { return image.isImage(instanceUID); });
}

void ReferencedImageList::removeFrame(std::string_view instanceUID, uint32_t frame,
                                      uint32_t numberOfFrames) {
  if (frame < 1 || frame > numberOfFrames) return;
  for (ReferencedImageItem& image : *this) {
    if (image.isImage(instanceUID)) image.removeFrame(frame, numberOfFrames);
  }
  // An item of this image that now references all frames is one whose last frame was just removed,
  // since the loop wrote out each implicit whole before taking the frame away. This step must
  // therefore come after the loop.
  removeIf(
      [&](const auto& image) { return image.isImage(instanceUID) && image.referencesAllFrames(); });
}

// The set of UIDs keeps an image that occurs in several series from being listed twice; the first
// occurrence decides its frames. References that cannot be read are passed over.
void ReferencedImageList::appendAllImages(const ReferencedSeriesList& allSeries) {
  std::unordered_set<PlainString> listed;
  PlainString classUID;
  PlainString instanceUID;
  PlainString frames;
  for (const ReferencedSeriesItem& series : allSeries) {
    for (const ReferencedImageItem& image : series.images()) {
      if (image.getImageReference(classUID, instanceUID, frames).bad()) continue;
      if (listed.insert(instanceUID).second) appendImage(classUID, instanceUID, frames);
    }
  }
}

void ReferencedImageList::removeImageReference(const ReferencedSeriesList& allSeries,
                                               std::string_view instanceUID, uint32_t frame,
                                               uint32_t numberOfFrames,
                                               ImageApplicability applicability) {
  // `isApplicable` reads a cleared list as all images, so a caller has to know by itself that
  // nothing is meant to be left.
  if (applicability == ImageApplicability::allImages) {
    clear();
    return;
  }
  // An empty list stands for all images and has no item to remove. With A, B and C in the series,
  // removing A must first list all three and then leave B and C.
  if (empty()) appendAllImages(allSeries);
  if (applicability == ImageApplicability::thisImage) {
    removeImage(instanceUID);
  } else {
    removeFrame(instanceUID, frame, numberOfFrames);
  }
}

bool ReferencedImageList::isApplicable(std::string_view instanceUID, uint32_t frame) const {
  const ReferencedImageItem* image = findImage(instanceUID);
  return empty() || (image && image->appliesToFrame(frame));
}

// Asks for exactly this applicability, where `isApplicable` asks whether the image is covered. A
// single item with frames 1\2 applies to frame 1 but does not match `thisFrame`, and a second
// image in the list rules out both `thisFrame` and `thisImage`.
bool ReferencedImageList::matchesApplicability(std::string_view instanceUID, uint32_t frame,
                                               ImageApplicability applicability) const {
  const ReferencedImageItem* only = size() == 1 ? findImage(instanceUID) : nullptr;
  switch (applicability) {
    case ImageApplicability::thisFrame: return only && only->isOnlyFrame(frame);
    case ImageApplicability::thisImage: return only && only->referencesAllFrames();
    case ImageApplicability::allImages: return empty();
  }
  return false;
}

}  // namespace zolpren
