#pragma once

#include "report/markup/markup_writer.h"
#include "report/types/flags.h"
#include "support/base/plain_string.h"

namespace zolpren {

class DcmElement;

/// Line breaks in texts become character references, and control characters that XML forbids
/// become U+FFFD. Bytes above 127 are left as they are.
class XmlWriter : public MarkupWriter {
 public:
  XmlWriter(std::ostream& stream, uint32_t xmlFlags)
      : MarkupWriter(stream, Dialect::xml),
        writesEmpty_(ReportTypes::hasFlags(xmlFlags, report_xml::emptyElements)) {}

  bool writesEmpty() const { return writesEmpty_; }
  /// Whether an element is due: it has content, or empty elements were asked for.
  bool wants(bool hasContent) const { return hasContent || writesEmpty_; }

  /// One line with the text between two tags, if it is due; returns whether it was.
  bool textElement(std::string_view tag, std::string_view text);
  /// The same for the first value of an element; a person name is split into its parts.
  bool valueElement(std::string_view tag, const DcmElement& element);
  /// The parts of a name between two tags on lines of their own.
  void nameElement(std::string_view tag, std::string_view name, bool withEmptyParts);
  /// The parts of a name, with line feeds between them.
  void nameParts(std::string_view name, bool withEmptyParts);
  /// The line "sopclass", with the name of the class if it is known.
  void sopClassElement(std::string_view sopClassUID);
  /// The lines "sopclass" and "instance" that identify an object.
  void sopReference(std::string_view sopClassUID, std::string_view sopInstanceUID);

 private:
  bool writesEmpty_;
};

namespace ReportTypes {

/// The operations of `XmlWriter` for a single use.
bool writeXmlText(std::ostream& stream, std::string_view text, std::string_view tag,
                  bool alsoWhenEmpty = false);
bool writeXmlElement(std::ostream& stream, const DcmElement& element, std::string_view tag,
                     bool alsoWhenEmpty = false);
const PlainString& personNameXml(std::string_view name, PlainString& result,
                                 bool withEmptyParts = false);

}  // namespace ReportTypes
}  // namespace zolpren
