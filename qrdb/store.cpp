#include <atomic>
#include <cerrno>

#include "data/file/file_format.h"
#include "data/uid/uid_tables.h"
#include "data/uid/uids.h"
#include "qrdb/index_handle.h"
#include "support/console/console.h"
#include "support/platform/clock.h"
#include "support/platform/directory.h"
#include "support/platform/process.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr int kMaxReservationAttempts = 1024;
constexpr size_t kMaxLengthBeforeSignedMark = 118;

/// Differs between processes and between calls, since the time alone does not.
uint32_t nextNameSeed() {
  static constinit std::atomic<uint32_t> calls = 0;
  constexpr uint32_t kSpread = 0x9E3779B1;
  return static_cast<uint32_t>(currentEpochSeconds()) + currentProcessId() * kSpread + calls++;
}

PlainString describeReport(std::string_view sopClassUid, const DcmItem& dataset) {
  const char* name = uidNameOf(sopClassUid);
  PlainString text = name ? name : "unknown SR";
  for (const DcmTagId id :
       {tag::VerificationFlag, tag::CompletionFlag, tag::CompletionFlagDescription}) {
    if (dataset.containsTag(id)) text += ", " + dataset.valueString(id);
  }
  return text;
}

PlainString describeContent(std::string_view sopClassUid, const DcmItem& dataset) {
  if (sopClassUid == uid::HardcopyGrayscaleImageStorage) return "Hardcopy Grayscale Image";
  if (sopClassUid == uid::StoredPrintStorage) return "Stored Print";
  if (sopClassUid == uid::BasicTextSR || sopClassUid == uid::EnhancedSR ||
      sopClassUid == uid::ComprehensiveSR) {
    return describeReport(sopClassUid, dataset);
  }
  const bool isState = sopClassUid == uid::GrayscaleSoftcopyPresentationStateStorage;
  return dataset.valueString(isState ? tag::ContentDescription : tag::ImageComments);
}

PlainString describeInstance(std::string_view sopClassUid, const DcmItem& dataset) {
  PlainString text = describeContent(sopClassUid, dataset);
  const DcmSequenceOfItems* signatures = nullptr;
  if (text.length() <= kMaxLengthBeforeSignedMark &&
      dataset.findSequence(tag::DigitalSignaturesSequence, signatures, /*intoSub=*/true).good() &&
      signatures->count() > 0) {
    text += text.empty() ? "Signed Instance" : " (Signed)";
  }
  return text;
}

DcmQRIndexRecord makeRecord(std::string_view sopClassUid, std::string_view fileName,
                            const DcmItem& dataset) {
  DcmQRIndexRecord record;
  DB_initRecord(record);
  DB_bindRecordAttributes(record, /*keep=*/false);
  record.setFileName(fileName);
  record.setSopClassUid(sopClassUid);
  for (size_t slot = 0; slot < kIndexSlots.size(); ++slot) {
    const DcmElement* element = dataset.find(kIndexSlots[slot].id);
    record.setValueAt(slot, element ? element->text() : "");
  }
  record.setDescription(describeInstance(sopClassUid, dataset));
  return record;
}

}  // namespace

StatusCondition DcmQRIndexHandle::storeFileNameFor(std::string_view sopClassUid,
                                                   std::string_view /*sopInstanceUid*/,
                                                   PlainString& fileName) {
  const char* modality = modalityOfSOPClass(sopClassUid);
  const PlainString prefix = concat(modality ? modality : "XX", '_');
  for (int attempt = 0; attempt < kMaxReservationAttempts; ++attempt) {
    if (!nameCreator_.makeFilename(nextNameSeed(), storageArea_, prefix, ".dcm", fileName)) break;
    if (fileName.length() > kMaxIndexPathLength) break;
    if (File::open(fileName, O_WRONLY | O_CREAT | O_EXCL).isOpen()) return StatusNormal;
    if (errno != EEXIST) break;
  }
  fileName.clear();
  return DcmQRIndexDatabaseError;
}

