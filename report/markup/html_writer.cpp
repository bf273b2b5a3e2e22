/*
 * Writes the HTML parts that tie a report's page to its annex and footnotes. Links come in pairs,
 * with one anchor in each stream that points to the other, so both ends must be built from the
 * same number. The caller owns the counters and passes them on from call to call, which keeps the
 * anchors distinct.
 */
#include "report/markup/html_writer.h"

#include <sstream>

namespace zolpren {
namespace {

/// The program on the local web server that shows the objects a report refers to.
constexpr std::string_view kObjectViewer = "http://localhost/dicom.cgi";

}  // namespace

void HtmlWriter::openObjectLink(std::string_view kind, std::string_view sopClassUID,
                                std::string_view sopInstanceUID) {
  *this << "<a href=\"" << kObjectViewer << "?" << kind << "=" << UidInLink{sopClassUID} << "+"
        << UidInLink{sopInstanceUID};
}

namespace ReportTypes {

void writeHtmlAnnexLink(std::ostream& page, std::ostream& annex, std::string_view title,
                        uint32_t& annexNumber) {
  // Taken before counting on, so both anchors agree: with 3 they are `annex_src_3` and
  // `annex_dst_3`, and the caller is left with 4.
  const uint32_t number = annexNumber++;
  HtmlWriter html(page);
  html << "[";
  if (!title.empty()) {
    html << title << " ";
  }
  html << "<a name=\"annex_src_" << number << "\" href=\"#annex_dst_" << number << "\">Annex "
       << number << "</a>]\n";
  HtmlWriter(annex) << "<h2><a name=\"annex_dst_" << number << "\" href=\"#annex_src_" << number
                    << "\">Annex " << number << "</a></h2>\n";
}

// The node ID is part of the anchor, so footnote 2 of item 7 becomes `footnote_src_7_2` and cannot
// clash with footnote 2 of another item.
void writeHtmlFootnoteLink(std::ostream& page, std::ostream& footnotes, uint32_t& footnoteNumber,
                           uint32_t nodeId) {
  const uint32_t number = footnoteNumber++;
  HtmlWriter(page) << "<sup><small><a name=\"footnote_src_" << nodeId << "_" << number
                   << "\" href=\"#footnote_dst_" << nodeId << "_" << number << "\">" << number
                   << "</a></small></sup>\n";
  HtmlWriter(footnotes) << "<b><a name=\"footnote_dst_" << nodeId << "_" << number
                        << "\" href=\"#footnote_src_" << nodeId << "_" << number << "\">Footnote "
                        << number << "</a></b>\n";
}

void writeHtmlDetails(std::ostream& page, std::ostream& annex, uint32_t& annexNumber,
                      uint32_t htmlFlags, std::string_view heading, std::string_view values) {
  const auto writeParagraph = [&](HtmlWriter& html) {
    html << "<p>\n<b>" << heading << ":</b><br>" << values << "</p>";
  };
  // Inside the annex the paragraph goes to `page`, and neither `annex` nor the counter is touched.
  if (hasFlags(htmlFlags, report_html::insideAnnex)) {
    HtmlWriter html(page, htmlFlags);
    html << "\n";
    writeParagraph(html);
    return;
  }
  writeHtmlAnnexLink(page, annex, "for more details see", annexNumber);
  HtmlWriter html(annex, htmlFlags);
  writeParagraph(html);
  html << "\n";
}

StatusCondition appendCollectedText(std::ostream& stream, const std::ostringstream& collected,
                                    std::string_view heading) {
  if (collected.view().empty()) return StatusNormal;
  HtmlWriter html(stream);
  if (!heading.empty()) {
    html.verbatim(heading) << "\n";
  }
  // The text is markup already; escaping it again would show its tags as text.
  html.verbatim(collected.view());
  return StatusNormal;
}

}  // namespace ReportTypes
}  // namespace zolpren
