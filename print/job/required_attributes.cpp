#include "print/job/required_attributes.h"

#include "pstate/common/element_values.h"

namespace zolpren {

void requireOneValueEach(AttributeChecker& check, RequiredAttributes elements) {
  for (const DcmElement* element : elements) {
    if (!hasValues(*element, 1)) check.fail(element->tag().tagName(), " missing or incorrect");
  }
}

StatusCondition checkWritable(const LogSettings& log, std::string_view boxName,
                              RequiredAttributes elements) {
  AttributeChecker check(log, "cannot write Stored Print ", " empty", DcmCondTagNotFound);
  for (const DcmElement* element : elements) {
    if (element->isEmpty()) check.fail(boxName, ": ", element->tag().tagName());
  }
  return check.result();
}

}  // namespace zolpren
