#pragma once

#include <cstdint>
#include <functional>

#include "data/tree/node.h"

namespace zolpren {

/// Called after each fragment of a data set with the bytes so far, modulo 2^32. May be empty.
using DimseProgress = std::function<void(uint32_t byteCount)>;

/// Brackets one piecewise read or write of a node, however it ends.
class ScopedTransfer {
 public:
  explicit ScopedTransfer(DcmNode& node) : node_(node) { node_.resetTransfer(); }
  ScopedTransfer(const ScopedTransfer&) = delete;
  ScopedTransfer& operator=(const ScopedTransfer&) = delete;
  ~ScopedTransfer() { node_.finishTransfer(); }

 private:
  DcmNode& node_;
};

}  // namespace zolpren
