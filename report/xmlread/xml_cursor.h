#pragma once

#include <span>
#include <vector>

#include "support/base/plain_string.h"

namespace zolpren {

/// An XML element as a parser would deliver it, with its texts in UTF-8.
struct ReportXmlNode {
  struct Attribute {
    PlainString name;
    PlainString value;
  };

  PlainString name;
  std::vector<Attribute> attributes;
  /// The character data that stands directly in the element.
  PlainString text;
  std::vector<ReportXmlNode> children;
};

/// Designates one element, or none, of a tree that must outlive it. A cursor that is not valid
/// stays so however it is moved.
class ReportXmlCursor {
 public:
  ReportXmlCursor() = default;
  /// Stands on the first of these siblings.
  explicit ReportXmlCursor(std::span<const ReportXmlNode> siblings) : rest_(siblings) {}

  bool isValid() const { return !rest_.empty(); }
  const ReportXmlNode* node() const { return isValid() ? rest_.data() : nullptr; }

  ReportXmlCursor nextNode() const { return isValid() ? ReportXmlCursor(rest_.subspan(1)) : *this; }
  ReportXmlCursor childNode() const {
    return isValid() ? ReportXmlCursor(rest_.front().children) : *this;
  }

  ReportXmlCursor& gotoNext() { return *this = nextNode(); }
  ReportXmlCursor& gotoChild() { return *this = childNode(); }

 private:
  /// The designated element and the siblings that follow it.
  std::span<const ReportXmlNode> rest_;
};

}  // namespace zolpren
