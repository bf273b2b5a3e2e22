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

/// The value of a TEXT, DATETIME, DATE, TIME, UIDREF or PNAME item, in its DICOM form.
class ReportStringValue {
 public:
  ReportStringValue() = default;
  explicit ReportStringValue(std::string_view value) : value_(value) {}
  ReportStringValue(const ReportStringValue&) = default;
  ReportStringValue& operator=(const ReportStringValue&) = default;
  virtual ~ReportStringValue() = default;

  virtual void reset() { value_.clear(); }
  virtual bool checkValidity() const { return isAcceptedValue(value_); }
  bool hasExtendedCharacters() const;

  const PlainString& value() const { return value_; }
  /// `StatusIllegalParameter`, and no change, for a text that is not accepted.
  StatusCondition assignValue(std::string_view value);

  /// In double quotes; with a limit above 3 a longer value is cut to it, three dots included.
  void printText(std::ostream& stream, size_t lengthLimit = 0) const;
  StatusCondition readDataset(const DcmItem& dataset, DcmTagId id, ConsoleStreams* log);
  StatusCondition writeDataset(DcmItem& dataset, DcmTagId id) const;
  StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor,
                            bool encode = false);
  StatusCondition exportHtml(std::ostream& page, uint32_t flags) const;

 protected:
  virtual bool isAcceptedValue(std::string_view value) const { return !value.empty(); }

 private:
  PlainString value_;
};

}  // namespace zolpren
