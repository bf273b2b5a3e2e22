/*
 * Holds one coded concept and moves it between DICOM sequences, XML, HTML and plain text.
 * Assignment goes through checkCode, so a code set that way is complete, while reading from a
 * dataset fills the fields one after another and can stop halfway. The code is therefore blank,
 * partly filled or complete, and the output functions treat these states differently:
 * writeSequence distinguishes all three, printText asks only for completeness, and the XML and
 * HTML exports write the fields as they are.
 */
#include "report/values/coded_entry.h"

#include <ostream>

#include "data/dict/tags.h"
#include "report/markup/html_writer.h"
#include "report/markup/xml_writer.h"
#include "report/types/attributes.h"
#include "report/types/conditions.h"
#include "report/types/text.h"
#include "support/text/format.h"

namespace zolpren {

using namespace ReportTypes;

ReportCodedEntry::ReportCodedEntry(std::string_view value, std::string_view designator,
                                   std::string_view meaning)
    : ReportCodedEntry(value, designator, {}, meaning) {}

ReportCodedEntry::ReportCodedEntry(std::string_view value, std::string_view designator,
                                   std::string_view version, std::string_view meaning) {
  // An incomplete code is refused before any field is set, so ignoring the status leaves the
  // object blank.
  assignCode(value, designator, version, meaning).ignore();
}

bool ReportCodedEntry::operator==(const ReportCodedEntry& other) const {
  // The version counts: the same value and designator with and without a version are two different
  // codes.
  return value_ == other.value_ && designator_ == other.designator_ && version_ == other.version_;
}

void ReportCodedEntry::reset() { *this = ReportCodedEntry(); }

// Not the opposite of completeness: a code with only a value is neither blank nor complete.
bool ReportCodedEntry::isBlank() const {
  return value_.empty() && designator_.empty() && version_.empty() && meaning_.empty();
}

bool ReportCodedEntry::hasExtendedCharacters() const {
  return textHasExtendedCharacters(value_) || textHasExtendedCharacters(designator_) ||
         textHasExtendedCharacters(version_) || textHasExtendedCharacters(meaning_);
}

// The version is left out because it is optional.
bool ReportCodedEntry::checkCode(std::string_view value, std::string_view designator,
                                 std::string_view meaning) {
  return !value.empty() && !designator.empty() && !meaning.empty();
}

StatusCondition ReportCodedEntry::assignCode(std::string_view value, std::string_view designator,
                                             std::string_view meaning) {
  return assignCode(value, designator, {}, meaning);
}

StatusCondition ReportCodedEntry::assignCode(std::string_view value, std::string_view designator,
                                             std::string_view version, std::string_view meaning) {
  // Checking before the first assignment keeps the old code whole when the new one is refused.
  if (!checkCode(value, designator, meaning)) return ReportCondInvalidValue;
  value_ = value;
  designator_ = designator;
  version_ = version;
  meaning_ = meaning;
  return StatusNormal;
}

// Refuses an incomplete source, whereas copyValueTo copies a code in whatever state it is, blank
// included.
StatusCondition ReportCodedEntry::assignValue(const ReportCodedEntry& other) {
  return assignCode(other.value_, other.designator_, other.version_, other.meaning_);
}

StatusCondition ReportCodedEntry::copyValueTo(ReportCodedEntry& target) const {
  target = *this;
  return StatusNormal;
}

StatusCondition ReportCodedEntry::readSequence(const DcmItem& dataset, DcmTagId id,
                                               std::string_view type, ConsoleStreams* log) {
  const DcmItem* item = nullptr;
  RETURN_IF_BAD(borrowSingleItem(dataset, id, item, type, log));
  // The sequence's name serves only the messages, so it is not looked up without a log.
  return readItem(*item, log != nullptr ? DcmTagDescriptor(id).tagName() : "", log);
}

// Each value goes straight into its field, so a missing designator ends the reading with the new
// code value already stored.
StatusCondition ReportCodedEntry::readItem(const DcmItem& item, std::string_view module,
                                           ConsoleStreams* log) {
  const auto read = [&](DcmTagId id, PlainString& field, std::string_view type) {
    return fetchAndVerifyValueString(item, id, field, "1", type, log, module);
  };
  RETURN_IF_BAD(read(tag::CodeValue, value_, "1"));
  RETURN_IF_BAD(read(tag::CodingSchemeDesignator, designator_, "1"));
  // The version is conditional, so a problem with it does not fail the reading.
  read(tag::CodingSchemeVersion, version_, "1C").ignore();
  return read(tag::CodeMeaning, meaning_, "1");
}

StatusCondition ReportCodedEntry::writeSequence(DcmItem& dataset, DcmTagId id,
                                                ConsoleStreams* log) const {
  // Blank has to be tested first, since a blank code is also incomplete and would be refused by
  // the next line.
  if (isBlank()) return dataset.addEmptyElement({id, EVR_SQ});
  if (!isComplete()) return ReportCondInvalidValue;
  // The item is built apart and moved into the dataset last, so a failed write adds no half-filled
  // sequence.
  DcmItem item;
  RETURN_IF_BAD(writeItem(item, log));
  return dataset.setSingleItemSequence(id, std::move(item));
}

StatusCondition ReportCodedEntry::writeItem(DcmItem& item, ConsoleStreams* /*log*/) const {
  RETURN_IF_BAD(putValueString(item, tag::CodeValue, value_));
  RETURN_IF_BAD(putValueString(item, tag::CodingSchemeDesignator, designator_));
  // An empty version is omitted instead of being written as an empty attribute.
  RETURN_IF_BAD(putValueString(item, tag::CodingSchemeVersion, version_, /*alsoWhenEmpty=*/false));
  return putValueString(item, tag::CodeMeaning, meaning_);
}

void ReportCodedEntry::printText(std::ostream& stream, bool printCodeValue,
                                 bool printInvalid) const {
  if (!isComplete()) {
    if (printInvalid) stream << "invalid code";
    return;
  }
  // With value "T1", designator "AB", version "2" and meaning "Chest" this prints
  // (T1,AB[2],"Chest"). Without the code value the lone comma keeps the three places, giving
  // (,,"Chest").
  PlainString code = ",";
  if (printCodeValue) {
    code = concat(value_, ',', designator_);
    if (!version_.empty()) code += concat('[', version_, ']');
  }
  // Line breaks inside the code are made visible, which keeps the output on one line.
  stream << printableString(concat('(', code, ",\"", meaning_, "\")"));
}

StatusCondition ReportCodedEntry::exportXml(std::ostream& stream, uint32_t flags,
                                            ConsoleStreams* /*log*/) const {
  XmlWriter xml(stream, flags);
  if (hasFlags(flags, report_xml::codesAsAttributes)) {
    xml << MarkupAttribute{"codValue", value_} << MarkupAttribute{"codScheme", designator_};
    if (xml.wants(!version_.empty())) xml << MarkupAttribute{"codVersion", version_};
    // Ends the start tag that the caller left open; the attributes above must come before it.
    xml << ">" << meaning_;
    return StatusNormal;
  }
  xml.textElement("value", value_);
  xml << "<scheme>\n";
  xml.textElement("designator", designator_);
  xml.textElement("version", version_);
  xml << "</scheme>\n";
  xml.textElement("meaning", meaning_);
  return StatusNormal;
}

void ReportCodedEntry::writeXmlCode(std::ostream& stream, std::string_view tag,
                                    uint32_t flags) const {
  XmlWriter xml(stream, flags);
  xml << "<" << tag;
  // In attribute form the start tag stays open here, because exportXml adds the attributes and
  // closes it.
  if (!hasFlags(flags, report_xml::codesAsAttributes)) xml << ">\n";
  // The status can be ignored, as exportXml returns StatusNormal on both of its paths.
  exportXml(stream, flags, nullptr).ignore();
  xml << "</" << tag << ">\n";
}

StatusCondition ReportCodedEntry::exportHtml(std::ostream& page, uint32_t flags,
                                             ConsoleStreams* /*log*/, bool fullCode,
                                             bool valueFirst) const {
  HtmlWriter html(page, flags);
  // For value "T1", designator "AB", version "2" and meaning "Chest" the full form is "Chest (T1,
  // AB [2])", or with the value first "T1 (AB [2], Chest)".
  html << (valueFirst ? value_ : meaning_);
  if (!fullCode) return StatusNormal;
  html << " (";
  if (!valueFirst) html << value_ << ", ";
  html << designator_;
  if (!version_.empty()) html << " [" << version_ << "]";
  if (valueFirst) html << ", " << meaning_;
  html << ")";
  return StatusNormal;
}

}  // namespace zolpren
