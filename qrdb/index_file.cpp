#include "qrdb/index_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "support/console/console.h"
#include "support/platform/directory.h"

namespace zolpren {
namespace {

constexpr int64_t kSuspiciousPosition = 0x2000000;

/// Enough to make the system calls cheap, and few enough to stay in the processor's cache.
constexpr size_t kRecordsPerBlock = 28;

int64_t seekOrReport(int descriptor, int64_t offset, int origin, std::string_view failure) {
  const int64_t position = seekDescriptor(descriptor, offset, origin);
  if (position < 0) printLastSystemError(concat("DB_lseek: ", failure));
  return position;
}

}  // namespace

int64_t DB_lseek(int descriptor, int64_t offset, int origin) {
  if (offset < 0) printErrorLine("*** DB ALERT: attempt to seek before begining of file");

  const int64_t current = seekOrReport(descriptor, 0, SEEK_CUR, "cannot get current position");
  if (current < 0) return current;
  const int64_t end = seekOrReport(descriptor, 0, SEEK_END, "cannot get end of file position");
  if (end < 0) return end;
  if (seekOrReport(descriptor, current, SEEK_SET, "cannot reset current position") < 0) return -1;

  const int64_t position =
      seekOrReport(descriptor, offset, origin, concat("cannot seek to ", offset));
  if (position > kSuspiciousPosition) {
    printErrorLine("*** DB ALERT: attempt to seek beyond ", kSuspiciousPosition, " bytes");
  }
  if (end > 0 && position > end) {
    printErrorLine("*** DB ALERT: attempt to seek beyond end of file");
    printErrorLine("              offset=", offset, " filesize=", end);
  }
  return position;
}

StatusCondition DcmQRIndexFile::openIndexFile(const PlainString& path) {
  // A link could lead our writes to any file; the folder, though, may be reached through one.
  file_ = File::open(path, O_RDWR | O_CREAT | O_NOFOLLOW);
  if (file_.isOpen()) return StatusNormal;
  if (errno == ELOOP && isSymbolicLink(path)) {
    printErrorLine(path, ": a symbolic link, which the index file must not be");
  } else {
    printLastSystemError(path);
  }
  return DcmQRIndexDatabaseError;
}

StatusCondition DcmQRIndexFile::applyLock(FileLockOperation operation, std::string_view caller) {
  // Between two locks, others may write.
  block_.truncate(0);
  inUseBelow_ = 0;
  if (flockEmulation(file_.descriptor(), operation) == 0) return StatusNormal;
  printLastSystemError(caller);
  return DcmQRIndexDatabaseError;
}

StatusCondition DcmQRIndexFile::DB_lock(bool exclusive) {
  return applyLock(exclusive ? FileLockOperation::exclusive : FileLockOperation::shared, "DB_lock");
}

StatusCondition DcmQRIndexFile::DB_unlock() {
  return applyLock(FileLockOperation::unlock, "DB_unlock");
}

StatusCondition DcmQRIndexFile::readAt(int64_t offset, std::span<std::byte> out) {
  const bool done =
      DB_lseek(file_.descriptor(), offset, SEEK_SET) >= 0 && file_.read(out) == out.size();
  return done ? StatusNormal : DcmQRIndexDatabaseError;
}

StatusCondition DcmQRIndexFile::writeAt(int64_t offset, std::span<const std::byte> data) {
  const bool done = DB_lseek(file_.descriptor(), offset, SEEK_SET) >= 0 && file_.write(data);
  return done ? StatusNormal : DcmQRIndexDatabaseError;
}

StatusCondition DcmQRIndexFile::DB_readStudyDescriptors(DcmQRStudyDescriptors& descriptors) {
  return readAt(0, std::as_writable_bytes(std::span(descriptors)));
}

StatusCondition DcmQRIndexFile::DB_writeStudyDescriptors(const DcmQRStudyDescriptors& descriptors) {
  return writeAt(0, std::as_bytes(std::span(descriptors)));
}

StatusCondition DcmQRIndexFile::loadStudyDescriptors(DcmQRStudyDescriptors& descriptors) {
  const auto size = file_.size();
  if (!size) return DcmQRIndexDatabaseError;
  if (*size >= sizeof descriptors) return DB_readStudyDescriptors(descriptors);
  descriptors.fill({});
  return StatusNormal;
}

StatusCondition DcmQRIndexFile::DB_readRecord(int32_t number, DcmQRIndexRecord& record) {
  if (number < 0) return DcmQRIndexDatabaseError;
  DcmQRIndexRecord read;
  RETURN_IF_BAD(readAt(recordOffset(number), std::as_writable_bytes(std::span(&read, 1))));
  DB_bindRecordAttributes(read, /*keep=*/true);
  record = read;
  return StatusNormal;
}

StatusCondition DcmQRIndexFile::writeRecord(int32_t number, const DcmQRIndexRecord& record) {
  if (number < 0) return DcmQRIndexDatabaseError;
  RETURN_IF_BAD(writeAt(recordOffset(number), std::as_bytes(std::span(&record, 1))));
  if (DcmQRIndexRecord* cached = inBlock(number)) *cached = record;
  if (!record.inUse()) inUseBelow_ = std::min(inUseBelow_, number);
  return StatusNormal;
}

StatusCondition DcmQRIndexFile::DB_clearRecord(int32_t number) { return writeRecord(number, {}); }

StatusCondition DcmQRIndexFile::findUnusedPlace(int32_t& number, const DcmQRIndexRecord*& place) {
  number = inUseBelow_;
  RETURN_IF_BAD(peekRecord(number, place));
  while (place && place->inUse())
    RETURN_IF_BAD(peekRecord(++number, place));
  return StatusNormal;
}

StatusCondition DcmQRIndexFile::DB_addRecord(int32_t& number, const DcmQRIndexRecord& record) {
  const DcmQRIndexRecord* place = nullptr;
  RETURN_IF_BAD(findUnusedPlace(number, place));
  return writeRecord(number, record);
}

bool DcmQRIndexFile::holdsStudyDescriptors() const {
  const auto size = file_.size();
  return size && *size >= sizeof(DcmQRStudyDescriptors);
}

StatusCondition DcmQRIndexFile::reserveRecordPlace(const DcmQRStudyDescriptors& descriptors) {
  int32_t number = 0;
  const DcmQRIndexRecord* place = nullptr;
  RETURN_IF_BAD(findUnusedPlace(number, place));
  const auto size = file_.size();
  // Clearing a record that the store evicts or replaces writes over it, and where a sparse copy or
  // a restore left holes even that needs room, which a full disk must refuse before anything goes.
  // A file system that cannot give room ahead leaves it to the writes below.
  if (size && !file_.allocate(*size) && (errno == ENOSPC || errno == EDQUOT)) {
    printLastSystemError("DB: no room for the index file");
    return DcmQRIndexDatabaseError;
  }
  // Written again as they are, the pages of zeros that a sparse copy or a restore left as holes
  // take their room on the disk now, and so does a new place at the end. Below a first record the
  // descriptors would be a hole themselves.
  if (DB_writeStudyDescriptors(descriptors).good() && DB_clearRecord(number).good()) {
    return StatusNormal;
  }
  // What part of a new place did arrive would only puzzle other readers.
  if (size && !file_.truncate(*size)) printLastSystemError("DB: cannot restore the index file");
  return DcmQRIndexDatabaseError;
}

StatusCondition DcmQRIndexFile::DB_beginRecordLoop(int32_t& counter) {
  counter = -1;
  block_.truncate(0);
  inUseBelow_ = 0;
  const bool seekable = DB_lseek(file_.descriptor(), recordOffset(0), SEEK_SET) >= 0;
  return seekable ? StatusNormal : DcmQRIndexDatabaseError;
}

StatusCondition DcmQRIndexFile::DB_nextRecord(int32_t& counter, DcmQRIndexRecord& record) {
  const DcmQRIndexRecord* next = nullptr;
  RETURN_IF_BAD(advance(counter, next));
  if (!next) return DcmQRIndexDatabaseError;
  record = *next;
  DB_bindRecordAttributes(record, /*keep=*/true);
  return StatusNormal;
}

StatusCondition DcmQRIndexFile::advance(int32_t& counter, const DcmQRIndexRecord*& record) {
  do {
    RETURN_IF_BAD(peekRecord(++counter, record));
  } while (record && !record->inUse());
  return StatusNormal;
}

DcmQRIndexRecord* DcmQRIndexFile::inBlock(int32_t number) {
  const auto records = block_.as<DcmQRIndexRecord>();
  const auto index = static_cast<size_t>(int64_t{number} - blockStart_);
  return index < records.size() ? &records[index] : nullptr;
}

StatusCondition DcmQRIndexFile::peekRecord(int32_t number, const DcmQRIndexRecord*& record) {
  record = inBlock(number);
  if (!record) {
    if (number < 0 || number == INT32_MAX ||
        block_.resize(kRecordsPerBlock * sizeof(DcmQRIndexRecord)).bad()) {
      return DcmQRIndexDatabaseError;
    }
    // A part of a record at the end is what an interrupted writer left, and counts as nothing.
    const auto count = file_.readAt(static_cast<uint64_t>(recordOffset(number)), block_.bytes());
    block_.truncate(count.value_or(0));
    blockStart_ = number;
    if (!count) return DcmQRIndexDatabaseError;
    record = inBlock(number);
  }
  if (record && record->inUse() && number == inUseBelow_) ++inUseBelow_;
  return StatusNormal;
}

StatusCondition DcmQRIndexFile::markReviewed(int32_t number, std::string_view instanceUid) {
  DcmQRIndexRecord record;
  {
    const Lock reading(*this, /*exclusive=*/false);
    RETURN_IF_BAD(reading.condition());
    RETURN_IF_BAD(DB_readRecord(number, record));
  }
  if (!record.isNew) return StatusNormal;

  const Lock writing(*this, /*exclusive=*/true);
  RETURN_IF_BAD(writing.condition());
  RETURN_IF_BAD(DB_readRecord(number, record));
  if (!instanceUid.empty() && record.value(tag::SOPInstanceUID) != instanceUid) {
    return DcmQRIndexDatabaseError;
  }
  if (!record.isNew) return StatusNormal;
  record.isNew = 0;
  return writeRecord(number, record);
}

}  // namespace zolpren
