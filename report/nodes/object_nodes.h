/*
 * Gives composite, image and waveform items one implementation, selected by value class and value
 * type. In a dataset the value lies in a reference sequence; in XML it lies in a value element
 * inside the item. writeXmlItem calls back to write that element after the children, and
 * importXmlItemValue finds it again by name.
 */
#pragma once

#include "report/markup/xml_writer.h"
#include "report/nodes/value_node.h"
#include "report/values/image_ref.h"
#include "report/values/waveform_ref.h"
#include "report/xmlread/xml_document.h"

namespace zolpren {

/// A content item that refers to a stored object.
template <typename Value, ReportValueType Type>
class ReportObjectNode final : public ReportCompoundNode<Value> {
 public:
  explicit ReportObjectNode(ReportRelationshipType relationship)
      : ReportCompoundNode<Value>(relationship, Type) {}

  StatusCondition exportXml(std::ostream& stream, uint32_t flags,
                            ConsoleStreams* log) const override {
    return this->writeXmlItem(stream, flags, log, std::nullopt, [&] {
      XmlWriter xml(stream, flags);
      xml << "<value>\n";
      // The value's status is dropped: both value tags are written regardless, and exportXml
      // reports only on the common part and the children.
      Value::exportXml(stream, flags, log).ignore();
      xml << "</value>\n";
    });
  }

 private:
  StatusCondition readItemValue(const DcmItem& dataset, ConsoleStreams* log) override {
    return this->readReferenceSequence(dataset, "1", log);
  }

  StatusCondition writeItemValue(DcmItem& dataset, ConsoleStreams* log) const override {
    return this->writeReferenceSequence(dataset, log);
  }

  StatusCondition importXmlItemValue(const ReportXmlDocument& document,
                                     ReportXmlCursor cursor) override {
    return Value::importXml(document, document.namedChildNode(cursor.childNode(), "value"));
  }
};

using ReportCompositeNode = ReportObjectNode<ReportCompositeRef, ReportValueType::composite>;
using ReportImageNode = ReportObjectNode<ReportImageRef, ReportValueType::image>;
using ReportWaveformNode = ReportObjectNode<ReportWaveformRef, ReportValueType::waveform>;

}  // namespace zolpren
