#pragma once

#include <utility>

#include "support/base/status.h"

namespace zolpren {

/// What sources, sinks and filters share: a condition that keeps the first failure. They refer to
/// each other by address, so they are neither copied nor moved.
class DcmStreamPart {
 public:
  DcmStreamPart(const DcmStreamPart&) = delete;
  DcmStreamPart& operator=(const DcmStreamPart&) = delete;
  virtual ~DcmStreamPart() = default;

  bool isGood() const { return condition_.good(); }
  StatusCondition condition() const { return condition_; }

 protected:
  DcmStreamPart() = default;

  /// Records `result` unless there already was a failure.
  void report(StatusCondition result) { condition_.keepFirstFailure(std::move(result)); }

 private:
  StatusCondition condition_ = StatusNormal;
};

}  // namespace zolpren