StatusCondition DcmQRIndexHandle::DB_storeRequest(std::string_view sopClassUid,
                                                  std::string_view /*sopInstanceUid*/,
                                                  std::string_view fileName,
                                                  DcmQRDatabaseStatus& status, bool isNew) {
  using enum DcmQRStatusCode;
  // A cut name would be another file's, and the quota would delete that one some day.
  if (fileName.size() > kMaxIndexPathLength) return status.fail(unableToProcess);

  DcmFileFormat file;
  if (const StatusCondition loaded = file.loadFromFile(fileName); loaded.bad()) {
    printErrorLine("DB: Cannot open file: ", fileName, ": ", loaded.text());
    return status.fail(unableToProcess);
  }
  const auto size = File::open(fileName, O_RDONLY).size();
  if (!size) return status.fail(unableToProcess);
  // Refuse before anything is evicted, the earlier copy of this instance above all.
  if (*size > static_cast<uint64_t>(maxBytesPerStudy_) || maxStudies_ == 0) {
    return status.fail(outOfResources);
  }

  DcmQRIndexRecord record = makeRecord(sopClassUid, fileName, file.dataset());
  record.imageSize = static_cast<int32_t>(*size);
  record.isNew = isNew ? 1 : 0;
  return registerRecord(record).good() ? status.succeed() : status.fail(outOfResources);
}

StatusCondition DcmQRIndexHandle::registerRecord(DcmQRIndexRecord& record) {
  interruptRequest();
  const Lock lock(*this, /*exclusive=*/true);
  RETURN_IF_BAD(lock.condition());
  record.recordedDate = static_cast<double>(currentEpochSeconds());

  DcmQRStudyDescriptors descriptors;
  RETURN_IF_BAD(loadStudyDescriptors(descriptors));
  StatusCondition result = addRecordWithinQuota(record, descriptors);
  // The sums follow the records that went, whether or not the new one came. An index too short for
  // them has no records either, and stays as it was.
  if (holdsStudyDescriptors()) result.keepFirstFailure(DB_writeStudyDescriptors(descriptors));
  return result;
}

StatusCondition DcmQRIndexHandle::addRecordWithinQuota(DcmQRIndexRecord& record,
                                                       DcmQRStudyDescriptors& descriptors) {
  const std::string_view studyUid = record.value(tag::StudyInstanceUID);
  std::vector<EarlierRecord> earlier;
  RETURN_IF_BAD(DB_findDuplicateImages(record, descriptors, earlier));
  // A full disk can refuse the room that the record and the descriptors need; let it do so before
  // anything is taken away. After the walk above this reads nothing more.
  RETURN_IF_BAD(reserveRecordPlace(descriptors));
  for (const EarlierRecord& duplicate : earlier) {
    RETURN_IF_BAD(forgetRecord(duplicate.number, duplicate.record, descriptors));
    if (duplicate.removeFile) DB_removeImageFile(PlainString(duplicate.record.fileName()));
  }
  DcmQRStudyDescriptor* study = nullptr;
  RETURN_IF_BAD(DB_makeRoomForStudy(descriptors, studyUid, record.imageSize, study));
  int32_t number = 0;
  RETURN_IF_BAD(DB_addRecord(number, record));
  countImage(*study, studyUid, record.imageSize);
  return StatusNormal;
}

StatusCondition DcmQRIndexHandle::DB_findDuplicateImages(const DcmQRIndexRecord& added,
                                                         DcmQRStudyDescriptors& descriptors,
                                                         std::vector<EarlierRecord>& earlier) {
  const std::string_view instanceUid = added.value(tag::SOPInstanceUID);
  const bool knownStudy = findStudyInUse(descriptors, added.value(tag::StudyInstanceUID));
  // Most names lie in the storage area. Looked up from its folder, they spare walking the folder's
  // path once for each record.
  const File area = File::open(storageArea_, O_PATH | O_DIRECTORY);
  const PlainString areaPrefix = concat(storageArea_, kPathSeparator);
  const auto identityOf = [&](std::string_view name) {
    const size_t prefix = areaPrefix.size();
    // From the folder, a rest that begins with a separator would name another file.
    if (area.isOpen() && name.starts_with(areaPrefix) && name.size() > prefix &&
        name[prefix] != kPathSeparator) {
      return regularFileIdentityIn(area, PlainString(name.substr(prefix)));
    }
    return regularFileIdentity(PlainString(name));
  };
  const auto addedFile = identityOf(added.fileName());

  return forEachRecord([&](int32_t number, const DcmQRIndexRecord& record) -> StatusCondition {
    // The record of the file under any of its names must go, or its eviction would delete it.
    const bool sameFile = record.fileName() == added.fileName() ||
                          (addedFile && identityOf(record.fileName()) == addedFile);
    const bool sameInstance =
        !instanceUid.empty() && record.value(tag::SOPInstanceUID) == instanceUid;
    if (sameFile || (sameInstance && knownStudy)) {
      earlier.push_back({number, record, /*removeFile=*/!sameFile});
    }
    return StatusNormal;
  });
}

}  // namespace zolpren
