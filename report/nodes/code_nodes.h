/*
 * Declares the report items whose content is a code or a measured number. Both derive from a class
 * template that joins a content node with its value type, so the node is itself the value. The
 * public overrides check and print a node, while the private ones handle just the value and are
 * reached through the base class when a whole item is processed.
 */
#pragma once

#include "report/nodes/value_node.h"
#include "report/values/numeric_value.h"

namespace zolpren {

/// A CODE item. It is valid only with a concept name.
class ReportCodeNode final : public ReportValueNode<ReportCodedEntry> {
 public:
  // Fixes the value type, so the relationship is the caller's only choice.
  explicit ReportCodeNode(ReportRelationshipType relationship)
      : ReportValueNode(relationship, ReportValueType::code) {}

  bool checkValidity() const override;
  bool hasExtendedCharacters() const override;
  StatusCondition printText(std::ostream& stream, uint32_t flags) const override;
  StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                            ConsoleStreams* log) const override;

 private:
  StatusCondition readItemValue(const DcmItem& dataset, ConsoleStreams* log) override;
  StatusCondition writeItemValue(DcmItem& dataset, ConsoleStreams* log) const override;
  StatusCondition importXmlItemValue(const ReportXmlDocument& document,
                                     ReportXmlCursor cursor) override;
  StatusCondition exportHtmlItemValue(std::ostream& page, std::ostream& annex, uint32_t level,
                                      uint32_t& annexNumber, uint32_t flags,
                                      ConsoleStreams* log) const override;
};

/// A NUM item: a number with a coded unit. It is valid only with a concept name.
class ReportNumNode final : public ReportCompoundNode<ReportNumericValue> {
 public:
  explicit ReportNumNode(ReportRelationshipType relationship)
      : ReportCompoundNode(relationship, ReportValueType::num) {}

  // This class overrides neither printText nor exportHtmlItemValue, so a change to those in its
  // bases also changes NUM items.
  bool checkValidity() const override;
  bool hasExtendedCharacters() const override;
  StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                            ConsoleStreams* log) const override;

 private:
  StatusCondition readItemValue(const DcmItem& dataset, ConsoleStreams* log) override;
  StatusCondition writeItemValue(DcmItem& dataset, ConsoleStreams* log) const override;
  StatusCondition importXmlItemValue(const ReportXmlDocument& document,
                                     ReportXmlCursor cursor) override;
};

}  // namespace zolpren
