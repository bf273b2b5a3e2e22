#pragma once

#include <ostream>

#include "report/nodes/content_node.h"

namespace zolpren {

/// A content item that is also its value. Where both bases have a virtual operation of the same
/// signature, one override serves both, and must call each base by its qualified name.
template <typename Value>
class ReportValueNode : public ReportContentNode, public Value {
 public:
  using ReportContentNode::exportHtml;
  using ReportContentNode::hasExtendedCharacters;
  using ReportContentNode::importXml;
  using ReportContentNode::readDataset;
  using ReportContentNode::writeDataset;

  void reset() override {
    ReportContentNode::reset();
    Value::reset();
  }

  bool checkValidity() const override {
    return ReportContentNode::checkValidity() && Value::checkValidity();
  }

 protected:
  using ReportContentNode::ReportContentNode;
};

/// A content item whose value has text and HTML forms of its own.
template <typename Value>
class ReportCompoundNode : public ReportValueNode<Value> {
 public:
  bool isCompact(uint32_t htmlFlags) const override {
    if constexpr (requires(const Value& value) { value.isCompact(htmlFlags); }) {
      return Value::isCompact(htmlFlags);
    } else {
      return true;
    }
  }

  StatusCondition printText(std::ostream& stream, uint32_t flags) const override {
    RETURN_IF_BAD(ReportContentNode::printText(stream, flags));
    return Value::printText(stream << '=', flags);
  }

 protected:
  using ReportValueNode<Value>::ReportValueNode;

  StatusCondition exportHtmlItemValue(std::ostream& page, std::ostream& annex, uint32_t /*level*/,
                                      uint32_t& annexNumber, uint32_t flags,
                                      ConsoleStreams* log) const override {
    RETURN_IF_BAD(this->writeHtmlConceptLine(page, flags, log));
    StatusCondition result = Value::exportHtml(page, annex, annexNumber, flags, log);
    page.put('\n');
    return result;
  }
};

}  // namespace zolpren
