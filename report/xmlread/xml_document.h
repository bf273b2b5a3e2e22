#pragma once

#include <memory>
#include <string_view>

#include "report/types/enumerations.h"
#include "report/xmlread/xml_cursor.h"
#include "support/base/status.h"

namespace zolpren {

class ConsoleStreams;
class DcmElement;

/// What the readers of the XML form ask of a parsed document.
///
/// The system has no XML parser, so `loadFile` always fails; a caller that has one may hand over
/// the elements with `useTree`. For a cursor that is not valid every question is answered with
/// `DcmCondIllegalCall`, false, zero or an emptied string. `encode` asks for a text in the encoding
/// of `setEncodingHandler`, and `required` for an error in the log when the thing is missing.
class ReportXmlDocument {
 public:
  ReportXmlDocument();
  ~ReportXmlDocument();

  /// Always `DcmCondIllegalCall`.
  StatusCondition loadFile(std::string_view fileName, uint32_t flags = 0);
  /// The tree must outlive its use here.
  void useTree(const ReportXmlNode& root);
  void clear();
  bool isValid() const { return root_ != nullptr; }

  bool hasEncodingHandler() const { return encoder_ != nullptr; }
  /// `DcmCondIllegalCall` without a tree, or for an encoding that is not known.
  StatusCondition setEncodingHandler(std::string_view encoding);

  void attachLog(ConsoleStreams* log) { log_ = log; }
  ConsoleStreams* log() const { return log_; }

  ReportXmlCursor rootNode() const;
  /// The first element of that name among the cursor's own and those that follow it.
  ReportXmlCursor namedChildNode(ReportXmlCursor cursor, std::string_view name,
                                 bool required = true) const;
  bool matchesNode(ReportXmlCursor cursor, std::string_view name) const;
  /// `ReportCondInvalidDocument` for an element of another name.
  StatusCondition checkNode(ReportXmlCursor cursor, std::string_view name) const;
  const PlainString& nodeName(ReportXmlCursor cursor, PlainString& name) const;

  bool hasAttribute(ReportXmlCursor cursor, std::string_view name) const;
  const PlainString& attributeString(ReportXmlCursor cursor, PlainString& value,
                                     std::string_view name, bool encode = false,
                                     bool required = true) const;
  /// `ReportCondInvalidValue` when the attribute is missing or empty.
  StatusCondition elementFromAttribute(ReportXmlCursor cursor, DcmElement& element,
                                       std::string_view name, bool encode = false,
                                       bool required = true) const;

  /// The text of the cursor's element. When a name is given and the element has another, `value`
  /// is emptied or, without `clear`, kept.
  const PlainString& contentString(ReportXmlCursor cursor, PlainString& value,
                                   std::string_view name = {}, bool encode = false,
                                   bool clear = true) const;
  /// Stores the encoded text of the cursor's element; fails as `checkNode` when a name is given.
  StatusCondition elementFromContent(ReportXmlCursor cursor, DcmElement& element,
                                     std::string_view name = {}, bool required = false) const;

  /// The encoded text of the child of that name; empty when there is none.
  PlainString childText(ReportXmlCursor parent, std::string_view name, bool required = false) const;
  /// The DICOM form of the name whose parts are the children of `parent`.
  PlainString personName(ReportXmlCursor parent) const;

  ReportValueType valueTypeOfNode(ReportXmlCursor cursor) const;
  ReportRelationshipType relationshipTypeOfNode(ReportXmlCursor cursor) const;

  void printUnexpectedNodeWarning(ReportXmlCursor cursor) const;
  void printMissingAttributeError(ReportXmlCursor cursor, std::string_view name) const;
  /// Silent for a good condition.
  void printNodeError(ReportXmlCursor cursor, const StatusCondition& condition) const;

 private:
  class Encoder;

  PlainString textOf(std::string_view text, bool encode) const;
  void printMissingElementError(std::string_view name) const;

  const ReportXmlNode* root_ = nullptr;
  std::unique_ptr<Encoder> encoder_;
  ConsoleStreams* log_ = nullptr;
};

}  // namespace zolpren
