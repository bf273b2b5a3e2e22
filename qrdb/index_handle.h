#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "qrdb/database_handle.h"
#include "qrdb/index_file.h"
#include "qrdb/query.h"
#include "support/util/file_names.h"

namespace zolpren {

class DcmQRConfigFile;

/// What became of a stored file that the index let go.
struct StoredFileRemoval {
  enum class Outcome : uint8_t { removed, retained, failed };
  Outcome outcome;
  /// Why the file stays: a reason to keep it, or the system's error text.
  PlainString reason;
};

/// The database of one storage area: a folder of DICOM files with their index file.
///
/// Any number of processes may share the folder. Each request locks the index itself; a find or a
/// move keeps its shared lock until it ends, and until then every store waits. A store, prune,
/// listing or review on the same handle ends it early: if it had more to give, its next call fails
/// with Unable to Process and a status detail of an Error Comment and, of a move, the Number of
/// Failed Sub-operations that it will not hand out.
class DcmQRIndexHandle : public DcmQRDatabaseHandle, public DcmQRIndexFile {
 public:
  /// A limit that is negative or above what the format allows becomes the latter. When `result` is
  /// bad, the handle may only be destroyed.
  DcmQRIndexHandle(std::string_view storageArea, int32_t maxStudies, int32_t maxBytesPerStudy,
                   StatusCondition& result);

  const PlainString& storageAreaPath() const { return storageArea_; }
  const PlainString& indexFilePath() const { return indexFilePath_; }
  int getOptionLevel() const { return debugLevel_; }
  /// Whether files are deleted when the quota or a newer copy drops their records. On at first.
  void enableQuotaSystem(bool enable) { deleteFiles_ = enable; }

  StatusCondition storeFileNameFor(std::string_view sopClassUid, std::string_view sopInstanceUid,
                                   PlainString& fileName) override;
  StatusCondition DB_storeRequest(std::string_view sopClassUid, std::string_view sopInstanceUid,
                                  std::string_view fileName, DcmQRDatabaseStatus& status,
                                  bool isNew = true) override;

  StatusCondition DB_startFindRequest(std::string_view sopClassUid, const DcmDataset& identifier,
                                      DcmQRDatabaseStatus& status) override;
  StatusCondition DB_nextFindResponse(std::unique_ptr<DcmDataset>& response,
                                      DcmQRDatabaseStatus& status) override;
  StatusCondition abortFindRequest(DcmQRDatabaseStatus& status) override;

  StatusCondition DB_startMoveRequest(std::string_view sopClassUid, const DcmDataset& identifier,
                                      DcmQRDatabaseStatus& status) override;
  StatusCondition nextMoveResult(PlainString& sopClassUid, PlainString& sopInstanceUid,
                                 PlainString& fileName, uint16_t& remaining,
                                 DcmQRDatabaseStatus& status) override;
  StatusCondition abortMoveRequest(DcmQRDatabaseStatus& status) override;

  /// Clears the record's is-new flag, and ends a running find or move, whose lock could not stay.
  /// Meanwhile the place can go to another object: with `instanceUid`, that is a failure.
  StatusCondition DB_instanceReviewed(int32_t number, std::string_view instanceUid = {});

  /// Deletes `fileName` for the quota, a newer copy or a deletion, unless it must stay: only a
  /// regular file inside the storage area goes, and never the index file. The name is followed
  /// from the area's folder through no symbolic link, in one act with the deletion, so that no
  /// renaming within the area meanwhile can lead it to a file outside.
  StoredFileRemoval removeStoredFile(const PlainString& fileName) const;

  StatusCondition DB_pruneInvalidRecords() override;
  /// Lists descriptors and records on the console's output stream.
  StatusCondition printIndex();

  void setOptionLevel(int debugLevel) override { debugLevel_ = debugLevel; }
  void setKeyChecking(bool checkFind, bool checkMove) override;

 private:
  /// A running find or move.
  struct Request {
    Request(DcmQRIndexFile& file, DcmQRQuery asked)
        : lock(file, /*exclusive=*/false), query(std::move(asked)) {}

    Lock lock;
    DcmQRQuery query;
    int32_t counter = -1;
    /// Of a find: the values of the next response, if there is one, and whom the others were about.
    std::optional<std::vector<DcmQRIdentifierElement>> nextResponse;
    std::unordered_set<PlainString> answered;
    /// Of a move: the numbers of the records still to come.
    std::deque<int32_t> moveList;
  };

