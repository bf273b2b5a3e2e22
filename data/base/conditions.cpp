/*
 * Builds the errors whose text is known only at run time, joining a constant kind with a message
 * from zlib or the system.
 */
#include "data/base/conditions.h"

#include "support/platform/system_error.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

StatusCondition withSystemText(const StatusConstant& kind, int errorNumber) {
  const PlainString text = systemErrorText(errorNumber);
  // Without a system text the plain constant is returned, so its own "(unknown error code)" is
  // what gets reported.
  return text.empty() ? StatusCondition(kind) : StatusCondition::compose(kind, text);
}

}  // namespace

StatusCondition zlibError(const char* libraryMessage) {
  return StatusCondition::compose(DcmCondZlibError,
                                  concat(DcmCondZlibError.text(), textOrEmpty(libraryMessage)));
}

StatusCondition fileReadError(int errorNumber) {
  return withSystemText(DcmCondFileReadError, errorNumber);
}

StatusCondition fileWriteError(int errorNumber) {
  return withSystemText(DcmCondFileWriteError, errorNumber);
}

}  // namespace zolpren
