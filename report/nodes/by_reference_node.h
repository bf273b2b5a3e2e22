#pragma once

#include "report/nodes/content_node.h"

namespace zolpren {

/// A relationship to an item elsewhere in the tree. A dataset names the target by its position and
/// the tree by its node ID; the tree keeps the two in step. Nothing ever follows a reference, so a
/// cycle of them does no harm.
class ReportByReferenceNode final : public ReportContentNode {
 public:
  explicit ReportByReferenceNode(ReportRelationshipType relationship, ReportNodeId target = 0)
      : ReportContentNode(relationship, ReportValueType::byReference), targetId_(target) {}

  void reset() override;
  /// True once the tree has found the target.
  bool checkValidity() const override;

  ReportNodeId targetNodeId() const { return targetId_; }
  const PlainString& targetPosition() const { return targetPosition_; }
  void assignTarget(ReportNodeId id, PlainString position, bool exists);

  // A reference carries none of these: each gives `DcmCondIllegalCall`.
  StatusCondition assignConceptName(const ReportCodedEntry& name) override;
  StatusCondition assignObservationDateTime(std::string_view dateTime) override;
  StatusCondition assignTemplateIdentification(std::string_view identifier,
                                               std::string_view resource) override;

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

  bool targetExists_ = false;
  PlainString targetPosition_;
  ReportNodeId targetId_;
};

}  // namespace zolpren
