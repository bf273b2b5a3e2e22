/*
 * Declares string items as one base with the whole behaviour and one thin final class per value
 * type. The base tells the types apart at run time through valueType(), and its protected
 * constructor leaves creation to derived classes. The type given as template argument is handed up
 * once and decides the dataset attribute, the conversions and the way XML is read.
 */
#pragma once

#include "report/nodes/value_node.h"
#include "report/values/string_value.h"

namespace zolpren {

/// A content item whose value is one string. It is valid only with a concept name.
class ReportStringNode : public ReportValueNode<ReportStringValue> {
 public:
  bool checkValidity() const override;
  bool isCompact(uint32_t htmlFlags) const override;
  bool hasExtendedCharacters() const override;
  StatusCondition printText(std::ostream& stream, uint32_t flags) const override;
  StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                            ConsoleStreams* log) const override;

 protected:
  ReportStringNode(ReportRelationshipType relationship, ReportValueType type,
                   std::string_view initialValue);

  StatusCondition readItemValue(const DcmItem& dataset, ConsoleStreams* log) override;
  StatusCondition writeItemValue(DcmItem& dataset, ConsoleStreams* log) const override;
  StatusCondition importXmlItemValue(const ReportXmlDocument& document,
                                     ReportXmlCursor cursor) override;
  // Strings put nothing in the annex and leave annexNumber unchanged.
  StatusCondition exportHtmlItemValue(std::ostream& page, std::ostream& annex, uint32_t level,
                                      uint32_t& annexNumber, uint32_t flags,
                                      ConsoleStreams* log) const override;

 private:
  bool isText() const { return valueType() == ReportValueType::text; }
};

// A further value type needs a row in kStringKinds as well, and a case in importXmlItemValue if
// its XML form differs from the stored one.
template <ReportValueType Type>
class ReportStringNodeOf final : public ReportStringNode {
 public:
  // The default value lets the node factory construct the node from the relationship alone.
  explicit ReportStringNodeOf(ReportRelationshipType relationship,
                              std::string_view initialValue = {})
      : ReportStringNode(relationship, Type, initialValue) {}
};

using ReportTextNode = ReportStringNodeOf<ReportValueType::text>;
using ReportDateTimeNode = ReportStringNodeOf<ReportValueType::dateTime>;
using ReportDateNode = ReportStringNodeOf<ReportValueType::date>;
using ReportTimeNode = ReportStringNodeOf<ReportValueType::time>;
using ReportUidRefNode = ReportStringNodeOf<ReportValueType::uidRef>;
using ReportPersonNameNode = ReportStringNodeOf<ReportValueType::personName>;

}  // namespace zolpren
