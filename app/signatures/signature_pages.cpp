/*
 * Renders the results of signature checks as HTML: one table for each signature, a page that joins
 * such tables, and an overview with the counts for each kind of document. Verdicts choose colours
 * and wording through `kStyles`, document kinds choose their names through `kNames`, and small row
 * helpers build the markup. Escaping happens in `row` and `bar`, so they take plain text, while
 * the page helpers and `verbatimRow` insert what they get unchanged. Apart from `SignatureCounts`,
 * which tallies verdicts, the code keeps no state and returns new text from each call.
 */
#include "app/signatures/signature_pages.h"

#include <utility>

#include "data/dict/tags.h"
#include "data/tree/sequence.h"
#include "data/values/numbers/number_elements.h"
#include "security/sign/signature_engine.h"
#include "support/text/format.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {

// A verdict of `notSigned` changes no count.
void SignatureCounts::add(SignatureVerdict verdict) {
  if (verdict == SignatureVerdict::correct) ++correct;
  if (verdict == SignatureVerdict::untrustworthy) ++untrustworthy;
  if (verdict == SignatureVerdict::corrupt) ++corrupt;
}

// The worst verdict wins: 3 correct signatures and 1 untrustworthy one give `untrustworthy`, and a
// single corrupt one outweighs both. Only when all counts are zero is the document unsigned.
SignatureVerdict SignatureCounts::verdict() const {
  if (corrupt > 0) return SignatureVerdict::corrupt;
  if (untrustworthy > 0) return SignatureVerdict::untrustworthy;
  return correct > 0 ? SignatureVerdict::correct : SignatureVerdict::notSigned;
}

