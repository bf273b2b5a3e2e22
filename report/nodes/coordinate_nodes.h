/*
 * Gives coordinate items their dataset and XML behaviour. The shared template passes dataset
 * access straight to the value base and supplies writeXmlOfType. The two final classes fix the
 * value class and choose the term for the XML attribute; on import they take that attribute before
 * the coordinates.
 */
#pragma once

#include "report/nodes/value_node.h"
#include "report/values/spatial_coords.h"
#include "report/values/temporal_coords.h"

namespace zolpren {

/// A content item whose value lies directly among the item's own attributes.
template <typename Value>
class ReportCoordNode : public ReportCompoundNode<Value> {
 protected:
  using ReportCompoundNode<Value>::ReportCompoundNode;

  StatusCondition readItemValue(const DcmItem& dataset, ConsoleStreams* log) override {
    return Value::readDataset(dataset, log);
  }

  StatusCondition writeItemValue(DcmItem& dataset, ConsoleStreams* log) const override {
    return Value::writeDataset(dataset, log);
  }

  StatusCondition writeXmlOfType(std::string_view type, std::ostream& stream, uint32_t flags,
                                 ConsoleStreams* log) const {
    // The lambda runs after the children and before the end tag, while this call is still active,
    // so capturing by reference holds. A failure to write the value is dropped; the result comes
    // from the item's common part and its children.
    return this->writeXmlItem(stream, flags, log, MarkupAttribute{"type", type},
                              [&] { Value::exportXml(stream, flags, log).ignore(); });
  }
};

class ReportSpatialCoordNode final : public ReportCoordNode<ReportSpatialCoords> {
 public:
  explicit ReportSpatialCoordNode(ReportRelationshipType relationship)
      : ReportCoordNode(relationship, ReportValueType::spatialCoords) {}

  StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                            ConsoleStreams* log) const override;

 private:
  StatusCondition importXmlItemValue(const ReportXmlDocument& document,
                                     ReportXmlCursor cursor) override;
};

class ReportTemporalCoordNode final : public ReportCoordNode<ReportTemporalCoords> {
 public:
  explicit ReportTemporalCoordNode(ReportRelationshipType relationship)
      : ReportCoordNode(relationship, ReportValueType::temporalCoords) {}

  StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                            ConsoleStreams* log) const override;

 private:
  StatusCondition importXmlItemValue(const ReportXmlDocument& document,
                                     ReportXmlCursor cursor) override;
};

}  // namespace zolpren
