#pragma once

#include <iosfwd>
#include <string_view>

#include "data/base/tag_id.h"
#include "report/xmlread/xml_cursor.h"
#include "support/base/status.h"

namespace zolpren {

class ConsoleStreams;
class DcmItem;
class ReportXmlDocument;

/// A code with its scheme and its meaning (PS3.3 8.8). It is valid when value, scheme designator
/// and meaning are all set. The constructors leave an invalid code blank, but a failed reading may
/// leave one partly filled.
class ReportCodedEntry {
 public:
  ReportCodedEntry() = default;
  ReportCodedEntry(std::string_view value, std::string_view designator, std::string_view meaning);
  ReportCodedEntry(std::string_view value, std::string_view designator, std::string_view version,
                   std::string_view meaning);
  ReportCodedEntry(const ReportCodedEntry&) = default;
  ReportCodedEntry& operator=(const ReportCodedEntry&) = default;
  virtual ~ReportCodedEntry() = default;

  /// The meaning plays no part.
  bool operator==(const ReportCodedEntry& other) const;

  virtual void reset();
  virtual bool checkValidity() const { return isComplete(); }
  virtual bool isBlank() const;
  bool hasExtendedCharacters() const;

  const PlainString& codeValue() const { return value_; }
  const PlainString& codingSchemeDesignator() const { return designator_; }
  const PlainString& codingSchemeVersion() const { return version_; }
  const PlainString& codeMeaning() const { return meaning_; }

  /// These give `ReportCondInvalidValue`, and change nothing, for an invalid code.
  StatusCondition assignCode(std::string_view value, std::string_view designator,
                             std::string_view meaning);
  StatusCondition assignCode(std::string_view value, std::string_view designator,
                             std::string_view version, std::string_view meaning);
  StatusCondition assignValue(const ReportCodedEntry& other);
  StatusCondition copyValueTo(ReportCodedEntry& target) const;

  /// Reads the first item of a code sequence of the given attribute type.
  StatusCondition readSequence(const DcmItem& dataset, DcmTagId id, std::string_view type,
                               ConsoleStreams* log);
  /// A blank code gives an empty sequence, a partly filled one `ReportCondInvalidValue`.
  StatusCondition writeSequence(DcmItem& dataset, DcmTagId id, ConsoleStreams* log) const;
  StatusCondition readItem(const DcmItem& item, std::string_view module, ConsoleStreams* log);
  StatusCondition writeItem(DcmItem& item, ConsoleStreams* log) const;

  void printText(std::ostream& stream, bool printCodeValue = true, bool printInvalid = false) const;

  /// With `report_xml::codesAsAttributes` it completes a start tag that the caller has begun.
  StatusCondition exportXml(std::ostream& stream, uint32_t flags, ConsoleStreams* log) const;
  /// The same with the enclosing element.
  void writeXmlCode(std::ostream& stream, std::string_view tag, uint32_t flags) const;
  StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor);

  /// Shows the meaning, or with `valueFirst` the value; `fullCode` adds the rest in parentheses.
  StatusCondition exportHtml(std::ostream& page, uint32_t flags, ConsoleStreams* log,
                             bool fullCode = true, bool valueFirst = false) const;

 protected:
  static bool checkCode(std::string_view value, std::string_view designator,
                        std::string_view meaning);

 private:
  /// Unlike `checkValidity`, which a CODE item widens to its concept name, it asks about the code.
  bool isComplete() const { return checkCode(value_, designator_, meaning_); }

  PlainString value_;
  PlainString designator_;
  PlainString version_;
  PlainString meaning_;
};

}  // namespace zolpren