namespace signature_pages {
namespace {

// `title` heads pages and sections; `noun` stands in the middle of a sentence and is therefore in
// lower case.
struct DocumentNames {
  std::string_view title;
  std::string_view noun;
};

/// By `DocumentKind`.
constexpr DocumentNames kNames[kDocumentKindCount] = {
    {"Structured Report", "structured report"},
    {"Image", "image"},
    {"Presentation State", "presentation state"},
};

// `barColour` serves both kinds of page. `tableColour` and `verification` belong to the table of
// one signature, `overviewColour` and `status` to a section of the overview. `verification` comes
// right before the finding's reason, which is why one of them ends in a colon and a blank.
struct VerdictStyle {
  std::string_view barColour;
  std::string_view tableColour;
  std::string_view overviewColour;
  std::string_view status;
  std::string_view verification;
};

/// By `SignatureVerdict`. In the overview a signed document has the background of a corrupt one.
constexpr VerdictStyle kStyles[] = {
    {"#A0A0A0", "", "#E0E0E0", "unsigned", ""},
    {"#50ff50", "#D0FFD0", "#FFD0D0", "signed", "OK"},
    {"yellow", "#FFF8DC", "#FFF8DC", "signed but untrustworthy: certificate could not be verified",
     "Signature is valid but certificate could not be verified: "},
    {"#FF5050", "#FFD0D0", "#FFD0D0", "contains corrupt signatures", ""},
};

// How rows begin.
constexpr std::string_view kFieldRow =
    R"(<tr><td width="20" nowrap>&nbsp;</td><td colspan="2" nowrap>)";
// Opens the value cell directly, with no label cell, so it must not be passed to `verbatimRow` or
// `row`, which would close a cell and open another.
constexpr std::string_view kFurtherValueRow = R"(<tr><td colspan="3" nowrap>&nbsp;</td><td>)";
constexpr std::string_view kCertificateRow = R"(<tr><td colspan="2" nowrap>&nbsp;</td><td nowrap>)";
constexpr std::string_view kKeyRow =
    R"(<tr><td width="20" nowrap>&nbsp;</td><td width="20" nowrap>&nbsp;</td><td>)";
constexpr std::string_view kCountRow = R"(<tr><td width="20" nowrap>&nbsp;</td><td nowrap>)";
constexpr std::string_view kRowEnd = "</td></tr>\n";

// Three columns for indent and label, and one for the value. The row starts above fill the three
// as 1+2, 3, 2+1 and 1+1+1, so a change to one has to keep that sum.
constexpr int kSignatureColumns = 4;
// One column each for indent, label and value, as `kCountRow` lays them out. The title row in
// `overviewSection` spells out the same 3.
constexpr int kOverviewColumns = 3;
constexpr std::string_view kUnknown = "(unknown)";

const DocumentNames& namesOf(DocumentKind kind) { return kNames[static_cast<size_t>(kind)]; }
// The enumerator's value is the index, so a new verdict needs an entry at the matching position in
// `kStyles`.
const VerdictStyle& styleOf(SignatureVerdict verdict) {
  return kStyles[static_cast<size_t>(verdict)];
}

// For values from a document or a certificate, in which a character such as '<' must not act as
// markup. Characters beyond ASCII are converted too, as the pages declare no character set.
PlainString escaped(std::string_view text) {
  PlainString markup;
  return FileAndTextUtil::convertToMarkupString(text, markup, /*convertNonAscii=*/true);
}

PlainString shortPage(std::string_view title, std::string_view sentence) {
  return concat("<html><head><title>", title, "</title></head><body>", sentence,
                "</body></html>\n");
}

// Both arguments go in unescaped: `body` is finished markup, and `title` has to be a fixed text.
PlainString longPage(std::string_view title, std::string_view body) {
  return concat("<html>\n<head><title>", title, "</title></head><body>\n", body,
                "</body></html>\n\n");
}

PlainString noSignatureSentence(DocumentKind kind) {
  return concat("The current ", namesOf(kind).noun, " does not contain any digital signature.");
}

// Leaves the table open; the caller appends the closing tag.
PlainString tableStart(std::string_view colour) {
  return concat(R"(<table cellspacing="0" bgcolor=")", colour, "\">\n");
}

/// For our own texts and the dictionary's names, which go in as they are.
PlainString verbatimRow(std::string_view start, std::string_view label, std::string_view value) {
  return concat(start, label, "</td><td>", value, kRowEnd);
}

// Escapes only the value. The label goes in as it is, so it has to be a fixed text.
PlainString row(std::string_view start, std::string_view label, std::string_view value) {
  return verbatimRow(start, label, escaped(value));
}

// Takes plain text and escapes it here; text that is already escaped would be escaped twice.
PlainString bar(int columns, std::string_view colour, std::string_view text) {
  return concat(R"(<tr><td colspan=")", columns, R"(" bgcolor=")", colour, R"("><b>)",
                escaped(text), "</b>", kRowEnd);
}

// Lets one function serve several getters of the engine, passed as member pointers. If the getter
// fails, whatever it left in `text` is discarded.
PlainString textOrUnknown(const SigSignatureEngine& engine,
                          StatusCondition (SigSignatureEngine::*read)(PlainString&) const) {
  PlainString text;
  return (engine.*read)(text).good() ? text : PlainString(kUnknown);
}

PlainString macIdText(const SigSignatureEngine& engine) {
  uint16_t macId = 0;
  return engine.selectedMacId(macId).good() ? concat(macId) : PlainString(kUnknown);
}

PlainString signedTagRows(const SigSignatureEngine& engine) {
  constexpr std::string_view kLabel = "Data elements signed";
  DcmTagValueElement tags(tag::DataElementsSigned);
  // A signature whose list of tags cannot be read is shown as covering everything.
  if (engine.selectedSignedTags(tags).bad()) return row(kFieldRow, kLabel, "all elements");

  PlainString rows;
  for (uint32_t index = 0; index < tags.valueMultiplicity(); ++index) {
    DcmTagId id;
    // Tags that cannot be read are skipped without a row.
    if (tags.getValueTag(id, index).bad()) continue;
    const PlainString name = formatText("(%04x,%04x) %s", id.groupNumber(), id.elementNumber(),
                                        DcmTagDescriptor(id).tagName());
    // The label goes with the first row made, not with index 0, so it still appears if the first
    // tag was skipped. A row reads like "(0008,0018) SOPInstanceUID".
    rows += rows.empty() ? verbatimRow(kFieldRow, kLabel, name)
                         : concat(kFurtherValueRow, name, kRowEnd);
  }
  // A list without a readable tag still gets its labelled row, with an empty value.
  return rows.empty() ? row(kFieldRow, kLabel, "") : rows;
}

PlainString certificateRows(const SigCertificate* certificate) {
  constexpr std::string_view kLabel = "Certificate of signer";
  // A certificate object without a usable key type is treated like a missing one, so the details
  // below are read only from a real certificate.
  if (!certificate || certificate->keyType() == SigKeyType::none) {
    return row(kFieldRow, kLabel, "none");
  }
  const PlainString validity = concat("not before ", certificate->notBeforeText(), ", not after ",
                                      certificate->notAfterText());
  const PlainString key =
      concat(keyTypeName(certificate->keyType()), ", ", certificate->keyBits(), " bits");

  PlainString rows = row(kFieldRow, kLabel, concat("X.509v", certificate->versionNumber()));
  rows += row(kCertificateRow, "Subject", certificate->subjectText());
  rows += row(kCertificateRow, "Issued by", certificate->issuerText());
  rows += row(kCertificateRow, "Serial no.", certificate->serialText());
  rows += row(kCertificateRow, "Validity", validity);
  rows += row(kKeyRow, "Public key", key);
  return rows;
}

// The section's colours and status follow from the worst verdict among the counts, so 5 correct
// and 1 corrupt signature give the corrupt style, though the rows show both numbers.
PlainString overviewSection(std::string_view title, const SignatureCounts& counts) {
  const VerdictStyle& style = styleOf(counts.verdict());
  PlainString html = concat("<p>", tableStart(style.overviewColour));
  html += concat(R"(<tr><td colspan="3"><b>)", title, "</b>", kRowEnd);
  html += row(kCountRow, "Number of correct signatures", concat(counts.correct));
  html += row(kCountRow, "Number of corrupt signatures", concat(counts.corrupt));
  html += row(kCountRow, "Number of untrusted signatures", concat(counts.untrustworthy));
  html += bar(kOverviewColumns, style.barColour, concat("Status: ", style.status));
  return html + "</table></p>\n\n";
}

}  // namespace

