#include <algorithm>
#include <cmath>

#include "qrdb/index_handle.h"
#include "support/platform/clock.h"
#include "support/platform/directory.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

/// A date that can be sorted by, whatever the file held.
double sortable(double date) { return std::isnan(date) ? 0 : date; }

}  // namespace

DcmQRStudyDescriptor* DcmQRIndexHandle::DB_findStudyDescriptor(DcmQRStudyDescriptors& descriptors,
                                                               std::string_view studyUid) const {
  // A handle with a higher limit may have put the study beyond ours; it must not get a second one.
  if (DcmQRStudyDescriptor* own = findStudyInUse(descriptors, studyUid)) return own;
  for (DcmQRStudyDescriptor& study : std::span(descriptors).first(maxStudies_)) {
    if (study.isFree()) return &study;
  }
  return nullptr;
}

StatusCondition DcmQRIndexHandle::DB_makeRoomForStudy(DcmQRStudyDescriptors& descriptors,
                                                      std::string_view studyUid, int32_t imageSize,
                                                      DcmQRStudyDescriptor*& study) {
  study = DB_findStudyDescriptor(descriptors, studyUid);
  if (!study) RETURN_IF_BAD(DB_purgeOldestStudy(descriptors, study));
  if (study->isFree()) *study = {};

  const int64_t excess = int64_t{study->studySize} + imageSize - maxBytesPerStudy_;
  if (excess > 0) RETURN_IF_BAD(deleteOldestImages(*study, excess));
  return StatusNormal;
}

void DcmQRIndexHandle::countImage(DcmQRStudyDescriptor& study, std::string_view studyUid,
                                  int32_t imageSize) {
  const auto increased = [](int32_t sum, int32_t added) {
    return clampedTo<int32_t>(int64_t{sum} + added);
  };
  study.setStudyUid(studyUid);
  study.studySize = increased(study.studySize, imageSize);
  study.imageCount = increased(study.imageCount, 1);
  study.lastRecordDate = static_cast<double>(currentEpochSeconds());
}

StatusCondition DcmQRIndexHandle::DB_purgeOldestStudy(DcmQRStudyDescriptors& descriptors,
                                                      DcmQRStudyDescriptor*& emptied) {
  const auto studies = std::span(descriptors).first(maxStudies_);
  DcmQRStudyDescriptor& oldest =
      *std::min_element(studies.begin(), studies.end(), [](const auto& one, const auto& other) {
        return sortable(one.lastRecordDate) < sortable(other.lastRecordDate);
      });

  const auto evict = [&](int32_t number, const DcmQRIndexRecord& record) -> StatusCondition {
    if (record.value(tag::StudyInstanceUID) != oldest.studyUid()) return StatusNormal;
    const PlainString fileName = record.fileName();
    RETURN_IF_BAD(DB_clearRecord(number));
    DB_removeImageFile(fileName);
    return StatusNormal;
  };
  RETURN_IF_BAD(forEachRecord(evict));
  oldest = {};
  emptied = &oldest;
  return StatusNormal;
}

StatusCondition DcmQRIndexHandle::deleteOldestImages(DcmQRStudyDescriptor& study,
                                                     int64_t bytesToFree) {
  struct Candidate {
    int32_t number;
    double date;
    /// What its file takes on the disk.
    int32_t size;
    /// What the study's sum holds for it.
    int32_t counted;
    PlainString fileName;
  };
  std::vector<Candidate> candidates;
  int64_t studyBytes = 0;
  const auto collect = [&](int32_t number, const DcmQRIndexRecord& record) -> StatusCondition {
    if (record.value(tag::StudyInstanceUID) != study.studyUid()) return StatusNormal;
    // What a damaged record claims must not make room for more than its file takes. A file that
    // grew since counts in the sum as it was stored.
    const PlainString fileName = record.fileName();
    const auto fileBytes = fileSize(fileName);
    const int32_t size = fileBytes ? clampedTo<int32_t>(*fileBytes) : std::max(record.imageSize, 0);
    const int32_t counted = record.imageSize > 0 ? std::min(record.imageSize, size) : size;
    candidates.push_back({number, sortable(record.recordedDate), size, counted, fileName});
    studyBytes += size;
    return StatusNormal;
  };
  RETURN_IF_BAD(forEachRecord(collect));
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& one, const auto& other) { return one.date < other.date; });
  // Nor must a damaged sum: what the files do not hold needs no freeing.
  if (study.studySize > studyBytes) {
    bytesToFree -= study.studySize - studyBytes;
    study.studySize = static_cast<int32_t>(studyBytes);
  }

  for (const Candidate& image : candidates) {
    if (bytesToFree <= 0) break;
    RETURN_IF_BAD(DB_clearRecord(image.number));
    DB_removeImageFile(image.fileName);
    study.removeImage(image.counted);
    bytesToFree -= image.size;
  }
  return StatusNormal;
}

StatusCondition DcmQRIndexHandle::forgetRecord(int32_t number, const DcmQRIndexRecord& record,
                                               DcmQRStudyDescriptors& descriptors) {
  DcmQRStudyDescriptor* study = findStudyInUse(descriptors, record.value(tag::StudyInstanceUID));
  const int32_t size = record.imageSize;  // Clearing also wipes the record that a scan has lent us.
  RETURN_IF_BAD(DB_clearRecord(number));
  if (study) study->removeImage(size);
  return StatusNormal;
}

}  // namespace zolpren
