/*
 * Builds the tree of studies, series and instances from index records, and derives the review
 * statuses of the upper levels. Records go in one at a time through add(); updateStatuses() has to
 * follow, because add() sets the status of instances only. The find methods walk down by UID
 * without moving the selection.
 */
#include "app/database/index_cache.h"

#include <algorithm>

namespace zolpren {
namespace {

InstanceType typeOfModality(std::string_view modality) {
  if (modality == "PR") return InstanceType::presentationState;
  if (modality == "SR") return InstanceType::structuredReport;
  if (modality == "STORED_PRINT") return InstanceType::storedPrint;
  if (modality == "HC") return InstanceType::hardcopyImage;
  // Any other modality, an empty one included, counts as an image.
  return InstanceType::image;
}

/// `entries` is never empty.
ReviewStatus commonStatus(const auto& entries) {
  const ReviewStatus first = entries.begin()->status;
  const bool alike = std::all_of(entries.begin(), entries.end(),
                                 [first](const auto& entry) { return entry.status == first; });
  // One `notNew` and one `isNew` entry give `partlyNew`, and a `partlyNew` series among others
  // that differ makes its study `partlyNew` too.
  return alike ? first : ReviewStatus::partlyNew;
}

}  // namespace

void IndexCache::add(int32_t recordNumber, const DcmQRIndexRecord& record) {
  StudyEntry& study = studies.obtain(record.value(tag::StudyInstanceUID));
  SeriesEntry& series = study.series.obtain(record.value(tag::SeriesInstanceUID));
  const std::string_view instanceUID = record.value(tag::SOPInstanceUID);
  // A study or series made just above cannot reach this return, so none is left without an
  // instance, as commonStatus() requires.
  if (series.instances.find(instanceUID)) return;

  InstanceEntry& instance = series.instances.obtain(instanceUID);
  instance.status = record.isNew ? ReviewStatus::isNew : ReviewStatus::notNew;
  instance.type = typeOfModality(record.value(tag::Modality));
  instance.recordNumber = recordNumber;
  instance.imageSize = record.imageSize;
  instance.fileName = record.fileName();
  // Once set to another type it stays: an image, a presentation state and a report, in this order,
  // give `presentationState`.
  if (series.type == InstanceType::image) series.type = instance.type;
}

void IndexCache::updateStatuses() {
  for (StudyEntry& study : studies) {
    // The series come first, since the study's status is computed from theirs.
    for (SeriesEntry& series : study.series)
      series.status = commonStatus(series.instances);
    study.status = commonStatus(study.series);
  }
}

const SeriesEntry* IndexCache::findSeries(std::string_view studyUID,
                                          std::string_view seriesUID) const {
  const StudyEntry* study = studies.find(studyUID);
  return study ? study->series.find(seriesUID) : nullptr;
}

const InstanceEntry* IndexCache::findInstance(std::string_view studyUID, std::string_view seriesUID,
                                              std::string_view instanceUID) const {
  const SeriesEntry* series = findSeries(studyUID, seriesUID);
  return series ? series->instances.find(instanceUID) : nullptr;
}

}  // namespace zolpren
