#include "qrdb/database_handle.h"

#include "data/tree/dataset.h"

namespace zolpren {

DcmQRDatabaseStatus::DcmQRDatabaseStatus(DcmQRStatusCode status) : status_(status) {}

DcmQRDatabaseStatus::DcmQRDatabaseStatus(const DcmQRDatabaseStatus& other)
    : status_(other.status_), detail_(other.detail_ ? duplicateOf(*other.detail_) : nullptr) {}

DcmQRDatabaseStatus& DcmQRDatabaseStatus::operator=(const DcmQRDatabaseStatus& other) {
  if (this == &other) return *this;
  status_ = other.status_;
  detail_ = DcmQRDatabaseStatus(other).extractStatusDetail();
  return *this;
}

DcmQRDatabaseStatus::~DcmQRDatabaseStatus() = default;

StatusCondition DcmQRDatabaseStatus::succeed(DcmQRStatusCode status) {
  status_ = status;
  return StatusNormal;
}

StatusCondition DcmQRDatabaseStatus::fail(DcmQRStatusCode status) {
  status_ = status;
  return DcmQRIndexDatabaseError;
}

void DcmQRDatabaseStatus::setStatusDetail(std::unique_ptr<DcmDataset> detail) {
  detail_ = std::move(detail);
}

std::unique_ptr<DcmDataset> DcmQRDatabaseStatus::extractStatusDetail() {
  return std::move(detail_);
}

void DcmQRDatabaseStatus::deleteStatusDetail() { detail_.reset(); }

}  // namespace zolpren
