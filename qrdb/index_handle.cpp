#include "qrdb/index_handle.h"

#include "data/tree/dataset.h"
#include "qrdb/config_file.h"
#include "support/console/console.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr std::string_view kInterrupted = "Cut short by another operation on the index";

int32_t limitOr(int32_t requested, int32_t largest) {
  return requested < 0 || requested > largest ? largest : requested;
}

}  // namespace

DcmQRIndexHandle::DcmQRIndexHandle(std::string_view storageArea, int32_t maxStudies,
                                   int32_t maxBytesPerStudy, StatusCondition& result)
    : storageArea_(storageArea),
      indexFilePath_(concat(storageArea, kPathSeparator, kIndexFileName)),
      maxStudies_(static_cast<size_t>(limitOr(maxStudies, kMaxIndexStudies))),
      maxBytesPerStudy_(limitOr(maxBytesPerStudy, kMaxIndexBytesPerStudy)) {
  if (maxStudies > kMaxIndexStudies) {
    printErrorLine("WARING: maxStudiesPerStorageArea too large");
    printErrorLine("        setting to ", kMaxIndexStudies);
  }
  const bool usable = !storageArea_.empty() && indexFilePath_.length() <= kMaxIndexPathLength;
  result = usable ? openIndexFile(indexFilePath_) : DcmQRIndexDatabaseError;
}

void DcmQRIndexHandle::setKeyChecking(bool checkFind, bool checkMove) {
  checkFindKeys_ = checkFind;
  checkMoveKeys_ = checkMove;
}

StatusCondition DcmQRIndexHandle::beginRequest(DcmQRService service, std::string_view sopClassUid,
                                               const DcmDataset& identifier,
                                               DcmQRDatabaseStatus& status) {
  request_.reset();
  interrupted_.reset();
  DcmQRQuery query;
  RETURN_IF_BAD(query.parse(service, sopClassUid, identifier, status));

  PlainString refusal;
  if (service == DcmQRService::find && checkFindKeys_) refusal = query.checkFindKeys();
  if (service == DcmQRService::move && checkMoveKeys_) refusal = query.checkMoveKeys();
  if (!refusal.empty()) {
    if (debugLevel_ >= 1) printErrorLine("DB:", refusal, '\n');
    return status.fail(DcmQRStatusCode::identifierMismatch);
  }

  Request& request = request_.emplace(*this, std::move(query));
  if (request.lock.condition().bad() || DB_beginRecordLoop(request.counter).bad()) {
    return failRequest(status);
  }
  return StatusNormal;
}

StatusCondition DcmQRIndexHandle::endRequest(DcmQRDatabaseStatus& status, DcmQRStatusCode code) {
  request_.reset();
  interrupted_.reset();
  return status.succeed(code);
}

StatusCondition DcmQRIndexHandle::failRequest(DcmQRDatabaseStatus& status) {
  request_.reset();
  interrupted_.reset();
  return status.fail(DcmQRStatusCode::unableToProcess);
}

void DcmQRIndexHandle::interruptRequest() {
  // A find that holds no next response and a move with an empty list have given all they found.
  if (request_ && (request_->nextResponse || !request_->moveList.empty())) {
    interrupted_ = request_->moveList.size();
  }
  request_.reset();
}

StatusCondition DcmQRIndexHandle::failInterruptedRequest(DcmQRDatabaseStatus& status) {
  const size_t notMoved = interrupted_.value_or(0);
  auto detail = std::make_unique<DcmDataset>();
  StatusCondition described = detail->setElementText(tag::ErrorComment, kInterrupted);
  if (notMoved > 0) {
    described.keepFirstFailure(
        detail->setElementU16(tag::NumberOfFailedSubOperations, clampedTo<uint16_t>(notMoved)));
  }
  // Without its detail, the failure still stands.
  if (described.good()) status.setStatusDetail(std::move(detail));
  return failRequest(status);
}

std::unique_ptr<DcmQRDatabaseHandle> DcmQRIndexHandleFactory::createHandle(
    std::string_view /*callingAETitle*/, std::string_view calledAETitle,
    StatusCondition& result) const {
  return std::make_unique<DcmQRIndexHandle>(
      textOrEmpty(configuration_.storageAreaOf(calledAETitle)),
      configuration_.maxStudiesOf(calledAETitle), configuration_.maxBytesPerStudyOf(calledAETitle),
      result);
}

}  // namespace zolpren
