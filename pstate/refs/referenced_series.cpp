/*
 * Reads, checks, edits and writes the images that a presentation state covers, grouped by series.
 * Each series item validates its own attributes when read, while `checkConsistency` judges the
 * list as a whole and must be called separately. The list finds a series by UID and leaves the
 * image work to that series' own image list. Adding may create a series and removing may delete
 * one, so a pointer to a series should not be kept across such calls.
 */
#include "pstate/refs/referenced_series.h"

#include <algorithm>

#include "pstate/common/attribute_checker.h"

namespace zolpren {
namespace {

// The predicate holds a view and not a copy, so the UID's text must outlive it. Here it is used up
// within the call that makes it.
auto isSeries(std::string_view seriesUID) {
  return [seriesUID](const ReferencedSeriesItem& series) { return series.isSeries(seriesUID); };
}

}  // namespace

AttributeTable<ReferencedSeriesItem> ReferencedSeriesItem::attributes() {
  using Self = ReferencedSeriesItem;
  static constexpr Attribute<Self> kRows[] = {
      always<&Self::seriesInstanceUID_>,
      ifSet<&Self::retrieveAETitle_>,
      ifSet<&Self::storageMediaFileSetID_>,
      ifSet<&Self::storageMediaFileSetUID_>,
  };
  return AttributeTable<Self>(kRows);
}

StatusCondition ReferencedSeriesItem::readFromItem(const DcmItem& item) {
  AttributeChecker check(log(), "presentation state contains a referenced series SQ item with ");
  check.include(attributes().read(*this, item));
  // The image list is no row of the attribute table, so it needs its own call here and in
  // `writeToItem`.
  check.include(referencedImageList_.readFromItem(item));

  // Only the first problem of a series is reported.
  if (check.require(seriesInstanceUID_, "seriesInstanceUID") &&
      check.limit(retrieveAETitle_, "retrieveAETitle") &&
      check.limit(storageMediaFileSetID_, "storageMediaFileSetID")) {
    check.limit(storageMediaFileSetUID_, "storageMediaFileSetUID");
  }
  return check.result();
}

StatusCondition ReferencedSeriesItem::writeToItem(DcmItem& item) const {
  RETURN_IF_BAD(attributes().write(*this, item));
  return referencedImageList_.writeToItem(item);
}

bool ReferencedSeriesItem::isSeries(std::string_view seriesUID) const {
  // An empty UID matches a series whose own UID is empty, which lets images without a series UID
  // be filed together.
  return seriesInstanceUID_.valueString() == seriesUID;
}

void ReferencedSeriesItem::setSeriesInstanceUID(std::string_view seriesUID) {
  seriesInstanceUID_.setValueText(seriesUID).ignore();
}

void ReferencedSeriesItem::setRetrieveLocation(std::string_view aeTitle, std::string_view fileSetID,
                                               std::string_view fileSetUID) {
  retrieveAETitle_.setValueText(aeTitle).ignore();
  storageMediaFileSetID_.setValueText(fileSetID).ignore();
  storageMediaFileSetUID_.setValueText(fileSetUID).ignore();
}

StatusCondition ReferencedSeriesItem::getImageReference(size_t index, PlainString& seriesUID,
                                                        PlainString& classUID,
                                                        PlainString& instanceUID,
                                                        PlainString& frames, PlainString& aeTitle,
                                                        PlainString& fileSetID,
                                                        PlainString& fileSetUID) const {
  // The image comes first, so a bad index returns before the series UID and the retrieve location
  // are touched.
  RETURN_IF_BAD(images().getImageReference(index, classUID, instanceUID, frames));
  RETURN_IF_BAD(seriesInstanceUID_.getValueString(seriesUID));
  aeTitle = retrieveAETitle_.valueString();
  fileSetID = storageMediaFileSetID_.valueString();
  fileSetUID = storageMediaFileSetUID_.valueString();
  return StatusNormal;
}

bool ReferencedSeriesList::checkConsistency() const {
  if (empty()) {
    log().print("Error: referenced series SQ is empty in presentation state");
    return false;
  }
  return checkSopClass({});
}

bool ReferencedSeriesList::checkSopClass(std::string_view classUID) const {
  // One copy is handed by reference through all series. If it starts empty, the first image fills
  // it in and the later ones are compared with that, even across series. An empty list passes, so
  // the first image may be of any class, but a series without images fails.
  PlainString expected = classUID;
  return std::all_of(begin(), end(),
                     [&](const auto& series) { return series.checkSopClasses(expected); });
}

const ReferencedSeriesItem* ReferencedSeriesList::findSeries(std::string_view seriesUID) const {
  return findIf(isSeries(seriesUID));
}

const ReferencedImageItem* ReferencedSeriesList::lookupImage(std::string_view seriesUID,
                                                             std::string_view instanceUID) const {
  const ReferencedSeriesItem* series = findSeries(seriesUID);
  return series ? series->findImage(instanceUID) : nullptr;
}

StatusCondition ReferencedSeriesList::addImageReference(
    GivenUID seriesUID, GivenUID classUID, GivenUID instanceUID, std::string_view frames,
    std::string_view aeTitle, std::string_view fileSetID, std::string_view fileSetUID) {
  // This tests whether the UIDs were given at all; one that is given but empty passes.
  if (!seriesUID || !classUID || !instanceUID) return DcmCondIllegalCall;
  // Checked before a series is appended, so that a refused class leaves no series without images
  // behind.
  if (!checkSopClass(*classUID)) return DcmCondIllegalCall;

  ReferencedSeriesItem* series = findIf(isSeries(*seriesUID));
  if (!series) {
    series = &append();
    series->setSeriesInstanceUID(*seriesUID);
  }
  // A duplicate returns here, before the retrieve location of the series is replaced.
  RETURN_IF_BAD(series->addImage(*classUID, *instanceUID, frames));
  series->setRetrieveLocation(aeTitle, fileSetID, fileSetUID);
  return StatusNormal;
}

void ReferencedSeriesList::removeImage(std::string_view seriesUID, std::string_view instanceUID) {
  ReferencedSeriesItem* series = findIf(isSeries(seriesUID));
  if (!series) return;
  series->removeImage(instanceUID);
  // Comparing addresses removes just this series, even if another one has the same UID. `series`
  // is dangling afterwards.
  if (series->images().empty()) removeIf([series](const auto& item) { return &item == series; });
}

void ReferencedSeriesList::removeSeries(std::string_view seriesUID) {
  removeIf(isSeries(seriesUID));
}

size_t ReferencedSeriesList::numberOfImages() const {
  size_t count = 0;
  for (const ReferencedSeriesItem& series : *this) {
    count += series.images().size();
  }
  return count;
}

StatusCondition ReferencedSeriesList::getImageReference(size_t index, PlainString& seriesUID,
                                                        PlainString& classUID,
                                                        PlainString& instanceUID,
                                                        PlainString& frames, PlainString& aeTitle,
                                                        PlainString& fileSetID,
                                                        PlainString& fileSetUID) const {
  for (const ReferencedSeriesItem& series : *this) {
    // With series of 3 and 2 images, index 4 is not below 3 and becomes 1, which picks the second
    // image of the second series. Index 5 becomes 2, then 0, and the loop ends in the error. The
    // subtraction cannot wrap, because it is reached only when `index` is at least the size.
    if (index < series.images().size()) {
      return series.getImageReference(index, seriesUID, classUID, instanceUID, frames, aeTitle,
                                      fileSetID, fileSetUID);
    }
    index -= series.images().size();
  }
  return DcmCondIllegalCall;
}

}  // namespace zolpren
