/*
 * Renders a valid document as one HTML page: head, header table, content tree, annex and an
 * optional footer. `exportHtml` checks the document and settles the flags, then a short-lived
 * `HtmlPage` writes everything to the caller's stream in page order. The header comes from the
 * document's attributes, flags and reference lists, the body from the content tree. Trouble with
 * the style sheet or the character set only draws a warning in the document's log, while a failure
 * of the content tree is returned once the page has been closed.
 */
#include <array>
#include <sstream>
#include <utility>

#include "data/dict/tags.h"
#include "report/document/report_document.h"
#include "report/markup/html_writer.h"
#include "report/types/messages.h"
#include "report/types/readable.h"
#include "report/types/terms.h"
#include "support/platform/file.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

// Reads blocks until one comes back with zero bytes, which is the only successful end. A file of
// 5000 bytes may arrive as 4096, 904 and 0. A failed read gives no value and drops what was read
// so far, while an empty file gives an empty string. The open is not tested on its own, so its
// failure has to show in the first read.
std::optional<std::string> contentsOfFile(std::string_view name) {
  const File file = File::open(name, O_RDONLY);
  std::string contents;
  constexpr size_t kBlockSize = 4096;
  std::array<char, kBlockSize> block{};
  while (const auto count = file.read(std::as_writable_bytes(std::span(block)))) {
    if (*count == 0) return contents;
    contents.append(block.data(), *count);
  }
  return std::nullopt;
}

// Unknown terms pass through unchanged. The result may then view the argument's own characters, so
// the argument must outlive it.
std::string_view readableSex(std::string_view term) {
  if (term == "M") return "male";
  if (term == "F") return "female";
  return term == "O" ? "other" : term;
}

PlainString titleOf(ReportDocumentType type) {
  PlainString title;
  return titleOfDocumentType(type, title);
}

// Turns a converter that fills a caller's string into an expression. The converter returns a
// reference to the local `result`, which is copied here because the return type is a value.
PlainString converted(const PlainString& (*convert)(std::string_view, PlainString&),
                      std::string_view value) {
  PlainString result;
  return convert(value, result);
}

}  // namespace

// Serves for one page. `html_` and `stream_` write to the same stream, so the order of the calls
// is the order on the page.
class ReportDocument::HtmlPage {
 public:
  HtmlPage(ReportDocument& report, std::ostream& stream, uint32_t flags)
      : report_(report), stream_(stream), html_(stream, flags), flags_(flags) {}

  // Once begun, the page is completed even if the content tree fails: only the annex is left out,
  // and footer and closing tags still follow. The tree's error is what the caller gets.
  StatusCondition write(std::string_view styleSheet) {
    if (wants(report_html::documentTypeDeclaration)) writeDeclaration(!styleSheet.empty());
    html_ << "<html>\n<head>\n<title>"
          << (wants(report_html::patientInTitle) ? patientLine() : titleOf(report_.documentType()))
          << "</title>\n";
    // A page in HTML 3.2 gets neither style sheet nor charset, even if the caller names a style
    // sheet.
    if (!wants(report_html::html32)) {
      if (!styleSheet.empty()) writeStyleSheet(styleSheet);
      writeCharacterSet();
    }
    html_ << "</head>\n<body>\n";
    if (!wants(report_html::noHeader)) writeHeader();

    // The tree writes body and annex in one pass. The annex has to wait in its own stream, as it
    // may only follow when the whole body is out.
    std::ostringstream annex;
    StatusCondition result = report_.tree_.exportHtml(stream_, annex, flags_);
    if (result.good()) result = appendCollectedText(stream_, annex, "<h1>Annex</h1>");

    if (wants(report_html::footer)) {
      html_ << "<hr>\n<small>\n"
               "This page was generated from a DICOM Structured Reporting document by "
               "<a href=\"http://zarvo.example/plaro\">ZARVO PLARO</a> 3.5.4.\n"
               "</small>\n";
    }
    html_ << "</body>\n</html>\n";
    return result;
  }

 private:
  bool wants(uint32_t flag) const { return hasFlags(flags_, flag); }

  // `html32` takes precedence over the style sheet. Without it, a style sheet gives `HTML 4.0
  // Transitional` and none gives `HTML 4.0`.
  void writeDeclaration(bool hasStyleSheet) {
    const std::string_view html40 = hasStyleSheet ? "4.0 Transitional" : "4.0";
    html_ << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML "
          << (wants(report_html::html32) ? "3.2" : html40) << "//EN\">\n";
  }

  // Either links to the sheet by name, without opening it, or copies its rules into the page. If
  // the copy fails, the page has no style sheet at all; there is no falling back to a link.
  void writeStyleSheet(std::string_view name) {
    if (!wants(report_html::copyStyleSheet)) {
      html_ << "<link rel=stylesheet type=\"text/css\"" << MarkupAttribute{"href", name} << ">\n";
    } else if (const std::optional<std::string> rules = contentsOfFile(name)) {
      html_ << "<style type=\"text/css\">\n<!--\n";
      html_.verbatim(*rules) << "//-->\n</style>\n";
    } else {
      printWarningMessage(report_.log_,
                          concat("Could not open CSS file \"", name, "\" ... ignoring"));
    }
  }

  // There are three outcomes: a set with no HTML equivalent warns, an empty name writes nothing,
  // and otherwise the charset is declared.
  void writeCharacterSet() {
    const std::string_view charset = htmlCharsetOfCharacterSet(report_.characterSet_);
    if (charset == kUnmappableCharacterSet) {
      printWarningMessage(report_.log_,
                          "cannot map SpecificCharacterSet to equivalent HTML charset");
    } else if (!charset.empty()) {
      html_ << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" << charset
            << "\">\n";
    }
  }

