/*
 * Counts down atomically; an old count of 1 marks the last reference.
 */
#include "image/base/ref_counted.h"

namespace zolpren {

void DiRefCountedObject::removeReference() const {
  if (referenceCount_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete this;
  }
}

}  // namespace zolpren
