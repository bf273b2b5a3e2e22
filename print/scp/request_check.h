#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "data/tree/item.h"
#include "pstate/common/log_settings.h"

namespace zolpren {

/// The statuses with which the provider refuses a request (PS3.7 annex C).
enum class PrintRefusal : uint16_t {
  noSuchAttribute = 0x0105,
  invalidValue = 0x0106,
  processingFailure = 0x0110,
  noSuchInstance = 0x0112,
  missingAttribute = 0x0120,
};

/// An attribute that a request of this kind may have, but not this one, and what to call it.
struct UnwantedAttribute {
  DcmTagId id;
  std::string_view complaint;
};

/// The provider's view of one request. Everything is borrowed.
///
/// The functions answer whether the handling may go on. When it may not, they have set the status
/// of the response, and printed "cannot <action>: " and the reason.
class RequestCheck {
 public:
  /// A null request has no attributes. `dumpFlags` are for the elements that messages show.
  RequestCheck(const DcmItem* request, uint16_t& status, const LogSettings& log,
               std::string_view action, DcmPrintFlags dumpFlags);

  /// Null when the request lacks it.
  const DcmElement* find(DcmTagId id) const { return request_ ? request_->find(id) : nullptr; }

  /// The item of a sequence of the request; null unless it has exactly one.
  const DcmItem* onlyItemOf(DcmTagId sequenceTag) const;

  /// Replaces `member` by the request's attribute of the same tag, if there is one.
  bool take(DcmElement& member);

  /// Reports every attribute that is neither allowed nor a group length. The complaint about those
  /// that are not `unwanted` in particular is `complaint`.
  bool allowOnly(std::span<const DcmTagId> allowed,
                 std::span<const UnwantedAttribute> unwanted = {},
                 std::string_view complaint = "unsupported attribute received:");

  /// The reason is the pieces, joined as by `concat`.
  bool refuse(PrintRefusal refusal, const auto&... pieces) {
    log_.print("cannot ", action_, ": ", pieces...);
    return refuseSilently(refusal);
  }
  bool refuseValue(std::string_view reason, const DcmElement& element);
  bool refuseWithDump(PrintRefusal refusal, std::string_view reason, const DcmElement& element);
  bool refuseSilently(PrintRefusal refusal);

  /// For a step of our own: its failure is a processing failure.
  bool succeeded(const StatusCondition& outcome);

 private:
  const DcmItem* request_;
  uint16_t& status_;
  const LogSettings& log_;
  std::string_view action_;
  DcmPrintFlags dumpFlags_;
};

}  // namespace zolpren
