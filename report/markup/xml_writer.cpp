/*
 * Writes report values as XML elements and leaves the escaping to the operators of MarkupWriter.
 * Texts and data elements pass through wants first and may be left out, while names and object
 * references are written unconditionally. Person names run from nameElement into nameParts, which
 * splits them into tagged parts. The ReportTypes functions build a short-lived XmlWriter for one
 * call.
 */
#include "report/markup/xml_writer.h"

#include <sstream>

#include "data/uid/uid_tables.h"
#include "data/values/elements.h"

namespace zolpren {
namespace {

XmlWriter writerFor(std::ostream& stream, bool alsoWhenEmpty) {
  return {stream, alsoWhenEmpty ? report_xml::emptyElements : 0};
}

}  // namespace

bool XmlWriter::textElement(std::string_view tag, std::string_view text) {
  if (!wants(!text.empty())) return false;
  *this << "<" << tag << ">" << text << "</" << tag << ">\n";
  return true;
}

bool XmlWriter::valueElement(std::string_view tag, const DcmElement& element) {
  if (!wants(!element.isEmpty())) return false;
  const PlainString value = element.valueString();
  // PN is the DICOM person name, whose value has several components, so it becomes nested elements
  // instead of one text.
  if (element.tag().evr() == EVR_PN) {
    nameElement(tag, value, writesEmpty_);
  } else {
    *this << "<" << tag << ">" << value << "</" << tag << ">\n";
  }
  return true;
}

void XmlWriter::nameElement(std::string_view tag, std::string_view name, bool withEmptyParts) {
  *this << "<" << tag << ">\n";
  nameParts(name, withEmptyParts);
  *this << "\n</" << tag << ">\n";
}

void XmlWriter::nameParts(std::string_view name, bool withEmptyParts) {
  PlainString last;
  PlainString first;
  PlainString middle;
  PlainString prefix;
  PlainString suffix;
  // A name that cannot be split is still written, whole and escaped but without part tags.
  if (DcmPersonNameElement::splitNameParts(name, last, first, middle, prefix, suffix, 0).bad()) {
    *this << name;
    return;
  }
  const std::pair<std::string_view, std::string_view> parts[] = {
      {"prefix", prefix}, {"first", first}, {"middle", middle}, {"last", last}, {"suffix", suffix}};
  // Empty until the first part is out, so skipped parts leave no blank lines: with only first and
  // last set, one line feed stands between the two.
  std::string_view separator;
  for (const auto& [tag, text] : parts) {
    if (withEmptyParts || !text.empty()) {
      verbatim(separator) << "<" << tag << ">" << text << "</" << tag << ">";
      separator = "\n";
    }
  }
}

void XmlWriter::sopClassElement(std::string_view sopClassUID) {
  *this << "<sopclass" << MarkupAttribute{"uid", sopClassUID} << ">";
  // A null name means an unknown UID; the element then has its attribute but no text.
  if (const char* name = uidNameOf(sopClassUID)) {
    *this << name;
  }
  *this << "</sopclass>\n";
}

void XmlWriter::sopReference(std::string_view sopClassUID, std::string_view sopInstanceUID) {
  sopClassElement(sopClassUID);
  *this << "<instance" << MarkupAttribute{"uid", sopInstanceUID} << "/>\n";
}

bool ReportTypes::writeXmlText(std::ostream& stream, std::string_view text, std::string_view tag,
                               bool alsoWhenEmpty) {
  return writerFor(stream, alsoWhenEmpty).textElement(tag, text);
}

bool ReportTypes::writeXmlElement(std::ostream& stream, const DcmElement& element,
                                  std::string_view tag, bool alsoWhenEmpty) {
  return writerFor(stream, alsoWhenEmpty).valueElement(tag, element);
}

const PlainString& ReportTypes::personNameXml(std::string_view name, PlainString& result,
                                              bool withEmptyParts) {
  std::ostringstream stream;
  XmlWriter(stream, 0).nameParts(name, withEmptyParts);
  // Assigned only after the name has been read, so name may be a view of result.
  result = stream.view();
  return result;
}

}  // namespace zolpren
