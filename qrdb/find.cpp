#include "data/tree/dataset.h"
#include "qrdb/index_handle.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

StatusCondition fillResponse(const std::vector<DcmQRIdentifierElement>& values, DcmQRLevel level,
                             DcmDataset& response) {
  for (const DcmQRIdentifierElement& element : values) {
    RETURN_IF_BAD(response.setElementText(element.key->id, element.value));
  }
  return response.setElementText(tag::QueryRetrieveLevel, levelName(level));
}

}  // namespace

StatusCondition DcmQRIndexHandle::DB_startFindRequest(std::string_view sopClassUid,
                                                      const DcmDataset& identifier,
                                                      DcmQRDatabaseStatus& status) {
  RETURN_IF_BAD(beginRequest(DcmQRService::find, sopClassUid, identifier, status));
  if (findNextMatch(*request_).bad()) return failRequest(status);
  if (!request_->nextResponse) return endRequest(status, DcmQRStatusCode::success);
  return status.succeed(DcmQRStatusCode::pending);
}

StatusCondition DcmQRIndexHandle::DB_nextFindResponse(std::unique_ptr<DcmDataset>& response,
                                                      DcmQRDatabaseStatus& status) {
  response.reset();
  if (interrupted_) return failInterruptedRequest(status);
  if (!request_ || !request_->nextResponse) return endRequest(status, DcmQRStatusCode::success);

  auto dataset = std::make_unique<DcmDataset>();
  if (fillResponse(*request_->nextResponse, request_->query.level(), *dataset).bad()) {
    printErrorLine("DB: DB_nextFindResponse: cannot put()");
    return failRequest(status);
  }
  if (findNextMatch(*request_).bad()) return failRequest(status);
  response = std::move(dataset);
  return status.succeed(DcmQRStatusCode::pending);
}

StatusCondition DcmQRIndexHandle::abortFindRequest(DcmQRDatabaseStatus& status) {
  return endRequest(status, DcmQRStatusCode::cancelled);
}

StatusCondition DcmQRIndexHandle::findNextMatch(Request& request) {
  request.nextResponse.reset();
  for (const DcmQRIndexRecord* record = nullptr;;) {
    RETURN_IF_BAD(advance(request.counter, record));
    if (!record) return StatusNormal;

    bool match = false;
    RETURN_IF_BAD(request.query.hierarchicalCompare(*record, match));
    if (!match || DB_UIDAlreadyFound(request, *record)) continue;
    DB_UIDAddFound(request, *record);
    request.nextResponse = request.query.makeResponseList(*record);
    return StatusNormal;
  }
}

bool DcmQRIndexHandle::DB_UIDAlreadyFound(const Request& request, const DcmQRIndexRecord& record) {
  return request.answered.contains(request.query.entityOf(record));
}

void DcmQRIndexHandle::DB_UIDAddFound(Request& request, const DcmQRIndexRecord& record) {
  request.answered.insert(request.query.entityOf(record));
}

}  // namespace zolpren
