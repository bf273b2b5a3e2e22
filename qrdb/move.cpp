/*
 * Answers a move in steps. The start scans the index once and queues the numbers of the matching
 * records; each call for a result then takes one number off the front and looks that record up.
 * The queue lives in the request, so a start has to come first, and a start that matches nothing
 * ends at once with success.
 */
#include <algorithm>

#include "qrdb/index_handle.h"

namespace zolpren {

StatusCondition DcmQRIndexHandle::DB_startMoveRequest(std::string_view sopClassUid,
                                                      const DcmDataset& identifier,
                                                      DcmQRDatabaseStatus& status) {
  RETURN_IF_BAD(beginRequest(DcmQRService::move, sopClassUid, identifier, status));
  Request& request = *request_;
  // The compare stops at the first level that differs, so the scan alone could miss a key lacking
  // further down.
  if (request.query.requireHigherKeys().bad()) return failRequest(status);

  const auto collect = [&](int32_t number, const DcmQRIndexRecord& record) -> StatusCondition {
    bool match = false;
    RETURN_IF_BAD(request.query.hierarchicalCompare(record, match));
    if (match) request.moveList.push_back(number);
    return StatusNormal;
  };
  if (forEachRecord(collect).bad()) return failRequest(status);
  if (request.moveList.empty()) return endRequest(status, DcmQRStatusCode::success);
  return status.succeed(DcmQRStatusCode::pending);
}

StatusCondition DcmQRIndexHandle::nextMoveResult(PlainString& sopClassUid,
                                                 PlainString& sopInstanceUid, PlainString& fileName,
                                                 uint16_t& remaining, DcmQRDatabaseStatus& status) {
  if (interrupted_) {
    remaining = 0;
    return failInterruptedRequest(status);
  }
  // The last result still reports pending with 0 remaining; the call after it ends the request
  // here.
  if (!request_ || request_->moveList.empty()) return endRequest(status, DcmQRStatusCode::success);

  std::deque<int32_t>& moveList = request_->moveList;
  const DcmQRIndexRecord* record = nullptr;
  if (peekRecord(moveList.front(), record).bad() || !record) return failRequest(status);
  moveList.pop_front();

  sopClassUid = record->sopClassUid();
  sopInstanceUid = record->value(tag::SOPInstanceUID);
  fileName = record->fileName();
  // Counted after the pop, and capped because a plain cast would turn 70000 into 4464.
  remaining = static_cast<uint16_t>(std::min<size_t>(moveList.size(), UINT16_MAX));
  return status.succeed(DcmQRStatusCode::pending);
}

StatusCondition DcmQRIndexHandle::abortMoveRequest(DcmQRDatabaseStatus& status) {
  return endRequest(status, DcmQRStatusCode::cancelled);
}

}  // namespace zolpren
