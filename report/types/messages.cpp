/*
 * Words the log messages of report processing. The specialised functions build a sentence from the
 * action, the item and the cause, add a warning or error prefix, and end in `printPlainMessage`.
 * That is the one place that touches the log, so a null log silences them all.
 */
#include "report/types/messages.h"

#include "report/types/terms.h"
#include "support/console/console.h"
#include "support/text/format.h"

namespace zolpren::ReportTypes {
namespace {

// The result may view the caller's own text, so it must be used before that text goes.
std::string_view actionOrDefault(std::string_view action) {
  return action.empty() ? "Processing" : action;
}

// Missing parts are left out along with their spacing: no type and position "1.2" give `content
// item "1.2"`.
PlainString describeItem(std::optional<ReportValueType> type, std::string_view position) {
  PlainString text = "content item";
  if (type) {
    text += concat(' ', termOfValueType(*type));
  }
  if (!position.empty()) {
    text += concat(" \"", position, '"');
  }
  return text;
}

}  // namespace

void printPlainMessage(ConsoleStreams* log, std::string_view text) {
  if (log != nullptr) log->writeErrorLine(text);
}

void printWarningMessage(ConsoleStreams* log, std::string_view text) {
  printPlainMessage(log, concat("QUENDA - Warning: ", text));
}

void printErrorMessage(ConsoleStreams* log, std::string_view text) {
  printPlainMessage(log, concat("QUENDA - Error: ", text));
}

void printInvalidItemMessage(ConsoleStreams* log, std::string_view action,
                             std::optional<ReportValueType> type, std::string_view position) {
  printWarningMessage(
      log, concat(actionOrDefault(action), " invalid/incomplete ", describeItem(type, position)));
}

void printItemErrorMessage(ConsoleStreams* log, std::string_view action,
                           const StatusCondition& condition, std::optional<ReportValueType> type,
                           std::string_view position) {
  // A good condition prints nothing, so callers can pass a result without testing it first.
  if (condition.bad()) {
    printErrorMessage(log, concat(actionOrDefault(action), ' ', describeItem(type, position), " (",
                                  condition.text(), ')'));
  }
}

void printUnsupportedValueMessage(ConsoleStreams* log, std::string_view what,
                                  std::string_view value, std::string_view action) {
  // Without a name for the thing there is nothing to report, whereas an empty `value` only drops
  // the parentheses.
  if (what.empty()) return;
  PlainString text = concat(actionOrDefault(action), " unknown/unsupported ", what);
  if (!value.empty()) {
    text += concat(" (", value, ')');
  }
  printWarningMessage(log, text);
}

}  // namespace zolpren::ReportTypes
