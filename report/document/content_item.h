#pragma once

#include "report/tree/tree_node.h"
#include "report/values/image_ref.h"
#include "report/values/numeric_value.h"
#include "report/values/spatial_coords.h"
#include "report/values/temporal_coords.h"
#include "report/values/waveform_ref.h"

namespace zolpren {

class ReportContentNode;

/// The typed window on one content item, which `ReportTree::contentItemAtCursor` binds. Removing
/// any item from the tree unbinds it, and ends the life of what it has lent.
///
/// While it is unbound, or the item is of another value type, getters give null or an empty value,
/// copies reset their target, and copies and setters give `DcmCondIllegalCall`.
class ReportContentItem {
 public:
  ReportContentItem() = default;
  ReportContentItem(const ReportContentItem&) = delete;
  ReportContentItem& operator=(const ReportContentItem&) = delete;

  bool nodeValid() const;
  ReportValueType valueType() const;
  ReportRelationshipType relationshipType() const;
  /// The item that a reference points at.
  ReportNodeId targetNodeId() const;

  bool markFlag() const;
  void assignMarkFlag(bool marked);

  ReportCodedEntry* conceptNameOrNull();
  const ReportCodedEntry& conceptName() const;
  StatusCondition copyConceptName(ReportCodedEntry& target) const;
  StatusCondition assignConceptName(const ReportCodedEntry& name);

  const PlainString& observationDateTime() const;
  StatusCondition assignObservationDateTime(std::string_view dateTime);

  StatusCondition templateIdentification(PlainString& identifier, PlainString& resource) const;
  StatusCondition assignTemplateIdentification(std::string_view identifier,
                                               std::string_view resource);

  /// For TEXT, DATETIME, DATE, TIME, UIDREF and PNAME.
  const PlainString& stringValue() const;
  StatusCondition assignStringValue(std::string_view value);

  ReportContinuity continuity() const;
  StatusCondition assignContinuity(ReportContinuity continuity);

  ReportCodedEntry* codeValueOrNull();
  const ReportCodedEntry& codeValue() const;
  StatusCondition copyCodeValue(ReportCodedEntry& target) const;
  StatusCondition assignCodeValue(const ReportCodedEntry& value);

  ReportNumericValue* numericValueOrNull();
  const ReportNumericValue& numericValue() const;
  StatusCondition copyNumericValue(ReportNumericValue& target) const;
  StatusCondition assignNumericValue(const ReportNumericValue& value);

  ReportSpatialCoords* spatialCoordsOrNull();
  const ReportSpatialCoords& spatialCoords() const;
  StatusCondition copySpatialCoords(ReportSpatialCoords& target) const;
  StatusCondition assignSpatialCoords(const ReportSpatialCoords& value);

  ReportTemporalCoords* temporalCoordsOrNull();
  const ReportTemporalCoords& temporalCoords() const;
  StatusCondition copyTemporalCoords(ReportTemporalCoords& target) const;
  StatusCondition assignTemporalCoords(const ReportTemporalCoords& value);

  ReportCompositeRef* compositeRefOrNull();
  const ReportCompositeRef& compositeRef() const;
  StatusCondition copyCompositeRef(ReportCompositeRef& target) const;
  StatusCondition assignCompositeRef(const ReportCompositeRef& value);

  ReportImageRef* imageRefOrNull();
  const ReportImageRef& imageRef() const;
  StatusCondition copyImageRef(ReportImageRef& target) const;
  StatusCondition assignImageRef(const ReportImageRef& value);

  ReportWaveformRef* waveformRefOrNull();
  const ReportWaveformRef& waveformRef() const;
  StatusCondition copyWaveformRef(ReportWaveformRef& target) const;
  StatusCondition assignWaveformRef(const ReportWaveformRef& value);

 private:
  friend class ReportTree;

  /// The bound node, if it is of that class.
  template <typename Node>
  Node* as() const;

  ReportContentNode* node_ = nullptr;
};

}  // namespace zolpren
