#pragma once

#include <iosfwd>
#include <string_view>

#include "report/xmlread/xml_cursor.h"
#include "support/base/status.h"

namespace zolpren {

class ConsoleStreams;
class DcmItem;
class ReportXmlDocument;

/// The value of a COMPOSITE item: a stored object, named by its SOP class and instance.
///
/// A setter that does not accept a UID gives `StatusIllegalParameter` and changes nothing; the
/// constructors then leave the reference blank.
class ReportCompositeRef {
 public:
  ReportCompositeRef() = default;
  ReportCompositeRef(std::string_view sopClassUID, std::string_view sopInstanceUID);
  ReportCompositeRef(const ReportCompositeRef&) = default;
  ReportCompositeRef& operator=(const ReportCompositeRef&) = default;
  virtual ~ReportCompositeRef() = default;

  virtual void reset();
  virtual bool checkValidity() const;
  /// Looks at the two UIDs only.
  virtual bool isBlank() const { return classUID_.empty() && instanceUID_.empty(); }

  const PlainString& sopClassUID() const { return classUID_; }
  const PlainString& sopInstanceUID() const { return instanceUID_; }

  StatusCondition assignReference(std::string_view sopClassUID, std::string_view sopInstanceUID);
  StatusCondition assignSOPClassUID(std::string_view uid);
  StatusCondition assignSOPInstanceUID(std::string_view uid);
  StatusCondition assignValue(const ReportCompositeRef& other);
  StatusCondition copyValueTo(ReportCompositeRef& target) const;

  /// The Referenced SOP Sequence, of the given attribute type, and its one item.
  virtual StatusCondition readReferenceSequence(const DcmItem& dataset, std::string_view type,
                                                ConsoleStreams* log);
  virtual StatusCondition writeReferenceSequence(DcmItem& dataset, ConsoleStreams* log) const;

  virtual StatusCondition printText(std::ostream& stream, uint32_t flags) const;
  virtual StatusCondition importXml(const ReportXmlDocument& document, ReportXmlCursor cursor);
  virtual StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                                    ConsoleStreams* log) const;
  /// A link to the object on the local web server.
  virtual StatusCondition exportHtml(std::ostream& page, std::ostream& annex, uint32_t& annexNumber,
                                     uint32_t flags, ConsoleStreams* log) const;

 protected:
  virtual StatusCondition readReferenceItem(const DcmItem& item, ConsoleStreams* log);
  virtual StatusCondition writeReferenceItem(DcmItem& item, ConsoleStreams* log) const;

  virtual bool isAcceptedSOPClassUID(std::string_view uid) const;
  virtual bool isAcceptedSOPInstanceUID(std::string_view uid) const;

  /// Prints "(class,instance,list)". The class UID stands in for an empty `className`.
  void printReference(std::ostream& stream, uint32_t flags, std::string_view className,
                      std::string_view list = {}) const;
  /// The name of the SOP class, if it has one.
  std::string_view classNameOr(std::string_view fallback) const;

 private:
  PlainString classUID_;
  PlainString instanceUID_;
};

}  // namespace zolpren