PlainString withoutDocument(DocumentKind kind) {
  const auto& [title, noun] = namesOf(kind);
  return shortPage(title, concat("No ", noun, " is currently active."));
}

PlainString withoutSignatures(DocumentKind kind) {
  return shortPage(namesOf(kind).title, noSignatureSentence(kind));
}

// `tables` is the joined output of `table`, already markup. If it is empty, the page says that
// there are no signatures.
PlainString verification(DocumentKind kind, std::string_view tables) {
  if (!tables.empty()) return longPage(namesOf(kind).title, tables);
  return longPage(namesOf(kind).title, noSignatureSentence(kind) + '\n');
}

// The engine must already have the signature in question selected, because its getters report on
// the selected one. `number` is only printed, and `path` has to lead to the sequence that holds
// this signature.
PlainString table(uint32_t number, const SigSignatureEngine& engine, const DcmNodeStack& path,
                  const SignatureFinding& finding) {
  using Engine = SigSignatureEngine;
  const VerdictStyle& style = styleOf(finding.verdict);
  const PlainString uid = textOrUnknown(engine, &Engine::selectedSignatureUID);

  PlainString html = tableStart(style.tableColour);
  html += bar(kSignatureColumns, style.barColour, concat("Signature #", number, " UID=", uid));
  // Needs no escaping: `location` consists of dictionary names, indices and punctuation.
  html += verbatimRow(kFieldRow, "Location", location(path));
  html += row(kFieldRow, "MAC ID", macIdText(engine));
  html += row(kFieldRow, "MAC algorithm", textOrUnknown(engine, &Engine::selectedMacAlgorithm));
  html += row(kFieldRow, "MAC calculation xfer syntax",
              textOrUnknown(engine, &Engine::selectedMacTransferSyntax));
  html += signedTagRows(engine);
  html += row(kFieldRow, "Signature date/time",
              textOrUnknown(engine, &Engine::selectedSignatureDateTime));
  html += certificateRows(engine.selectedCertificate());
  html += bar(kSignatureColumns, style.barColour,
              concat("Verification: ", style.verification, finding.reason));
  return html + "</table><p>\n\n";
}

// Walks from just above the dataset to just below the top, skipping both ends. With a depth of 4,
// the distances 2 and 1 are visited: a content sequence gives "ContentSequence", then its item, at
// index 2, adds "[2]". A further level continues with ". " and the next name.
PlainString location(const DcmNodeStack& path) {
  // The dataset is at the bottom, and the sequence of signatures on top.
  if (path.depth() <= 2) return "Main Dataset";

  PlainString text;
  std::string_view separator;
  // The sequence visited in the previous step. An item's index can only be found through it, so it
  // is updated at the end of each round.
  const DcmSequenceOfItems* sequence = nullptr;
  for (uint32_t distance = path.depth() - 2; distance > 0; --distance) {
    const DcmNode* node = path.nodeAt(distance);
    if (sequence && node->kind() == EVR_item) {
      // An item that its sequence does not find is shown with index 0.
      text += concat('[', sequence->indexOf(*node).value_or(0), ']');
      separator = ". ";
    } else {
      text += concat(separator, node->tag().tagName());
    }
    sequence = nodeCast<DcmSequenceOfItems>(node);
  }
  return text;
}

// `counts` is indexed by `DocumentKind`, in the order of `kNames`. Each kind gets a section, even
// with all counts at zero, where the status reads "unsigned".
PlainString overview(std::span<const SignatureCounts, kDocumentKindCount> counts) {
  PlainString sections;
  for (size_t kind = 0; kind < kDocumentKindCount; ++kind) {
    sections += overviewSection(kNames[kind].title, counts[kind]);
  }
  return longPage("Overview", sections);
}

}  // namespace signature_pages
}  // namespace zolpren
