/*
 * Deletes studies, series and single instances from the index, together with their image files.
 * Each deletion by UID becomes an address and a scope, and deleteObjects() checks that something
 * matches before it takes the exclusive lock. Under the lock, deleteUnderLock() looks the
 * instances up again, clears their records one by one and writes the study descriptors back once
 * at the end.
 */
#include "app/database/index_browser.h"
#include "data/base/conditions.h"
#include "qrdb/index_handle.h"

namespace zolpren {

StatusCondition IndexBrowser::deleteStudy(std::string_view studyUID) {
  return deleteObjects({studyUID, {}, {}}, DeletionScope::study);
}

StatusCondition IndexBrowser::deleteSeries(std::string_view studyUID, std::string_view seriesUID) {
  return deleteObjects({studyUID, seriesUID, {}}, DeletionScope::series);
}

StatusCondition IndexBrowser::deleteInstance(std::string_view studyUID, std::string_view seriesUID,
                                             std::string_view instanceUID) {
  return deleteObjects({studyUID, seriesUID, instanceUID}, DeletionScope::instance);
}

FileDeletion IndexBrowser::deleteImageFile(const PlainString& fileName) const {
  if (fileName.empty() || !handle_) return FileDeletion::notTried;
  const StoredFileRemoval removal = handle_->removeStoredFile(fileName);
  if (removal.outcome == StoredFileRemoval::Outcome::retained) {
    log_.logError("Delete image file: retaining ", fileName, ": ", removal.reason);
  }
  return removal.outcome == StoredFileRemoval::Outcome::removed ? FileDeletion::deleted
                                                                : FileDeletion::kept;
}

int32_t IndexBrowser::findStudyDescriptorIndex(const DcmQRStudyDescriptors& descriptors,
                                               std::string_view studyUID) {
  // A free descriptor may still carry the UID, and must not hide the one in use.
  int32_t found = -1;
  // An empty UID skips the loop and gives -1. If descriptor 2 is free and descriptor 5 is in use,
  // both with this UID, `found` becomes 2 but the result is 5.
  for (int32_t index = 0; index < kMaxIndexStudies && !studyUID.empty(); ++index) {
    const DcmQRStudyDescriptor& descriptor = descriptors[static_cast<size_t>(index)];
    if (descriptor.studyUid() != studyUID) continue;
    if (!descriptor.isFree()) return index;
    if (found < 0) found = index;
  }
  return found;
}

IndexBrowser::Instances IndexBrowser::instancesAt(const InstanceAddress& address,
                                                  DeletionScope scope) {
  // The result points into `cache_`, so it must not be used once the cache has been cleared.
  const StudyEntry* study = buildIndexCache().good() ? cache_.studies.find(address.study) : nullptr;
  if (!study) return {};

  Instances instances;
  for (const SeriesEntry& series : study->series) {
    if (scope != DeletionScope::study && series.uid != address.series) continue;
    for (const InstanceEntry& instance : series.instances) {
      if (scope == DeletionScope::instance && instance.uid != address.instance) continue;
      instances.push_back(&instance);
    }
  }
  return instances;
}

StatusCondition IndexBrowser::deleteObjects(const InstanceAddress& address, DeletionScope scope) {
  if (instancesAt(address, scope).empty()) return DcmCondIllegalCall;

  // The UIDs may lie in the cache, which has to go: while we wait for the lock, another process can
  // give the places of these records to other objects.
  const PlainString study = address.study;
  const PlainString series = address.series;
  const PlainString instance = address.instance;
  RETURN_IF_BAD(lockIndexFileExclusive());
  clearIndexCache();

  StatusCondition result = writeUnnoticed([&] {
    return deleteUnderLock({study, series, instance}, scope);
  });
  // Runs after a failed deletion too, and its own failure does not replace `result`.
  unlockIndexFileExclusive().ignore();
  return result;
}

StatusCondition IndexBrowser::deleteUnderLock(const InstanceAddress& address, DeletionScope scope) {
  const Instances instances = instancesAt(address, scope);
  if (instances.empty()) return DcmCondIllegalCall;

  DcmQRStudyDescriptors descriptors;
  RETURN_IF_BAD(handle_->DB_readStudyDescriptors(descriptors));
  const int32_t index = findStudyDescriptorIndex(descriptors, address.study);
  // Only a single instance can go without a descriptor for its study; no totals are adjusted then.
  if (index < 0 && scope != DeletionScope::instance) return DcmCondIllegalCall;
  DcmQRStudyDescriptor* study = index < 0 ? nullptr : &descriptors[static_cast<size_t>(index)];

  StatusCondition result;
  for (const InstanceEntry* instance : instances) {
    result = handle_->DB_clearRecord(instance->recordNumber);
    // The descriptors are still written after a failure, to match the records already cleared: if
    // the third of five fails, two have been taken off.
    if (result.bad()) break;
    if (study) study->removeImage(instance->imageSize);
    // Comes after the record is cleared, so a record that could not be cleared keeps its file. A
    // file that stays does not fail the deletion.
    deleteImageFile(instance->fileName);
  }
  // `study` cannot be null here, since a missing descriptor has already ended a deletion of this
  // scope.
  if (result.good() && scope == DeletionScope::study) *study = {};
  result.keepFirstFailure(handle_->DB_writeStudyDescriptors(descriptors));
  return result;
}

}  // namespace zolpren
