#pragma once

#include <cstdint>
#include <memory>

#include "data/tree/element.h"

namespace zolpren {

/// What every value class repeats: its constructor, its kind and how it is copied. `Derived` is the
/// class being defined and `Base` the one that it extends.
template <typename Derived, typename Base, DcmVRKind Kind>
class DcmElementClass : public Base {
 public:
  /// `length` is that of a value about to be read; an element that is to be set starts with 0.
  explicit DcmElementClass(const DcmTagDescriptor& tag, uint32_t length = 0) : Base(tag, length) {}

  DcmVRKind kind() const override { return Kind; }

  std::unique_ptr<DcmNode> duplicate() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace zolpren
