/*
 * Checks, prints and transfers the one text that a string content item holds. Assignment asks the
 * overridable acceptance test first, whereas reading from a dataset hands the member straight to
 * the fetch, which is told to expect one mandatory value. Writing and HTML output take the stored
 * text as it is.
 */
#include "report/values/string_value.h"

#include <ostream>

#include "report/markup/html_writer.h"
#include "report/types/attributes.h"
#include "report/types/text.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

bool ReportStringValue::hasExtendedCharacters() const { return textHasExtendedCharacters(value_); }

StatusCondition ReportStringValue::assignValue(std::string_view value) {
  if (!isAcceptedValue(value)) return StatusIllegalParameter;
  value_ = value;
  return StatusNormal;
}

void ReportStringValue::printText(std::ostream& stream, size_t lengthLimit) const {
  constexpr std::string_view kEllipsis = "...";
  // The limit counts the stored characters, before `printableString` converts them, and leaves out
  // the quotes. With a limit of 10, a value of 12 characters gives its first 7 and the dots.
  if (lengthLimit > kEllipsis.size() && value_.size() > lengthLimit) {
    const std::string_view start = value_.view().substr(0, lengthLimit - kEllipsis.size());
    stream << concat('"', printableString(start), kEllipsis, '"');
  } else {
    stream << concat('"', printableString(value_), '"');
  }
}

StatusCondition ReportStringValue::readDataset(const DcmItem& dataset, DcmTagId id,
                                               ConsoleStreams* log) {
  return fetchAndVerifyValueString(dataset, id, value_, "1", "1", log, kContentItemModule);
}

StatusCondition ReportStringValue::writeDataset(DcmItem& dataset, DcmTagId id) const {
  return putValueString(dataset, id, value_);
}

StatusCondition ReportStringValue::exportHtml(std::ostream& page, uint32_t flags) const {
  HtmlWriter html(page, flags);
  html.underlinedIf(!hasFlags(flags, report_html::separateParagraphs), [&] { html << value_; });
  return StatusNormal;
}

}  // namespace zolpren
