/*
 * Reads, writes and shows content items whose value is a single string. One class serves six value
 * types: kindOf looks up the dataset attribute and the XML and HTML conversions in kStringKinds.
 * Beyond that table the methods treat only two types specially: text, which can be shortened or
 * split into lines, and person names, which XML takes apart into components.
 */
#include "report/nodes/string_nodes.h"

#include <algorithm>

#include "data/dict/tags.h"
#include "report/markup/html_writer.h"
#include "report/markup/xml_writer.h"
#include "report/types/readable.h"

namespace zolpren {

using namespace ReportTypes;

namespace {

constexpr size_t kShortenedTextLength = 30;
constexpr size_t kCompactTextLength = 40;

using Conversion = const PlainString& (*)(std::string_view value, PlainString& result);

/// A null conversion shows the value as it is stored.
struct StringKind {
  ReportValueType type;
  DcmTagId attribute;
  Conversion forXml;
  Conversion forHtml;
};

// A person name has no XML conversion because exportXml handles it before the lookup.
constexpr StringKind kStringKinds[] = {
    {ReportValueType::text, tag::TextValue, nullptr, nullptr},
    {ReportValueType::dateTime, tag::DateTime, xmlDateTime, readableDateTime},
    {ReportValueType::date, tag::Date, readableDate, readableDate},
    {ReportValueType::time, tag::Time, readableTime, readableTime},
    {ReportValueType::uidRef, tag::UID, nullptr, nullptr},
    {ReportValueType::personName, tag::PersonName, nullptr, readablePersonName},
};

// The type must have a row: find would otherwise return the end of the table, which must not be
// dereferenced.
const StringKind& kindOf(ReportValueType type) {
  return *std::ranges::find(kStringKinds, type, &StringKind::type);
}

}  // namespace

ReportStringNode::ReportStringNode(ReportRelationshipType relationship, ReportValueType type,
                                   std::string_view initialValue)
    : ReportValueNode(relationship, type) {
  // A refused initial value goes unreported, since a constructor has no status to return.
  assignValue(initialValue).ignore();
}

bool ReportStringNode::checkValidity() const {
  return ReportValueNode::checkValidity() && conceptName().checkValidity();
}

bool ReportStringNode::isCompact(uint32_t /*htmlFlags*/) const {
  // A text of 40 characters is compact, one of 41 is not; the other types are compact at any
  // length.
  return !isText() || value().size() <= kCompactTextLength;
}

bool ReportStringNode::hasExtendedCharacters() const {
  // Dates, times and UIDs are left out, so their strings do not affect the answer.
  const bool followsCharacterSet = isText() || valueType() == ReportValueType::personName;
  return ReportContentNode::hasExtendedCharacters() ||
         (followsCharacterSet && ReportStringValue::hasExtendedCharacters());
}

StatusCondition ReportStringNode::printText(std::ostream& stream, uint32_t flags) const {
  RETURN_IF_BAD(ReportContentNode::printText(stream, flags));
  const bool shorten = isText() && hasFlags(flags, report_print::shortenLongValues);
  // The equals sign is written while the argument is evaluated, so it precedes the value. Only
  // text under the flag gets the limit of 30; the rest pass 0.
  ReportStringValue::printText(stream << '=', shorten ? kShortenedTextLength : 0);
  return StatusNormal;
}

StatusCondition ReportStringNode::readItemValue(const DcmItem& dataset, ConsoleStreams* log) {
  return ReportStringValue::readDataset(dataset, kindOf(valueType()).attribute, log);
}

StatusCondition ReportStringNode::writeItemValue(DcmItem& dataset, ConsoleStreams* /*log*/) const {
  return ReportStringValue::writeDataset(dataset, kindOf(valueType()).attribute);
}

StatusCondition ReportStringNode::exportXml(std::ostream& stream, uint32_t flags,
                                            ConsoleStreams* log) const {
  return writeXmlItem(stream, flags, log, std::nullopt, [&] {
    XmlWriter xml(stream, flags);
    if (valueType() == ReportValueType::personName) {
      if (xml.wants(!value().empty())) xml.nameElement("value", value(), /*withEmptyParts=*/false);
      return;
    }
    const Conversion convert = kindOf(valueType()).forXml;
    // convert returns a reference, so the buffer it fills must live until textElement has
    // finished.
    PlainString converted;
    xml.textElement("value", convert != nullptr ? convert(value(), converted) : value());
  });
}

StatusCondition ReportStringNode::exportHtmlItemValue(std::ostream& page, std::ostream& /*annex*/,
                                                      uint32_t /*level*/, uint32_t& /*annexNumber*/,
                                                      uint32_t flags, ConsoleStreams* log) const {
  RETURN_IF_BAD(writeHtmlConceptLine(page, flags, log));
  HtmlWriter html(page, flags);
  // The order of the tests matters: dates, times and names have a conversion, UIDs come next, and
  // the last two branches are left for text. A failed export returns before the line break is
  // written.
  if (const Conversion convert = kindOf(valueType()).forHtml) {
    PlainString converted;
    RETURN_IF_BAD(ReportStringValue(convert(value(), converted)).exportHtml(page, flags));
  } else if (!isText()) {
    RETURN_IF_BAD(ReportStringValue::exportHtml(page, flags));
  } else if (hasFlags(flags, report_html::valueOnly)) {
    html << "\"" << value() << "\"";
  } else {
    html.lines(value());
  }
  html << "\n";
  return StatusNormal;
}

}  // namespace zolpren
