#pragma once

#include <cstdint>
#include <string_view>

#include "data/tree/element.h"
#include "pstate/common/log_settings.h"

namespace zolpren {

/// Runs the checks of one item, all of them, so that every problem is reported together.
///
/// A failed check prints "Error: ", the prefix, its own words and the suffix, and replaces the
/// result. Each check returns whether it passed. The log and the two texts are borrowed.
class AttributeChecker {
 public:
  explicit AttributeChecker(const LogSettings& log, std::string_view prefix = {},
                            std::string_view suffix = {},
                            StatusCondition failure = DcmCondIllegalCall);

  /// Fails with the pieces, joined as by `concat`, as its words.
  void fail(const auto&... pieces) {
    log_.print("Error: ", prefix_, pieces..., suffix_);
    result_ = failure_;
  }

  bool expect(bool condition, const auto&... pieces) {
    if (!condition) fail(pieces...);
    return condition;
  }

  /// "<name> absent or empty".
  bool requireValue(const DcmElement& element, std::string_view name);

  /// The same, or else "<name> VM != <count>".
  bool require(const DcmElement& element, std::string_view name, uint32_t count = 1);

  /// "<name> VM != <count>", unless the element is empty.
  bool allow(const DcmElement& element, std::string_view name, uint32_t count = 1);

  /// "<name> VM > <count>".
  bool limit(const DcmElement& element, std::string_view name, uint32_t count = 1);

  /// Makes the outcome of another step the result, if it is bad. Prints nothing.
  void include(StatusCondition outcome);

  /// The last failure, or `StatusNormal`.
  StatusCondition result() const { return result_; }

 private:
  const LogSettings& log_;
  std::string_view prefix_;
  std::string_view suffix_;
  StatusCondition failure_;
  StatusCondition result_;
};

}  // namespace zolpren