  /// Parses and checks the identifier, takes the lock and starts the record loop.
  StatusCondition beginRequest(DcmQRService service, std::string_view sopClassUid,
                               const DcmDataset& identifier, DcmQRDatabaseStatus& status);
  /// Both end the request and release its lock.
  StatusCondition endRequest(DcmQRDatabaseStatus& status, DcmQRStatusCode code);
  StatusCondition failRequest(DcmQRDatabaseStatus& status);
  /// Ends the request for a call that needs the index without its lock. If it had more to give,
  /// its next call fails, so that no caller takes what it gave for all there was.
  void interruptRequest();
  /// That failure: Unable to Process, with a detail that says why and, of a move, how many objects
  /// it will not hand out.
  StatusCondition failInterruptedRequest(DcmQRDatabaseStatus& status);

  StatusCondition findNextMatch(Request& request);
  /// Both look at the record's unique keys down to the query level.
  static bool DB_UIDAlreadyFound(const Request& request, const DcmQRIndexRecord& record);
  static void DB_UIDAddFound(Request& request, const DcmQRIndexRecord& record);

  StatusCondition registerRecord(DcmQRIndexRecord& record);
  /// The descriptor of the study, else a free one within the limit on studies, else null.
  DcmQRStudyDescriptor* DB_findStudyDescriptor(DcmQRStudyDescriptors& descriptors,
                                               std::string_view studyUid) const;
  /// A record that a new one replaces: one of the same file under any name, which stays, or, if
  /// the study is known already, an earlier copy of the instance, whose file goes.
  struct EarlierRecord {
    int32_t number;
    DcmQRIndexRecord record;
    bool removeFile;
  };
  /// Changes nothing.
  StatusCondition DB_findDuplicateImages(const DcmQRIndexRecord& added,
                                         DcmQRStudyDescriptors& descriptors,
                                         std::vector<EarlierRecord>& earlier);
  /// Evicts what the quota demands for one more image of the study, and gives its descriptor.
  StatusCondition DB_makeRoomForStudy(DcmQRStudyDescriptors& descriptors, std::string_view studyUid,
                                      int32_t imageSize, DcmQRStudyDescriptor*& study);
  static void countImage(DcmQRStudyDescriptor& study, std::string_view studyUid, int32_t imageSize);
  /// Everything of `registerRecord` that comes after the lock.
  StatusCondition addRecordWithinQuota(DcmQRIndexRecord& record,
                                       DcmQRStudyDescriptors& descriptors);
  StatusCondition DB_purgeOldestStudy(DcmQRStudyDescriptors& descriptors,
                                      DcmQRStudyDescriptor*& emptied);
  StatusCondition deleteOldestImages(DcmQRStudyDescriptor& study, int64_t bytesToFree);
  void DB_removeImageFile(const PlainString& fileName) const;
  /// Clears the record and takes it off the sums of its study.
  StatusCondition forgetRecord(int32_t number, const DcmQRIndexRecord& record,
                               DcmQRStudyDescriptors& descriptors);

  PlainString storageArea_;
  PlainString indexFilePath_;
  size_t maxStudies_;
  int32_t maxBytesPerStudy_;
  bool deleteFiles_ = true;
  bool checkFindKeys_ = false;
  bool checkMoveKeys_ = false;
  int debugLevel_ = 0;
  UniqueFileNameCreator nameCreator_;
  std::optional<Request> request_;
  /// Set by `interruptRequest` to the objects that the move will not hand out, none for a find.
  std::optional<size_t> interrupted_;
};

/// Opens the storage area that the configuration gives to the called AE title.
class DcmQRIndexHandleFactory : public DcmQRDatabaseHandleFactory {
 public:
  /// `configuration` must outlive the factory.
  explicit DcmQRIndexHandleFactory(const DcmQRConfigFile& configuration)
      : configuration_(configuration) {}

  std::unique_ptr<DcmQRDatabaseHandle> createHandle(std::string_view callingAETitle,
                                                    std::string_view calledAETitle,
                                                    StatusCondition& result) const override;

 private:
  const DcmQRConfigFile& configuration_;
};

/// `printIndex` for a storage area; nothing when that cannot be opened.
void printIndexFile(std::string_view storageArea);

}  // namespace zolpren
