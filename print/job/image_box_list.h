#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "print/job/image_box.h"
#include "pstate/common/sequence_list.h"

namespace zolpren {

/// The image boxes of a print job, in the order of the film. Indices count from 0; one past the end
/// gives `DcmCondIllegalCall`, null, an empty text or false.
class StoredPrintImageBoxList : public SequenceList<StoredPrintImageBox> {
 public:
  using Box = StoredPrintImageBox;

  /// As the number of boxes to write.
  static constexpr uint64_t kNoLimit = 0;

  StoredPrintImageBoxList();

  // The ImageBoxContentSequence, which `readFromItem(dataset, luts)` appends to the list. An empty
  // list can be neither prepared nor written: `DcmCondIllegalCall`.

  /// Prepares every box, with the positions 1, 2, 3 and so on, up to the first failure.
  StatusCondition prepareForWriting(bool renumber, bool ignoreEmpty);

  /// `ignoreEmpty` leaves out the boxes without a position, which still count towards `limit`. When
  /// none is left, no sequence is written.
  StatusCondition writeToItem(DcmItem& dataset, bool withRequestedSize, uint64_t limit,
                              bool ignoreEmpty, bool withLutReference) const;

  /// Appends an item for each SOP class of the first `limit` images that `capabilities` lacks.
  StatusCondition addImageSopClasses(DcmSequenceOfItems& capabilities, uint64_t limit) const;

  // Adding and removing.

  /// See `StoredPrintImageBox::assignContent`.
  StatusCondition appendImageBox(std::string_view instanceUID, std::string_view retrieveAETitle,
                                 std::string_view studyUID, std::string_view seriesUID,
                                 std::string_view imageClassUID, std::string_view imageUID,
                                 std::string_view requestedSize, std::string_view patientID,
                                 std::string_view lutUID);

  /// Null is `DcmCondIllegalCall`.
  StatusCondition adoptImageBox(std::unique_ptr<Box> box);

  /// Deletes the boxes that have the instance UID of `box`, and appends it. Null is ignored.
  void replaceBox(std::unique_ptr<Box> box);

  StatusCondition deleteAt(size_t index);
  /// All of them when there are fewer.
  StatusCondition deleteLeading(size_t count);

  // One box.

  Box* boxAt(size_t index) { return itemAt(index); }
  const Box* boxAt(size_t index) const { return itemAt(index); }

  StatusCondition assignPolarityAt(size_t index, std::string_view text);
  StatusCondition assignRequestedSizeAt(size_t index, std::string_view text);
  StatusCondition assignMagnificationAt(size_t index, std::string_view text);
  StatusCondition assignSmoothingAt(size_t index, std::string_view text);
  StatusCondition assignConfigInfoAt(size_t index, std::string_view text);
  StatusCondition assignInstanceUIDAt(size_t index, std::string_view instanceUID);

  std::string_view polarityAt(size_t index) const { return textAt(index, &Box::polarityText); }
  std::string_view requestedSizeAt(size_t index) const {
    return textAt(index, &Box::requestedSizeText);
  }
  std::string_view magnificationAt(size_t index) const {
    return textAt(index, &Box::magnificationText);
  }
  std::string_view smoothingAt(size_t index) const { return textAt(index, &Box::smoothingText); }
  std::string_view configInfoAt(size_t index) const { return textAt(index, &Box::configInfoText); }
  std::string_view instanceUIDAt(size_t index) const {
    return textAt(index, &Box::instanceUIDText);
  }
  std::string_view lutInstanceUIDAt(size_t index) const {
    return textAt(index, &Box::lutInstanceUIDText);
  }

  bool hasPrintSettingsAt(size_t index) const;
  StatusCondition writeSetAttributesAt(size_t index, DcmItem& request) const;
  StatusCondition imageReferenceAt(size_t index, std::string_view& studyUID,
                                   std::string_view& seriesUID, std::string_view& imageUID) const;

  // All boxes. An empty UID matches nothing.

  StatusCondition assignDecimateCropAll(DecimateCropCode code);
  StatusCondition clearPrintSettingsAll();

  bool referencesLut(std::string_view lutUID) const;

  /// The one LUT that serves every box, where `defaultUID` serves those that name none. Empty when
  /// there is no such LUT.
  std::string_view commonLutInstanceUID(std::string_view defaultUID) const;

  std::unique_ptr<Box> copyOfBox(std::string_view instanceUID) const;

  /// Whether a box other than the one with this UID has the position.
  bool positionUsedByOther(std::string_view instanceUID, uint16_t position) const;

  bool allPositionsEmpty() const;
  bool allMatchLutDepth(LutDepthKind kind) const;

  // For the provider's N-CREATE of a film box.

  /// Replaces the boxes by `count` new ones, which have UIDs but as yet no positions.
  bool scpCreateImageBoxes(size_t count, const DcmUIDElement& studyUID,
                           const DcmUIDElement& seriesUID, std::string_view retrieveAETitle);

  /// Writes the ReferencedImageBoxSequence. An empty list is `DcmCondIllegalCall`.
  StatusCondition scpWriteReferencedImageBoxes(DcmItem& responseData) const;

 private:
  using TextGetter = std::string_view (Box::*)() const;
  using TextSetter = StatusCondition (Box::*)(std::string_view);

  std::string_view textAt(size_t index, TextGetter getter) const;
  StatusCondition assignAt(size_t index, TextSetter setter, std::string_view text);
  size_t countWithin(uint64_t limit) const;
};

}  // namespace zolpren
