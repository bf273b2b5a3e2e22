/*
 * Keeps a shared or exclusive lock on the database index and answers look-ups from a cache read
 * under that lock. Look-ups lock the index and fill the cache on demand, and the lock then stays
 * until `releaseIndexFile`, which also discards the cache and the selected record. Writes by
 * others are noticed through the index file's modification time: it is set to a known old value,
 * and any other value later counts as a change. Our own writes go through `writeUnnoticed`, which
 * restores the old value afterwards.
 */
#include "app/database/index_browser.h"

#include <utility>

#include "data/base/conditions.h"
#include "qrdb/index_handle.h"
#include "support/platform/clock.h"
#include "support/platform/directory.h"

namespace zolpren {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

int64_t aDayAgo() {
  const int64_t now = currentEpochSeconds();
  // With a clock that stands at less than a day, the subtraction would give a negative time.
  return now >= kSecondsPerDay ? now - kSecondsPerDay : now;
}

}  // namespace

IndexBrowser::IndexBrowser(const ViewerConfiguration& configuration, const ViewerLog& log)
    : configuration_(configuration), log_(log), indexTimeStamp_(aDayAgo()) {}

IndexBrowser::~IndexBrowser() {
  releaseIndexFile().ignore();
  // Others watch the time too, and ours may have hidden a write from them.
  if (!indexFileName_.empty()) touchFile(indexFileName_);
}

StatusCondition IndexBrowser::lockIndexFile() {
  if (handle_) return StatusNormal;

  StatusCondition opened;
  auto handle = std::make_unique<DcmQRIndexHandle>(
      configuration_.databaseDirectory(), kDatabaseMaxStudies, kDatabaseMaxBytesPerStudy, opened);
  if (opened.bad() || handle->DB_lock(/*exclusive=*/false).bad()) return DcmCondIllegalCall;
  // Stored only once the shared lock is held. After a failure the local handle is destroyed and
  // `handle_` stays null, so the next call tries again.
  handle_ = std::move(handle);
  indexFileName_ = handle_->indexFilePath();
  return StatusNormal;
}

StatusCondition IndexBrowser::lockIndexFileExclusive() {
  if (lockedExclusively_) return StatusNormal;
  RETURN_IF_BAD(lockIndexFile());
  lockedExclusively_ = handle_->DB_unlock().good() && handle_->DB_lock(/*exclusive=*/true).good();
  if (lockedExclusively_) return StatusNormal;
  releaseIndexFile().ignore();
  return DcmCondIllegalCall;
}

StatusCondition IndexBrowser::releaseIndexFile() {
  if (!handle_) return StatusNormal;
  // If unlocking fails, the handle and the cache are kept, so the release can be tried again.
  if (handle_->DB_unlock().bad()) return DcmCondIllegalCall;
  handle_.reset();
  lockedExclusively_ = false;
  // Others may write once the lock is gone, so cached entries can no longer be relied on. Pointers
  // to them end here.
  clearIndexCache();
  return StatusNormal;
}

StatusCondition IndexBrowser::unlockIndexFileExclusive() {
  return lockedExclusively_ ? releaseIndexFile() : DcmCondIllegalCall;
}

bool IndexBrowser::indexFileChanged() {
  // The path is known only after the index has been opened, so the first call opens it briefly. If
  // that fails, the answer is "changed".
  if (indexFileName_.empty() && lockIndexFile().good()) releaseIndexFile().ignore();
  if (indexFileName_.empty()) return true;
  if (modificationTime(indexFileName_) == indexTimeStamp_) return false;
  resetIndexFileTime();
  return true;
}

void IndexBrowser::resetIndexFileTime() {
  if (!setFileTimes(indexFileName_, indexTimeStamp_)) {
    log_.printIfVerbose("warning: cannot set database index file modification time");
    return;
  }
  // Some file systems keep coarser times than they are given. A later time is another's write.
  const int64_t kept = modificationTime(indexFileName_).value_or(indexTimeStamp_);
  // If 1001 was set and the file system keeps 1000, the difference is -1 and 1000 becomes the
  // mark; otherwise every check would report a change. A write by another process after our start
  // lies at least a day later, so it is not adopted and the next check reports it.
  if (kept - indexTimeStamp_ < kSecondsPerDay) indexTimeStamp_ = kept;
}

