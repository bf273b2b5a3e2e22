/*
 * Composes conditions with a longer text and finds a cause again by that text. A cause is not kept
 * as an object but appended after a line break, so composing and searching both depend on the
 * format of `numberedText`.
 */
#include "net/conditions.h"

#include "support/console/console.h"
#include "support/text/format.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

PlainString numberedText(const StatusCondition& condition) {
  return formatText("%04x:%04x %s", toUnderlying(condition.module()), condition.code(),
                    condition.text());
}

}  // namespace

StatusCondition withDetail(const StatusCondition& kind, std::string_view detail) {
  return StatusCondition::compose(kind, concat(kind.text(), ": ", detail));
}

StatusCondition DIMSE_makeCondition(StatusModule module, uint16_t code, Status status,
                                    std::string_view message, const StatusCondition& cause) {
  return StatusCondition::compose(module, code, status, concat(message, '\n', numberedText(cause)));
}

StatusCondition DIMSE_wrapCondition(const StatusCondition& condition,
                                    const StatusCondition& cause) {
  return DIMSE_makeCondition(condition.module(), condition.code(), condition.status(),
                             condition.text(), cause);
}

bool DIMSE_isCausedBy(const StatusCondition& condition, const StatusCondition& cause) {
  if (condition == cause) return true;
  // Only the end of the text is compared. If A wraps B and B wraps C, then C is found, but the
  // plain constant B is not, since C's line follows it. A cause composed with a detail has to be
  // given with that same detail.
  return std::string_view(condition.text()).ends_with(concat('\n', numberedText(cause)).view());
}

void DIMSE_printCondition(const StatusCondition& condition, ConsoleStreams& console) {
  console.writeErrorLine(numberedText(condition));
}

}  // namespace zolpren
