/*
 * Every failed check goes through `fail`, which prints and records it without stopping the caller,
 * so a whole item can be checked before `result` is asked.
 */
#include "pstate/common/attribute_checker.h"

#include <utility>

namespace zolpren {

AttributeChecker::AttributeChecker(const LogSettings& log, std::string_view prefix,
                                   std::string_view suffix, StatusCondition failure)
    : log_(log), prefix_(prefix), suffix_(suffix), failure_(std::move(failure)) {}

bool AttributeChecker::requireValue(const DcmElement& element, std::string_view name) {
  return expect(!element.isEmpty(), name, " absent or empty");
}

// The short circuit keeps the answer false for an empty element, which `allow` alone would pass.
bool AttributeChecker::require(const DcmElement& element, std::string_view name, uint32_t count) {
  return requireValue(element, name) && allow(element, name, count);
}

bool AttributeChecker::allow(const DcmElement& element, std::string_view name, uint32_t count) {
  return expect(element.isEmpty() || element.valueMultiplicity() == count, name, " VM != ", count);
}

bool AttributeChecker::limit(const DcmElement& element, std::string_view name, uint32_t count) {
  return expect(element.valueMultiplicity() <= count, name, " VM > ", count);
}

// A good outcome is ignored so that it cannot erase an earlier failure.
void AttributeChecker::include(StatusCondition outcome) {
  if (outcome.bad()) result_ = std::move(outcome);
}

}  // namespace zolpren
