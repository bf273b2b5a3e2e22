#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/base/viewer_log.h"
#include "app/database/index_cache.h"

namespace zolpren {

class DcmQRIndexHandle;

/// What the database keeps. Beyond these the oldest study, or its oldest objects, are deleted.
inline constexpr int32_t kDatabaseMaxStudies = 200;
inline constexpr int32_t kDatabaseMaxBytesPerStudy = 0x40000000;

/// The three UIDs under which an object is listed. They are borrowed.
struct InstanceAddress {
  bool isComplete() const { return !study.empty() && !series.empty() && !instance.empty(); }

  std::string_view study;
  std::string_view series;
  std::string_view instance;
};

enum class FileDeletion : int32_t { notTried = 0, deleted = 1, kept = 2 };

/// Browses the database folder, finds its files and deletes them.
///
/// The first use takes a shared lock on the index and keeps it, with the cache and the selection,
/// until `releaseIndexFile`. Meanwhile no other process can store anything. Every failure is
/// `DcmCondIllegalCall`. Positions count from 0.
class IndexBrowser {
 public:
  IndexBrowser(const ViewerConfiguration& configuration, const ViewerLog& log);
  IndexBrowser(const IndexBrowser&) = delete;
  IndexBrowser& operator=(const IndexBrowser&) = delete;
  ~IndexBrowser();

  // Locks.

  StatusCondition lockIndexFile();
  /// The shared lock is given up first, so others may write in between.
  StatusCondition lockIndexFileExclusive();
  StatusCondition releaseIndexFile();
  /// As `releaseIndexFile`, but fails without the exclusive lock.
  StatusCondition unlockIndexFileExclusive();

  /// Whether anyone else has written the index since the last call. Taking note of the index sets
  /// its time to a day before our start, which no writer would do.
  bool indexFileChanged();
  void resetIndexFileTime();

  // Selecting. It moves the levels below to their first entries, and reads that instance's record.

  size_t numberOfStudies();
  size_t numberOfSeries() const;
  size_t numberOfInstances() const;

  StatusCondition selectStudy(size_t position);
  StatusCondition selectStudy(std::string_view studyUID);
  StatusCondition selectSeries(size_t position);
  StatusCondition selectSeries(std::string_view seriesUID);
  StatusCondition selectInstance(size_t position);
  StatusCondition selectInstance(std::string_view instanceUID);
  /// Searches all studies. An empty `classUID` matches every class.
  StatusCondition selectInstance(std::string_view instanceUID, std::string_view classUID);
  StatusCondition selectInstance(std::string_view studyUID, std::string_view seriesUID,
                                 std::string_view instanceUID);

  /// Without a selection these say "new" and "image".
  ReviewStatus studyStatus() const;
  ReviewStatus seriesStatus() const;
  ReviewStatus instanceStatus() const;
  InstanceType seriesType() const;
  InstanceType instanceType() const;

  /// Null without a selection. Entries last until `cacheGeneration` changes.
  const StudyEntry* selectedStudy() const { return cache_.studies.current(); }
  const SeriesEntry* selectedSeries() const;
  const InstanceEntry* selectedInstance() const;
  uint64_t cacheGeneration() const { return cacheGeneration_; }

  // The record of the instance that was selected last.

  PlainString getStudyInstanceUID() const { return record_.value(tag::StudyInstanceUID); }
  PlainString getStudyDescription() const { return record_.value(tag::StudyDescription); }
  PlainString getStudyDate() const { return record_.value(tag::StudyDate); }
  PlainString getStudyTime() const { return record_.value(tag::StudyTime); }
  PlainString getReferringPhysiciansName() const {
    return record_.value(tag::ReferringPhysiciansName);
  }
  PlainString getAccessionNumber() const { return record_.value(tag::AccessionNumber); }
  PlainString getNameOfPhysiciansReadingStudy() const {
    return record_.value(tag::NameOfPhysiciansReadingStudy);
  }

  PlainString getPatientsName() const { return record_.value(tag::PatientsName); }
  PlainString getPatientID() const { return record_.value(tag::PatientID); }
  PlainString getPatientsBirthDate() const { return record_.value(tag::PatientsBirthDate); }
  PlainString getPatientsBirthTime() const { return record_.value(tag::PatientsBirthTime); }
  PlainString getPatientsSex() const { return record_.value(tag::PatientsSex); }
  PlainString getOtherPatientNames() const { return record_.value(tag::OtherPatientNames); }
  PlainString getOtherPatientIDs() const { return record_.value(tag::OtherPatientIDs); }
  PlainString getEthnicGroup() const { return record_.value(tag::EthnicGroup); }

