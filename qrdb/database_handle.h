#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "support/base/status.h"

namespace zolpren {

class DcmDataset;

/// The error of every database operation; the `DcmQRDatabaseStatus` beside it tells more.
inline constexpr StatusConstant DcmQRIndexDatabaseError{
    StatusModule::indexDatabase, 1, Status::error, "DcmQR Index Database Error"};

/// The DIMSE statuses that the database gives (PS3.4 C.4).
enum class DcmQRStatusCode : uint16_t {
  success = 0x0000,
  pending = 0xFF00,
  cancelled = 0xFE00,
  outOfResources = 0xA700,
  sopClassNotSupported = 0xA800,
  identifierMismatch = 0xA900,
  unableToProcess = 0xC000,
};

/// What a server would answer to a request: a status, and perhaps a detail, which copies clone.
class DcmQRDatabaseStatus {
 public:
  explicit DcmQRDatabaseStatus(DcmQRStatusCode status = DcmQRStatusCode::success);
  DcmQRDatabaseStatus(const DcmQRDatabaseStatus& other);
  DcmQRDatabaseStatus& operator=(const DcmQRDatabaseStatus& other);
  ~DcmQRDatabaseStatus();

  DcmQRStatusCode status() const { return status_; }
  void setStatus(DcmQRStatusCode status) { status_ = status; }

  /// Both set the status, and return the condition that goes with it.
  StatusCondition succeed(DcmQRStatusCode status = DcmQRStatusCode::success);
  StatusCondition fail(DcmQRStatusCode status);

  const DcmDataset* statusDetail() const { return detail_.get(); }
  void setStatusDetail(std::unique_ptr<DcmDataset> detail);
  std::unique_ptr<DcmDataset> extractStatusDetail();
  void deleteStatusDetail();

 private:
  DcmQRStatusCode status_;
  std::unique_ptr<DcmDataset> detail_;
};

/// The storage behind a query/retrieve service. A handle runs one request at a time; starting
/// another ends the one before.
class DcmQRDatabaseHandle {
 public:
  virtual ~DcmQRDatabaseHandle() = default;

  /// Reserves a name for a new object by creating an empty file, which the caller overwrites, or
  /// removes if it cannot. `fileName` is empty on failure.
  virtual StatusCondition storeFileNameFor(std::string_view sopClassUid,
                                           std::string_view sopInstanceUid,
                                           PlainString& fileName) = 0;

  /// Registers a written file under the UIDs that it holds. This replaces an earlier copy of the
  /// instance, and may remove older objects to stay within the quota.
  virtual StatusCondition DB_storeRequest(std::string_view sopClassUid,
                                          std::string_view sopInstanceUid,
                                          std::string_view fileName, DcmQRDatabaseStatus& status,
                                          bool isNew = true) = 0;

  /// While the status is `pending`, ask for the next response, or abort. Every response comes with
  /// `pending`; the call after the last gives null and `success`.
  virtual StatusCondition DB_startFindRequest(std::string_view sopClassUid,
                                              const DcmDataset& identifier,
                                              DcmQRDatabaseStatus& status) = 0;
  virtual StatusCondition DB_nextFindResponse(std::unique_ptr<DcmDataset>& response,
                                              DcmQRDatabaseStatus& status) = 0;
  virtual StatusCondition abortFindRequest(DcmQRDatabaseStatus& status) = 0;

  /// Likewise for the objects that a C-MOVE or C-GET asks for. `remaining` stops at 65535.
  virtual StatusCondition DB_startMoveRequest(std::string_view sopClassUid,
                                              const DcmDataset& identifier,
                                              DcmQRDatabaseStatus& status) = 0;
  virtual StatusCondition nextMoveResult(PlainString& sopClassUid, PlainString& sopInstanceUid,
                                         PlainString& fileName, uint16_t& remaining,
                                         DcmQRDatabaseStatus& status) = 0;
  virtual StatusCondition abortMoveRequest(DcmQRDatabaseStatus& status) = 0;

  /// Forgets the objects whose files cannot be read.
  virtual StatusCondition DB_pruneInvalidRecords() = 0;

  /// From level 1 on, a refused identifier is explained on the console.
  virtual void setOptionLevel(int debugLevel) = 0;
  /// Whether identifiers must keep to the rules of their information model. Off at first.
  virtual void setKeyChecking(bool checkFind, bool checkMove) = 0;
};

/// Gives a server the handle for each association.
class DcmQRDatabaseHandleFactory {
 public:
  virtual ~DcmQRDatabaseHandleFactory() = default;

  /// The handle is of use only when `result` is good. Access rights are the server's to check.
  virtual std::unique_ptr<DcmQRDatabaseHandle> createHandle(std::string_view callingAETitle,
                                                            std::string_view calledAETitle,
                                                            StatusCondition& result) const = 0;
};

}  // namespace zolpren
