#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "qrdb/database_handle.h"
#include "qrdb/index_format.h"
#include "support/base/buffer.h"
#include "support/platform/file.h"

namespace zolpren {

/// `lseek`, with alerts on the console for positions that no sound index has.
int64_t DB_lseek(int descriptor, int64_t offset, int origin);

/// The descriptors, records and lock of one open index file.
///
/// Every failure is `DcmQRIndexDatabaseError`. The caller holds the lock, shared to read and
/// exclusive to write. It belongs to this object, so two of them in one process wait for each
/// other.
class DcmQRIndexFile {
 public:
  /// Both wait until the lock is granted or released. Closing the file releases it too.
  StatusCondition DB_lock(bool exclusive);
  StatusCondition DB_unlock();

  /// Fails for a new file, which has no descriptors yet.
  StatusCondition DB_readStudyDescriptors(DcmQRStudyDescriptors& descriptors);
  StatusCondition DB_writeStudyDescriptors(const DcmQRStudyDescriptors& descriptors);

  /// Reads the place of that number, in use or not. Fails beyond the last one.
  StatusCondition DB_readRecord(int32_t number, DcmQRIndexRecord& record);
  StatusCondition DB_clearRecord(int32_t number);
  /// Takes the first unused place, or a new one at the end.
  StatusCondition DB_addRecord(int32_t& number, const DcmQRIndexRecord& record);

  /// A walk through the records in use. `DB_nextRecord` leaves the record's number in `counter`;
  /// at the end it fails, with the number of places there.
  StatusCondition DB_beginRecordLoop(int32_t& counter);
  StatusCondition DB_nextRecord(int32_t& counter, DcmQRIndexRecord& record);

  /// Calls `visit(number, record)`, which may clear records, for each one in use, up to the first
  /// bad condition. Unlike with the walk above, nothing is copied and the end is not a failure.
  template <typename Visitor>
  StatusCondition forEachRecord(Visitor visit) {
    int32_t number = 0;
    RETURN_IF_BAD(DB_beginRecordLoop(number));
    for (const DcmQRIndexRecord* record = nullptr;;) {
      RETURN_IF_BAD(advance(number, record));
      if (!record) return StatusNormal;
      RETURN_IF_BAD(visit(number, *record));
    }
  }

 protected:
  /// Clears the record's is-new flag. Takes the locks that it needs, and leaves none.
  /// Meanwhile the place can go to another object: with `instanceUid`, that is a failure.
  StatusCondition markReviewed(int32_t number, std::string_view instanceUid);

  /// Holds the lock for the length of a scope, if `condition()` is good.
  class [[nodiscard]] Lock {
   public:
    Lock(DcmQRIndexFile& file, bool exclusive) : file_(file), condition_(file.DB_lock(exclusive)) {}
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() {
      if (condition_.good()) file_.DB_unlock().ignore();
    }
    StatusCondition condition() const { return condition_; }

   private:
    DcmQRIndexFile& file_;
    StatusCondition condition_;
  };

  DcmQRIndexFile() = default;
  ~DcmQRIndexFile() = default;

  /// Creates the file when it is missing.
  StatusCondition openIndexFile(const PlainString& path);

  std::optional<FileIdentity> indexFileIdentity() const { return file_.identity(); }

  /// Gives the whole file, `descriptors`, which must be those of the file, and an unused place,
  /// within the file or just beyond it, their room on the disk, so that neither clearing a record
  /// nor `DB_addRecord` nor `DB_writeStudyDescriptors` needs more of it later. Fails with the file
  /// as it was. After a walk through the records it reads nothing more.
  StatusCondition reserveRecordPlace(const DcmQRStudyDescriptors& descriptors);
  /// Whether the file is long enough to hold the descriptors.
  bool holdsStudyDescriptors() const;

  /// As `DB_readStudyDescriptors`, but a file too short to have any gives free ones.
  StatusCondition loadStudyDescriptors(DcmQRStudyDescriptors& descriptors);

  /// The place of that number, null beyond the last. It stays valid until the next read.
  StatusCondition peekRecord(int32_t number, const DcmQRIndexRecord*& record);
  /// Moves `counter` on to the next record in use and peeks at it.
  StatusCondition advance(int32_t& counter, const DcmQRIndexRecord*& record);

 private:
  StatusCondition applyLock(FileLockOperation operation, std::string_view caller);
  StatusCondition readAt(int64_t offset, std::span<std::byte> out);
  StatusCondition writeAt(int64_t offset, std::span<const std::byte> data);
  StatusCondition writeRecord(int32_t number, const DcmQRIndexRecord& record);
  /// Null when that place is not in the block.
  DcmQRIndexRecord* inBlock(int32_t number);
  /// The first unused place, or the first beyond the last.
  StatusCondition findUnusedPlace(int32_t& number, const DcmQRIndexRecord*& place);

  File file_;
  /// The records that a scan read last, from number `blockStart_` on.
  Buffer block_;
  int32_t blockStart_ = 0;
  /// Every place below this number is in use, as far as the reads since the block was last emptied
  /// tell; so a free place is looked for from here on.
  int32_t inUseBelow_ = 0;
};

}  // namespace zolpren
