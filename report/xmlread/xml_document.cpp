/*
 * Answers questions about a tree of XML elements that a caller supplies: it finds elements by
 * name, takes texts from attributes and content, and turns them into report types or DICOM element
 * values. useTree keeps a pointer to the root, rootNode gives a cursor on it, and the queries work
 * from such cursors. Texts pass through textOf, which converts from UTF-8 once setEncodingHandler
 * has installed an encoder. Because useTree and clear drop that encoder, the encoding has to be
 * set after the tree. The attached log survives both.
 */
#include "report/xmlread/xml_document.h"

#include <iconv.h>

#include <algorithm>
#include <optional>
#include <string>

#include "data/base/conditions.h"
#include "data/values/elements.h"
#include "report/types/conditions.h"
#include "report/types/messages.h"
#include "report/types/terms.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

const PlainString* findAttribute(ReportXmlCursor cursor, std::string_view name) {
  if (!cursor.isValid()) return nullptr;
  const auto& attributes = cursor.node()->attributes;
  const auto found = std::ranges::find_if(
      attributes,
      [&](const ReportXmlNode::Attribute& attribute) { return attribute.name == name; });
  return found != attributes.end() ? &found->value : nullptr;
}

std::string_view nameOf(ReportXmlCursor cursor) {
  return cursor.isValid() ? std::string_view(cursor.node()->name) : std::string_view();
}

}  // namespace

/// Converts from UTF-8 to an encoding whose characters take no more bytes.
class ReportXmlDocument::Encoder {
 public:
  // iconv_open takes the target encoding first and the source second. On failure it returns -1
  // cast to a handle, which is what isOpen tests and why the destructor must not close such a
  // handle.
  explicit Encoder(const PlainString& encoding) : handle_(iconv_open(encoding.c_str(), "UTF-8")) {}
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;
  ~Encoder() {
    if (isOpen()) {
      iconv_close(handle_);
    }
  }

  bool isOpen() const { return reinterpret_cast<intptr_t>(handle_) != -1; }

  /// None when the encoding lacks one of the characters.
  std::optional<PlainString> convert(std::string_view text) const {
    // iconv wants a pointer to mutable input, hence the copy.
    std::string source(text);
    // The class's rule that no character grows makes the source length enough room. A two-byte
    // UTF-8 "é" converted to Latin-1 gets a target of 2 bytes, leaves outLeft at 1 and so yields a
    // text of 1 byte. An encoding that needs more bytes than UTF-8 would run out of room and give
    // none.
    std::string target(text.size(), '\0');
    char* in = source.data();
    char* out = target.data();
    size_t inLeft = source.size();
    size_t outLeft = target.size();
    if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
      return std::nullopt;
    }
    return PlainString(target.data(), target.size() - outLeft);
  }

 private:
  iconv_t handle_;
};

ReportXmlDocument::ReportXmlDocument() = default;

// Defined here, where Encoder is a complete type, because unique_ptr must see the whole type to
// delete it.
ReportXmlDocument::~ReportXmlDocument() = default;

StatusCondition ReportXmlDocument::loadFile(std::string_view /*fileName*/, uint32_t /*flags*/) {
  clear();
  return DcmCondIllegalCall;
}

void ReportXmlDocument::useTree(const ReportXmlNode& root) {
  clear();
  root_ = &root;
}

void ReportXmlDocument::clear() {
  root_ = nullptr;
  encoder_.reset();
}

StatusCondition ReportXmlDocument::setEncodingHandler(std::string_view encoding) {
  if (!isValid() || encoding.empty()) return DcmCondIllegalCall;
  // The new encoder is opened before the old one is replaced, so an unknown encoding leaves the
  // previous handler in force.
  auto encoder = std::make_unique<Encoder>(PlainString(encoding));
  if (!encoder->isOpen()) return DcmCondIllegalCall;
  encoder_ = std::move(encoder);
  return StatusNormal;
}

PlainString ReportXmlDocument::textOf(std::string_view text, bool encode) const {
  // Without an encoder the request to encode is passed over silently and the text stays UTF-8. A
  // failed conversion also falls back to the whole original text, never to a partly converted one,
  // but logs a warning.
  if (encode && encoder_) {
    if (std::optional<PlainString> converted = encoder_->convert(text)) {
      return *std::move(converted);
    }
    ReportTypes::printWarningMessage(log_, "Text outside the character set ... keeping UTF-8");
  }
  return PlainString(text);
}

ReportXmlCursor ReportXmlDocument::rootNode() const {
  // The root is presented as a list of one sibling, so moving to the next node from it gives an
  // invalid cursor.
  return isValid() ? ReportXmlCursor({root_, 1}) : ReportXmlCursor();
}

ReportXmlCursor ReportXmlDocument::namedChildNode(ReportXmlCursor cursor, std::string_view name,
                                                  bool required) const {
  // A cursor that is invalid on entry comes back without a message; the error below is for a
  // search that ran past the last sibling. The search starts at the cursor's own element, so
  // callers looking for a child pass the first child, not the parent.
  if (!cursor.isValid()) return cursor;
  while (cursor.isValid() && !matchesNode(cursor, name)) {
    cursor.gotoNext();
  }
  if (required && !cursor.isValid()) {
    printMissingElementError(name);
  }
  return cursor;
}

bool ReportXmlDocument::matchesNode(ReportXmlCursor cursor, std::string_view name) const {
  return cursor.isValid() && nameOf(cursor) == name;
}

StatusCondition ReportXmlDocument::checkNode(ReportXmlCursor cursor, std::string_view name) const {
  if (!cursor.isValid()) return DcmCondIllegalCall;
  if (!matchesNode(cursor, name)) return ReportCondInvalidDocument;
  return StatusNormal;
}

