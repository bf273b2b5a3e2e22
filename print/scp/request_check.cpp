/*
 * Looks up attributes of one DICOM request and turns a failed check into a response status and a
 * false result, so that handlers can chain checks and return at once. The refusals end in
 * refuseSilently, which writes the status through a borrowed reference; a later refusal overwrites
 * an earlier one. A null request passes both take and allowOnly, so handlers that need a dataset
 * must test for it themselves.
 */
#include "print/scp/request_check.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "pstate/common/attribute_table.h"
#include "support/text/numbers.h"

namespace zolpren {

RequestCheck::RequestCheck(const DcmItem* request, uint16_t& status, const LogSettings& log,
                           std::string_view action, DcmPrintFlags dumpFlags)
    : request_(request), status_(status), log_(log), action_(action), dumpFlags_(dumpFlags) {}

const DcmItem* RequestCheck::onlyItemOf(DcmTagId sequenceTag) const {
  const DcmItem* item = nullptr;
  // The outcome is dropped because a null item already tells callers that there is not exactly
  // one.
  if (request_) findOptionalItem(*request_, sequenceTag, ItemCount::exactlyOne, item).ignore();
  return item;
}

bool RequestCheck::take(DcmElement& member) {
  return !request_ || succeeded(readAttribute(*request_, member));
}

bool RequestCheck::allowOnly(std::span<const DcmTagId> allowed,
                             std::span<const UnwantedAttribute> unwanted,
                             std::string_view complaint) {
  if (!request_) return true;
  bool allAllowed = true;
  for (const DcmElement& element : *request_) {
    const DcmTagId id = element.tag().id();
    if (id.elementNumber() == 0 || std::ranges::count(allowed, id) != 0) continue;
    const auto known = std::ranges::find(unwanted, id, &UnwantedAttribute::id);
    // The call returns false, so one hit settles the result, but the loop goes on to report the
    // others too.
    allAllowed = refuseWithDump(PrintRefusal::noSuchAttribute,
                                known == unwanted.end() ? complaint : known->complaint, element);
  }
  return allAllowed;
}

bool RequestCheck::refuseValue(std::string_view reason, const DcmElement& element) {
  return refuse(PrintRefusal::invalidValue, reason, ": '", element.valueString(), "'");
}

bool RequestCheck::refuseWithDump(PrintRefusal refusal, std::string_view reason,
                                  const DcmElement& element) {
  // Without verbose logging the element is not dumped at all; the status is set all the same.
  if (!log_.verbose()) return refuseSilently(refusal);
  std::ostringstream out;
  element.dump(out, dumpFlags_);
  std::string lines = out.str();
  if (lines.ends_with('\n')) lines.pop_back();
  return refuse(refusal, reason, '\n', lines);
}

bool RequestCheck::refuseSilently(PrintRefusal refusal) {
  status_ = toUnderlying(refusal);
  return false;
}

bool RequestCheck::succeeded(const StatusCondition& outcome) {
  return outcome.good() || refuseSilently(PrintRefusal::processingFailure);
}

}  // namespace zolpren
