#pragma once

#include <optional>
#include <string_view>

#include "report/types/enumerations.h"
#include "support/base/status.h"

namespace zolpren {

class ConsoleStreams;

/// Each function writes one line to the error stream of the log, and nothing without a log.
namespace ReportTypes {

void printWarningMessage(ConsoleStreams* log, std::string_view text);
void printErrorMessage(ConsoleStreams* log, std::string_view text);
void printPlainMessage(ConsoleStreams* log, std::string_view text);

/// In the messages on content items an empty action stands for "Processing"; value type and
/// position are named when they are given.
void printInvalidItemMessage(ConsoleStreams* log, std::string_view action,
                             std::optional<ReportValueType> type, std::string_view position = {});
/// Silent for a good condition.
void printItemErrorMessage(ConsoleStreams* log, std::string_view action,
                           const StatusCondition& condition, std::optional<ReportValueType> type,
                           std::string_view position = {});
/// Silent when `what` is empty.
void printUnsupportedValueMessage(ConsoleStreams* log, std::string_view what,
                                  std::string_view value, std::string_view action = "Reading");

}  // namespace ReportTypes
}  // namespace zolpren
