#pragma once

#include <iosfwd>

#include "report/markup/markup_writer.h"
#include "report/types/flags.h"
#include "support/base/status.h"

namespace zolpren {

/// Line breaks in texts become "&para;". Bytes above 127 become character references with
/// `report_html::convertNonAscii`.
class HtmlWriter : public MarkupWriter {
 public:
  explicit HtmlWriter(std::ostream& stream, uint32_t htmlFlags = 0)
      : MarkupWriter(stream, ReportTypes::hasFlags(htmlFlags, report_html::convertNonAscii)
                                 ? Dialect::asciiHtml
                                 : Dialect::html) {}

  /// Writes a text with its line breaks as "<br>".
  void lines(std::string_view text) { writeEscaped(text, /*newlineAsLineBreak=*/true); }

  /// Starts the link to a stored object and leaves its address open for further parameters.
  void openObjectLink(std::string_view kind, std::string_view sopClassUID,
                      std::string_view sopInstanceUID);

  /// Calls `writeContent` between underlining tags, or without them.
  void underlinedIf(bool underlined, std::invocable auto writeContent) {
    verbatim(underlined ? "<u>" : "");
    writeContent();
    verbatim(underlined ? "</u>" : "");
  }
};

namespace ReportTypes {

/// Writes a link to the next annex into the page and that annex's heading into the annex, and
/// counts the number on.
void writeHtmlAnnexLink(std::ostream& page, std::ostream& annex, std::string_view title,
                        uint32_t& annexNumber);

/// The same for a footnote of the item with this node ID.
void writeHtmlFootnoteLink(std::ostream& page, std::ostream& footnotes, uint32_t& footnoteNumber,
                           uint32_t nodeId);

/// Writes a paragraph that lists values under a heading: in place when the item stands in the annex
/// already, else into a new annex.
void writeHtmlDetails(std::ostream& page, std::ostream& annex, uint32_t& annexNumber,
                      uint32_t htmlFlags, std::string_view heading, std::string_view values);

/// Appends the markup collected so far, if there is any, under a heading that is markup too.
StatusCondition appendCollectedText(std::ostream& stream, const std::ostringstream& collected,
                                    std::string_view heading = {});

}  // namespace ReportTypes
}  // namespace zolpren
