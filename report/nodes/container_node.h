#pragma once

#include "report/nodes/content_node.h"

namespace zolpren {

/// A section of the document, whose children stand apart or form running text. Only the root needs
/// a concept name, which is the document's title.
class ReportContainerNode final : public ReportContentNode {
 public:
  explicit ReportContainerNode(ReportRelationshipType relationship,
                               ReportContinuity continuity = ReportContinuity::separate)
      : ReportContentNode(relationship, ReportValueType::container), continuity_(continuity) {}

  /// Resets the continuity only; the heading stays.
  void reset() override { continuity_ = ReportContinuity::separate; }
  bool checkValidity() const override;
  bool isCompact(uint32_t /*htmlFlags*/) const override { return false; }

  ReportContinuity continuity() const { return continuity_; }
  /// `StatusIllegalParameter` for the invalid one.
  StatusCondition assignContinuity(ReportContinuity continuity);

  StatusCondition printText(std::ostream& stream, uint32_t flags) const override;
  StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                            ConsoleStreams* log) const override;
  StatusCondition exportHtml(std::ostream& page, std::ostream& annex, uint32_t level,
                             uint32_t& annexNumber, uint32_t flags,
                             ConsoleStreams* log) const override;

 private:
  StatusCondition readItemValue(const DcmItem& dataset, ConsoleStreams* log) override;
  StatusCondition writeItemValue(DcmItem& dataset, ConsoleStreams* log) const override;
  StatusCondition importXmlItemValue(const ReportXmlDocument& document,
                                     ReportXmlCursor cursor) override;
  StatusCondition exportHtmlItemValue(std::ostream& page, std::ostream& annex, uint32_t level,
                                      uint32_t& annexNumber, uint32_t flags,
                                      ConsoleStreams* log) const override;

  /// Stores even an unknown term's invalid value, and warns of it under the name `what`.
  StatusCondition takeContinuity(std::string_view term, std::string_view what, ConsoleStreams* log);

  ReportContinuity continuity_;
};

}  // namespace zolpren
