/*
 * Creates, copies and deletes the conditions composed at run time, each of which belongs to one
 * `StatusCondition`.
 */
#include "support/base/status.h"

#include <ostream>

namespace zolpren {

const StatusConditionBase* StatusConditionBase::cloneDynamic() const {
  return new StatusDynamic(module(), code(), status(), text());
}

StatusDynamic::StatusDynamic(StatusModule module, uint16_t code, Status status,
                             std::string_view text)
    : StatusConditionBase(module, code, status, "", true), ownedText_(text) {
  // The base is constructed before `ownedText_`, so it starts with a placeholder and gets the real
  // pointer here. That pointer stays valid because conditions cannot be copied and `ownedText_` is
  // not changed afterwards.
  setText(ownedText_.c_str());
}

StatusCondition StatusCondition::compose(const StatusCondition& kind, std::string_view text) {
  return compose(kind.module(), kind.code(), kind.status(), text);
}

StatusCondition StatusCondition::compose(StatusModule module, uint16_t code, Status status,
                                         std::string_view text) {
  StatusCondition result;
  // The default target is a constant, so nothing has to be deleted before it is overwritten.
  result.target_ = new StatusDynamic(module, code, status, text);
  return result;
}

// Not inlined: the compiler cannot see that a constant never gets here, and would warn.
[[gnu::noinline]] void StatusCondition::deleteTarget() {
  // The base destructor is protected and not virtual, so deletion needs the exact type; callers
  // check `deletable()` first.
  delete static_cast<const StatusDynamic*>(target_);
}

std::ostream& operator<<(std::ostream& out, const StatusCondition& condition) {
  return out << condition.text();
}

std::ostream& operator<<(std::ostream& out, const StatusConstant& condition) {
  return out << condition.text();
}

}  // namespace zolpren