StatusCondition IndexBrowser::writeUnnoticed(const std::function<StatusCondition()>& write) {
  // Asked before the write, which would itself look like a change. Asking also resets the time, so
  // if others had written, the new time of our write is left in place and the next
  // `indexFileChanged` still answers true.
  const bool changedByOthers = indexFileChanged();
  const StatusCondition result = write();
  if (!changedByOthers) resetIndexFileTime();
  return result.good() ? StatusNormal : DcmCondIllegalCall;
}

StatusCondition IndexBrowser::buildIndexCache() {
  RETURN_IF_BAD(lockIndexFile());
  // An empty cache counts as not built, so an empty database is read again on each call.
  if (cache_.studies.size() > 0) return StatusNormal;

  // Filled apart from `cache_`, so that a failed read leaves no half-built cache behind.
  IndexCache cache;
  const auto add = [&cache](int32_t number, const DcmQRIndexRecord& record) -> StatusCondition {
    cache.add(number, record);
    return StatusNormal;
  };
  if (handle_->forEachRecord(add).bad()) return DcmCondIllegalCall;
  cache.updateStatuses();
  cache_ = std::move(cache);
  ++cacheGeneration_;
  return StatusNormal;
}

void IndexBrowser::clearIndexCache() {
  cache_ = {};
  // Tells holders of entry pointers that these have become invalid.
  ++cacheGeneration_;
  record_ = {};
  recordNumber_.reset();
}

std::optional<PlainString> IndexBrowser::getFilename(std::string_view studyUID,
                                                     std::string_view seriesUID,
                                                     std::string_view instanceUID) {
  if (buildIndexCache().bad()) return std::nullopt;
  const InstanceEntry* instance = cache_.findInstance(studyUID, seriesUID, instanceUID);
  if (!instance) return std::nullopt;
  return instance->fileName;
}

StatusCondition IndexBrowser::lookUpFile(std::string_view action, const InstanceAddress& address,
                                         PlainString& fileName) {
  // Locked here, although `getFilename` would do so too, so that a lock failure is not logged as
  // missing UIDs.
  RETURN_IF_BAD(log_.logIfBad(lockIndexFile(), action, " failed: could not lock index file."));
  auto found = getFilename(address.study, address.series, address.instance);
  if (!found) return log_.logIfBad(DcmCondIllegalCall, action, " failed: UIDs not in index file.");
  fileName = std::move(*found);
  return StatusNormal;
}

StatusCondition IndexBrowser::lookUpRequestedFile(std::string_view action,
                                                  const InstanceAddress& address,
                                                  PlainString& fileName) {
  if (!address.isComplete()) {
    return log_.logIfBad(DcmCondIllegalCall, action, " failed: invalid UIDs.");
  }
  return lookUpFile(action, address, fileName);
}

StatusCondition IndexBrowser::loadRequestedFile(
    std::string_view action, const InstanceAddress& address, bool markReviewed,
    const std::function<StatusCondition(const PlainString&)>& load) {
  // The UIDs may lie in the very object that the load replaces.
  const PlainString study = address.study;
  const PlainString series = address.series;
  const PlainString instance = address.instance;

  PlainString fileName;
  RETURN_IF_BAD(lookUpRequestedFile(action, address, fileName));
  RETURN_IF_BAD(load(fileName));
  // The object is already loaded, so a failure to mark it does not make the load fail.
  if (markReviewed) instanceReviewed(study, series, instance).ignore();
  return StatusNormal;
}

StatusCondition IndexBrowser::instanceReviewed(std::string_view studyUID,
                                               std::string_view seriesUID,
                                               std::string_view instanceUID) {
  RETURN_IF_BAD(buildIndexCache());
  const InstanceEntry* instance = cache_.findInstance(studyUID, seriesUID, instanceUID);
  if (!instance) return DcmCondIllegalCall;
  if (instance->status == ReviewStatus::notNew) return StatusNormal;

  // `instance` points into the cache, so the cache must survive until the write is done. The index
  // is locked by now and its path known, so `indexFileChanged` does not release it on the way; the
  // release follows below.
  StatusCondition result = writeUnnoticed(
      [&] { return handle_->DB_instanceReviewed(instance->recordNumber, instance->uid); });
  releaseIndexFile().ignore();
  return result;
}

}  // namespace zolpren
