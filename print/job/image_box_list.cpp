/*
 * Keeps the image boxes of a film and applies the operations of a single box to one index or to
 * all of them. A box has an index in the list, a position on the film and an instance UID, and the
 * three are independent until `prepareForWriting` renumbers. That call comes before `writeToItem`,
 * which is const and cannot fill gaps. On the provider's side `scpCreateImageBoxes` makes the
 * boxes, `scpWriteReferencedImageBoxes` names them in the response, and an update can work on the
 * result of `copyOfBox` and hand it back through `replaceBox`.
 */
#include "print/job/image_box_list.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "data/uid/uid_generator.h"
#include "print/job/references.h"
#include "pstate/common/presentation_helpers.h"

namespace zolpren {

StoredPrintImageBoxList::StoredPrintImageBoxList()
    : SequenceList(tag::ImageBoxContentSequence, WhenEmpty::writeNothing) {}

// `kNoLimit` has to be singled out, or it would be taken as a number of boxes. Of five boxes, a
// limit of 3 gives 3 and a limit of 8 gives 5.
size_t StoredPrintImageBoxList::countWithin(uint64_t limit) const {
  return limit == kNoLimit ? size() : std::min(limit, size());
}

StatusCondition StoredPrintImageBoxList::prepareForWriting(bool renumber, bool ignoreEmpty) {
  if (empty()) return DcmCondIllegalCall;
  uint16_t position = 0;
  for (Box& box : *this) {
    // The number advances for each box, also for one that is passed over as empty, and the box
    // uses it only with `renumber`. The first failure ends the loop; the boxes before it keep
    // their new UIDs and positions.
    RETURN_IF_BAD(box.prepareForWriting(renumber, ++position, ignoreEmpty));
  }
  return StatusNormal;
}

StatusCondition StoredPrintImageBoxList::writeToItem(DcmItem& dataset, bool withRequestedSize,
                                                     uint64_t limit, bool ignoreEmpty,
                                                     bool withLutReference) const {
  if (empty()) return DcmCondIllegalCall;
  // Filled on its own and inserted last, so that a failing box leaves the data set as it was.
  auto sequence = std::make_unique<DcmSequenceOfItems>(tag::ImageBoxContentSequence);
  for (size_t index = 0; index < countWithin(limit); ++index) {
    const Box& box = *boxAt(index);
    // A skipped box still counts towards the limit: with a limit of 3 and no position in the
    // second box, two items are written.
    if (ignoreEmpty && box.positionValue() == 0) continue;
    auto item = std::make_unique<DcmItem>();
    RETURN_IF_BAD(box.writeToItem(*item, withRequestedSize, withLutReference));
    RETURN_IF_BAD(sequence->appendItem(std::move(item)));
  }
  // All boxes were skipped or the limit was zero. Unlike an empty list, this is no error, and no
  // sequence is written.
  if (sequence->count() == 0) return StatusNormal;
  return dataset.insert(std::move(sequence), true);
}

StatusCondition StoredPrintImageBoxList::addImageSopClasses(DcmSequenceOfItems& capabilities,
                                                            uint64_t limit) const {
  // Starts with the classes that are already in the sequence, so that calls for several lists can
  // add to the same one without repeating a class.
  std::unordered_set<PlainString> listed;
  for (const DcmItem& item : capabilities) {
    listed.insert(item.valueString(tag::ReferencedSOPClassUID));
  }
  for (size_t index = 0; index < countWithin(limit); ++index) {
    const std::string_view classUID = boxAt(index)->referencedSopClassText();
    // `emplace` both tests and records the class. With A listed and boxes of the classes A, B and
    // B, one item is added, for B.
    if (classUID.empty() || !listed.emplace(classUID).second) continue;
    RETURN_IF_BAD(appendReferencedSopItem(capabilities, classUID));
  }
  return StatusNormal;
}

StatusCondition StoredPrintImageBoxList::appendImageBox(
    std::string_view instanceUID, std::string_view retrieveAETitle, std::string_view studyUID,
    std::string_view seriesUID, std::string_view imageClassUID, std::string_view imageUID,
    std::string_view requestedSize, std::string_view patientID, std::string_view lutUID) {
  std::unique_ptr<Box> box = makeItem();
  // The box joins the list only after this has succeeded; otherwise it is destroyed and the list
  // stays as it was.
  RETURN_IF_BAD(box->assignContent(instanceUID, retrieveAETitle, studyUID, seriesUID, imageClassUID,
                                   imageUID, requestedSize, patientID, lutUID));
  return adoptImageBox(std::move(box));
}

// Takes ownership. The UID is not compared with those in the list; `replaceBox` does that.
StatusCondition StoredPrintImageBoxList::adoptImageBox(std::unique_ptr<Box> box) {
  if (!box) return DcmCondIllegalCall;
  append(std::move(box));
  return StatusNormal;
}

void StoredPrintImageBoxList::replaceBox(std::unique_ptr<Box> box) {
  if (!box) return;
  // The new box goes to the end, not to the place of the old one: replacing A in A, B, C gives B,
  // C, A. Indexes obtained earlier may then mean other boxes.
  removeIf([&](const Box& old) { return old.instanceUIDText() == box->instanceUIDText(); });
  append(std::move(box));
}

StatusCondition StoredPrintImageBoxList::deleteAt(size_t index) {
  // `take` removes the box from the list, and the box is destroyed with the temporary result.
  return take(index) ? StatusNormal : DcmCondIllegalCall;
}

StatusCondition StoredPrintImageBoxList::deleteLeading(size_t count) {
  removeLeading(count);
  return StatusNormal;
}

// An empty result can mean an index past the end as well as an attribute without a value.
std::string_view StoredPrintImageBoxList::textAt(size_t index, TextGetter getter) const {
  const Box* box = boxAt(index);
  return box ? (box->*getter)() : std::string_view();
}

// The text setters by index below differ only in the member function that they pass, so the check
// of the index stands here once.
StatusCondition StoredPrintImageBoxList::assignAt(size_t index, TextSetter setter,
                                                  std::string_view text) {
  Box* box = boxAt(index);
  return box ? (box->*setter)(text) : DcmCondIllegalCall;
}

StatusCondition StoredPrintImageBoxList::assignPolarityAt(size_t index, std::string_view text) {
  return assignAt(index, &Box::assignPolarity, text);
}

StatusCondition StoredPrintImageBoxList::assignRequestedSizeAt(size_t index,
                                                               std::string_view text) {
  return assignAt(index, &Box::assignRequestedSize, text);
}

StatusCondition StoredPrintImageBoxList::assignMagnificationAt(size_t index,
                                                               std::string_view text) {
  return assignAt(index, &Box::assignMagnification, text);
}

StatusCondition StoredPrintImageBoxList::assignSmoothingAt(size_t index, std::string_view text) {
  return assignAt(index, &Box::assignSmoothing, text);
}

StatusCondition StoredPrintImageBoxList::assignConfigInfoAt(size_t index, std::string_view text) {
  return assignAt(index, &Box::assignConfigInfo, text);
}

StatusCondition StoredPrintImageBoxList::assignInstanceUIDAt(size_t index,
                                                             std::string_view instanceUID) {
  return assignAt(index, &Box::assignInstanceUID, instanceUID);
}

bool StoredPrintImageBoxList::hasPrintSettingsAt(size_t index) const {
  const Box* box = boxAt(index);
  return box && box->hasPrintSettings();
}

StatusCondition StoredPrintImageBoxList::writeSetAttributesAt(size_t index,
                                                              DcmItem& request) const {
  const Box* box = boxAt(index);
  return box ? box->writeSetAttributes(request) : DcmCondIllegalCall;
}

// Past the end the three output texts keep what they had.
StatusCondition StoredPrintImageBoxList::imageReferenceAt(size_t index, std::string_view& studyUID,
                                                          std::string_view& seriesUID,
                                                          std::string_view& imageUID) const {
  const Box* box = boxAt(index);
  return box ? box->imageReference(studyUID, seriesUID, imageUID) : DcmCondIllegalCall;
}

// Boxes before a failing one keep the new code. An empty list is `StatusNormal`.
StatusCondition StoredPrintImageBoxList::assignDecimateCropAll(DecimateCropCode code) {
  for (Box& box : *this) {
    RETURN_IF_BAD(box.assignDecimateCrop(code));
  }
  return StatusNormal;
}

StatusCondition StoredPrintImageBoxList::clearPrintSettingsAll() {
  for (Box& box : *this) {
    RETURN_IF_BAD(box.clearPrintSettings());
  }
  return StatusNormal;
}

bool StoredPrintImageBoxList::referencesLut(std::string_view lutUID) const {
  // Without the test for an empty UID, each box that has no LUT would count as a match.
  return !lutUID.empty() &&
         findIf([&](const Box& box) { return box.lutInstanceUIDText() == lutUID; });
}

// A box without a LUT counts as having the default. With the default "1.2", boxes with none and
// "1.2" give "1.2"; one more with "1.3" gives an empty text. Empty also results from an empty
// list, or when neither the boxes nor the default name a LUT. The result points into a box or into
// the caller's `defaultUID`, so it must not outlive either.
std::string_view StoredPrintImageBoxList::commonLutInstanceUID(std::string_view defaultUID) const {
  if (empty()) return {};
  const auto lutOf = [&](const Box& box) {
    return box.lutInstanceUIDText().empty() ? defaultUID : box.lutInstanceUIDText();
  };
  const std::string_view first = lutOf(*begin());
  return findIf([&](const Box& box) { return lutOf(box) != first; }) ? std::string_view() : first;
}

// The caller owns the copy, and changes to it reach the list only through `replaceBox`, which
// finds the old box as long as the UID is kept.
std::unique_ptr<StoredPrintImageBox> StoredPrintImageBoxList::copyOfBox(
    std::string_view instanceUID) const {
  if (instanceUID.empty()) return nullptr;
  const Box* found = findIf([&](const Box& box) { return box.instanceUIDText() == instanceUID; });
  return found ? std::make_unique<Box>(*found) : nullptr;
}

bool StoredPrintImageBoxList::positionUsedByOther(std::string_view instanceUID,
                                                  uint16_t position) const {
  // The box with the given UID is left out, so setting it again to its own position is no
  // conflict. A box without a UID counts as another one.
  return !instanceUID.empty() && findIf([&](const Box& box) {
    return box.positionValue() == position && box.instanceUIDText() != instanceUID;
  });
}

// Also true for an empty list.
bool StoredPrintImageBoxList::allPositionsEmpty() const {
  return std::all_of(begin(), end(), [](const Box& box) { return box.positionValue() == 0; });
}

// A box that has received no image fits each kind except `other`, so for the rest only received
// images can make this false. An empty list gives true.
bool StoredPrintImageBoxList::allMatchLutDepth(LutDepthKind kind) const {
  return std::all_of(begin(), end(), [&](const Box& box) { return box.matchesLutDepth(kind); });
}

bool StoredPrintImageBoxList::scpCreateImageBoxes(size_t count, const DcmUIDElement& studyUID,
                                                  const DcmUIDElement& seriesUID,
                                                  std::string_view retrieveAETitle) {
  // The old boxes go first, even if the creation then fails; a false result leaves the boxes made
  // so far in the list.
  clear();
  while (size() < count) {
    std::unique_ptr<Box> box = makeItem();
    if (box->assignInstanceUID(createUniqueUID()).bad()) return false;
    // Fails on an empty AE title, but only if there is a box to make: a count of zero returns true
    // without looking at it. The new boxes have no position, so `allPositionsEmpty` holds after
    // this call.
    if (box->assignFilmBoxContext(studyUID, seriesUID, retrieveAETitle).bad()) return false;
    append(std::move(box));
  }
  return true;
}

StatusCondition StoredPrintImageBoxList::scpWriteReferencedImageBoxes(DcmItem& responseData) const {
  if (empty()) return DcmCondIllegalCall;
  auto sequence = std::make_unique<DcmSequenceOfItems>(tag::ReferencedImageBoxSequence);
  for (const Box& box : *this) {
    // A reference needs a UID. `scpCreateImageBoxes` gives one to each box, so this concerns boxes
    // that were added in another way. The response is still unchanged at this point.
    if (box.instanceUIDText().empty()) return StatusMemoryExhausted;
    auto item = std::make_unique<DcmItem>();
    RETURN_IF_BAD(
        putSopReference(*item, uid::BasicGrayscaleImageBoxSOPClass, box.instanceUIDText()));
    RETURN_IF_BAD(sequence->appendItem(std::move(item)));
  }
  return responseData.insert(std::move(sequence), true);
}

}  // namespace zolpren