const PlainString& ReportXmlDocument::nodeName(ReportXmlCursor cursor, PlainString& name) const {
  // The caller's string holds the result, so the returned reference lives as long as that string.
  name = nameOf(cursor);
  return name;
}

bool ReportXmlDocument::hasAttribute(ReportXmlCursor cursor, std::string_view name) const {
  return findAttribute(cursor, name) != nullptr;
}

const PlainString& ReportXmlDocument::attributeString(ReportXmlCursor cursor, PlainString& value,
                                                      std::string_view name, bool encode,
                                                      bool required) const {
  const PlainString* found = findAttribute(cursor, name);
  value = found != nullptr ? textOf(*found, encode) : PlainString();
  // A missing attribute and an empty one look alike here, since both leave the value empty. An
  // invalid cursor logs nothing.
  if (required && value.empty() && cursor.isValid()) {
    printMissingAttributeError(cursor, name);
  }
  return value;
}

StatusCondition ReportXmlDocument::elementFromAttribute(ReportXmlCursor cursor, DcmElement& element,
                                                        std::string_view name, bool encode,
                                                        bool required) const {
  if (!cursor.isValid()) return DcmCondIllegalCall;
  PlainString value;
  if (attributeString(cursor, value, name, encode, required).empty()) return ReportCondInvalidValue;
  return element.setValueString(value);
}

const PlainString& ReportXmlDocument::contentString(ReportXmlCursor cursor, PlainString& value,
                                                    std::string_view name, bool encode,
                                                    bool clear) const {
  if (cursor.isValid() && (name.empty() || matchesNode(cursor, name))) {
    value = textOf(cursor.node()->text, encode);
  } else if (clear || !cursor.isValid()) {
    value.clear();
  }
  return value;
}

StatusCondition ReportXmlDocument::elementFromContent(ReportXmlCursor cursor, DcmElement& element,
                                                      std::string_view name, bool required) const {
  // An empty name is replaced by the element's own, so the check can then fail only for an invalid
  // cursor.
  StatusCondition found = checkNode(cursor, name.empty() ? nameOf(cursor) : name);
  if (found.good()) return element.setValueString(textOf(cursor.node()->text, /*encode=*/true));
  if (required && cursor.isValid()) {
    printMissingElementError(name);
  }
  return found;
}

PlainString ReportXmlDocument::childText(ReportXmlCursor parent, std::string_view name,
                                         bool required) const {
  PlainString text;
  // The name has already been matched by namedChildNode, so none is passed on. If no child was
  // found, the invalid cursor leaves the text empty.
  contentString(namedChildNode(parent.childNode(), name, required), text, {}, /*encode=*/true);
  return text;
}

PlainString ReportXmlDocument::personName(ReportXmlCursor parent) const {
  PlainString prefix;
  PlainString first;
  PlainString middle;
  PlainString last;
  PlainString suffix;
  for (ReportXmlCursor part = parent.childNode(); part.isValid(); part.gotoNext()) {
    // With clear off, an element of another name leaves the text alone, so the five calls for each
    // child fill at most one part. The children may come in any order, and a part that occurs
    // twice keeps its later text.
    const auto take = [&](std::string_view name, PlainString& text) {
      contentString(part, text, name, /*encode=*/true, /*clear=*/false);
    };
    take("prefix", prefix);
    take("first", first);
    take("middle", middle);
    take("last", last);
    take("suffix", suffix);
  }
  PlainString name;
  // The arguments follow the DICOM order of name components: family, given, middle, prefix,
  // suffix.
  DcmPersonNameElement::composeNameText(last, first, middle, prefix, suffix, name).ignore();
  return name;
}

ReportValueType ReportXmlDocument::valueTypeOfNode(ReportXmlCursor cursor) const {
  // An element not called "item" tells its value type by its own name. An "item" uses its valType
  // attribute, and its ref attribute counts only when valType is absent, so an item with both is
  // not taken as by reference.
  if (!matchesNode(cursor, "item")) return ReportTypes::valueTypeOfXmlName(nameOf(cursor));
  if (const PlainString* term = findAttribute(cursor, "valType")) {
    return ReportTypes::valueTypeOfTerm(*term);
  }
  return hasAttribute(cursor, "ref") ? ReportValueType::byReference : ReportValueType::invalid;
}

ReportRelationshipType ReportXmlDocument::relationshipTypeOfNode(ReportXmlCursor cursor) const {
  const PlainString* term = findAttribute(cursor, "relType");
  // The attribute takes precedence, even when it is empty; the "relationship" child is consulted
  // only when there is no such attribute. That child is not required, so its absence logs no
  // error.
  return ReportTypes::relationshipTypeOfTerm(term != nullptr ? *term
                                                             : childText(cursor, "relationship"));
}

void ReportXmlDocument::printUnexpectedNodeWarning(ReportXmlCursor cursor) const {
  ReportTypes::printWarningMessage(log_,
                                   concat("Unexpected node '", nameOf(cursor), "', skipping"));
}

void ReportXmlDocument::printMissingAttributeError(ReportXmlCursor cursor,
                                                   std::string_view name) const {
  if (!name.empty()) {
    ReportTypes::printErrorMessage(
        log_, concat("XML attribute '", name, "' missing/empty in ", nameOf(cursor)));
  }
}

void ReportXmlDocument::printMissingElementError(std::string_view name) const {
  ReportTypes::printErrorMessage(log_, concat("XML element '", name, "' missing"));
}

void ReportXmlDocument::printNodeError(ReportXmlCursor cursor,
                                       const StatusCondition& condition) const {
  if (condition.bad()) {
    ReportTypes::printErrorMessage(
        log_, concat("Parsing node ", nameOf(cursor), " (", condition.text(), ')'));
  }
}

}  // namespace zolpren
