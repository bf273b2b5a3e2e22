#pragma once

#include <cstdint>
#include <span>

#include "support/base/status.h"

namespace zolpren {

class DcmItem;

/// A client of a timestamp service, for `SigSignatureEngine::addSignature`. We provide none.
class SigTimestamp {
 public:
  virtual ~SigTimestamp() = default;

  /// Obtains a certified timestamp of a new signature.
  virtual StatusCondition stampSignature(std::span<const uint8_t> signature) = 0;

  /// Writes that as Certified Timestamp Type and Certified Timestamp.
  virtual StatusCondition writeToItem(DcmItem& signatureItem) = 0;
};

}  // namespace zolpren