  // The asterisk marks the date of birth and is added even when the date is empty.
  // `patientDetails` goes by which attributes are set, not by these texts, so a lone asterisk is
  // not shown. With all three set, the details read like `(male, *date, #4711)`.
  PlainString patientLine() const {
    const PlainString birthDate = converted(readableDate, valueOf(tag::PatientsBirthDate));
    return converted(readablePersonName, valueOf(tag::PatientsName)) +
           report_.patientDetails(readableSex(valueOf(tag::PatientsSex)), '*' + birthDate,
                                  valueOf(tag::PatientID));
  }

  void writeHeader() {
    html_ << "<table>\n";
    if (report_.has(tag::PatientsName)) writeRow("Patient", patientLine());
    if (report_.has(tag::ReferringPhysiciansName)) {
      writeRow("Referring Physician",
               converted(readablePersonName, valueOf(tag::ReferringPhysiciansName)));
    }
    if (report_.has(tag::Manufacturer)) writeRow("Manufacturer", valueOf(tag::Manufacturer));
    if (!report_.isKeyObject()) {
      writeRow("Completion Flag", termOfCompletionFlag(report_.completionFlag_));
      if (report_.has(tag::CompletionFlagDescription)) {
        writeRow({}, valueOf(tag::CompletionFlagDescription));
      }
      writeReferenceRows("Predecessor Docs", report_.predecessors_);
    }
    writeReferenceRows("Identical Docs", report_.identicals_);
    if (!report_.isKeyObject()) {
      writeRow("Verification Flag", termOfVerificationFlag(report_.verificationFlag_));
      // Observers count from 1. One that cannot be read is passed over, so there may be fewer rows
      // than the count says.
      for (size_t index = 1; index <= report_.verifyingObserverCount(); ++index) {
        if (const auto observer = report_.observerAt(index)) writeObserverRow(*observer);
      }
    }
    if (report_.has(tag::ContentDate) && report_.has(tag::ContentTime)) {
      writeRow("Content Date/Time", concat(converted(readableDate, valueOf(tag::ContentDate)), ' ',
                                           converted(readableTime, valueOf(tag::ContentTime))));
    }
    html_ << "</table>\n<hr>\n";
  }

  /// Leaves the value cell open. An empty label continues the row before.
  void openRow(std::string_view label) {
    html_ << "<tr>\n<td>";
    if (!label.empty()) html_ << "<b>" << label << ":</b>";
    html_ << "</td>\n<td>";
  }

  void closeRow() { html_ << "</td>\n</tr>\n"; }

  void writeRow(std::string_view label, std::string_view value) {
    openRow(label);
    html_ << value;
    closeRow();
  }

  // The list is not const because walking it moves its own cursor. `exchange` hands the label to
  // the first row and leaves it empty for the rest, so three predecessors give one labelled row
  // and two that continue it. An empty list writes no row.
  void writeReferenceRows(std::string_view label, ReportInstanceRefList& list) {
    for (StatusCondition at = list.gotoFirstItem(); at.good(); at = list.gotoNextItem()) {
      PlainString sopClass;
      PlainString instance;
      openRow(std::exchange(label, {}));
      if (list.currentSOPClassUID(sopClass).empty() ||
          list.currentSOPInstanceUID(instance).empty()) {
        html_ << "<i>invalid document reference</i>";
      } else {
        // `openObjectLink` leaves the link's address open, so the next line begins by closing its
        // quote and tag.
        html_.openObjectLink("composite", sopClass, instance);
        html_ << "\">" << titleOf(documentTypeOfSOPClass(sopClass)) << "</a>";
      }
      closeRow();
    }
  }

  // The code appears only if it is valid and `allCodes` is set. Value T1, scheme 99X, version 2
  // and meaning Reader give `(T1,99X,[2],"Reader")`; without a version the place stays empty, as
  // in `(T1,99X,,"Reader")`.
  void writeObserverRow(const Observer& observer) {
    openRow({});
    html_ << converted(readableDateTime, observer.dateTime) << " - "
          << converted(readablePersonName, observer.name);
    if (const ReportCodedEntry& code = observer.code;
        code.checkValidity() && wants(report_html::allCodes)) {
      html_ << " (" << code.codeValue() << "," << code.codingSchemeDesignator() << ",";
      if (!code.codingSchemeVersion().empty()) html_ << "[" << code.codingSchemeVersion() << "]";
      html_ << ",\"" << code.codeMeaning() << "\")";
    }
    html_ << ", " << observer.organization;
    closeRow();
  }

  PlainString valueOf(DcmTagId id) const { return report_.firstValue(id); }

  ReportDocument& report_;
  std::ostream& stream_;
  HtmlWriter html_;
  uint32_t flags_;
};

// Nothing reaches the stream before the validity check. The light refresh updates the flag
// attributes but does not invent missing UIDs or dates. `flags` must be final before the page is
// made, since the page hands them to both its writer and the content tree.
StatusCondition ReportDocument::exportHtml(std::ostream& stream, uint32_t flags,
                                           const PlainString& styleSheet) {
  if (!checkValidity()) return ReportCondInvalidDocument;
  refreshAttributes(/*full=*/false);
  // HTML 3.2 cannot declare a character set.
  if (hasFlags(flags, report_html::html32)) flags |= report_html::convertNonAscii;
  StatusCondition result = HtmlPage(*this, stream, flags).write(styleSheet);
  stream.flush();
  return result;
}

}  // namespace zolpren