  PlainString getSeriesInstanceUID() const { return record_.value(tag::SeriesInstanceUID); }
  PlainString getModality() const { return record_.value(tag::Modality); }
  PlainString getSeriesDescription() const { return record_.value(tag::SeriesDescription); }
  PlainString getSeriesNumber() const { return record_.value(tag::SeriesNumber); }
  PlainString getSeriesDate() const { return record_.value(tag::SeriesDate); }
  PlainString getSeriesTime() const { return record_.value(tag::SeriesTime); }
  PlainString getSeriesPerformingPhysiciansName() const {
    return record_.value(tag::PerformingPhysiciansName);
  }
  PlainString getSeriesProtocolName() const { return record_.value(tag::ProtocolName); }
  PlainString getSeriesOperatorsName() const { return record_.value(tag::OperatorsName); }

  PlainString getSOPInstanceUID() const { return record_.value(tag::SOPInstanceUID); }
  PlainString getInstanceNumber() const { return record_.value(tag::InstanceNumber); }
  PlainString getPresentationLabel() const { return record_.value(tag::ContentLabel); }
  PlainString getSOPClassUID() const { return record_.sopClassUid(); }
  PlainString getInstanceDescription() const { return record_.description(); }
  PlainString getFilenameOfRecord() const { return record_.fileName(); }

  // Finding files. This leaves the selection alone.

  std::optional<PlainString> getFilename(std::string_view studyUID, std::string_view seriesUID,
                                         std::string_view instanceUID);

  /// Locks the index and finds the file, or logs "`action` failed: " and the reason.
  StatusCondition lookUpFile(std::string_view action, const InstanceAddress& address,
                             PlainString& fileName);
  /// The same for an address that the user gave: an empty UID is logged as invalid.
  StatusCondition lookUpRequestedFile(std::string_view action, const InstanceAddress& address,
                                      PlainString& fileName);

  /// Gives the file of `lookUpRequestedFile` to `load`, and marks what was loaded if asked to.
  StatusCondition loadRequestedFile(std::string_view action, const InstanceAddress& address,
                                    bool markReviewed,
                                    const std::function<StatusCondition(const PlainString&)>& load);

  // Changing the database. Each change releases the index.

  StatusCondition instanceReviewed(std::string_view studyUID, std::string_view seriesUID,
                                   std::string_view instanceUID);

  /// A file that cannot be deleted, or lies outside the folder, stays while its record goes.
  StatusCondition deleteStudy(std::string_view studyUID);
  StatusCondition deleteSeries(std::string_view studyUID, std::string_view seriesUID);
  StatusCondition deleteInstance(std::string_view studyUID, std::string_view seriesUID,
                                 std::string_view instanceUID);

  /// Only while the index is locked, and only what `DcmQRIndexHandle::removeStoredFile` allows.
  FileDeletion deleteImageFile(const PlainString& fileName) const;

  /// -1 without one.
  static int32_t findStudyDescriptorIndex(const DcmQRStudyDescriptors& descriptors,
                                          std::string_view studyUID);

 private:
  /// How much of an address says what to delete.
  enum class DeletionScope : uint8_t { study, series, instance };
  using Instances = std::vector<const InstanceEntry*>;

  StatusCondition buildIndexCache();
  void clearIndexCache();
  /// Runs `write` so that `indexFileChanged` does not take it for another's.
  StatusCondition writeUnnoticed(const std::function<StatusCondition()>& write);

  template <typename Key>
  SeriesEntry* selectInStudy(Key key);
  template <typename Key>
  InstanceEntry* selectInSeries(Key key);
  StatusCondition enterStudy(StudyEntry* study);
  StatusCondition enterSeries(SeriesEntry* series);
  StatusCondition readRecordOf(const InstanceEntry* instance);

  StatusCondition deleteObjects(const InstanceAddress& address, DeletionScope scope);
  Instances instancesAt(const InstanceAddress& address, DeletionScope scope);
  StatusCondition deleteUnderLock(const InstanceAddress& address, DeletionScope scope);

  const ViewerConfiguration& configuration_;
  const ViewerLog& log_;

  std::unique_ptr<DcmQRIndexHandle> handle_;
  bool lockedExclusively_ = false;
  /// Empty until the index has been opened once.
  PlainString indexFileName_;
  int64_t indexTimeStamp_;

  IndexCache cache_;
  uint64_t cacheGeneration_ = 0;
  DcmQRIndexRecord record_;
  std::optional<int32_t> recordNumber_;
};

}  // namespace zolpren
