/*
 * Builds the text of dumps and the attributes of the XML form. `printLine` joins a prefix, the
 * value and a suffix, and `printTree` switches between two layouts: tag, VR and value with a
 * trailing comment, or an indented tree of names. The XML attributes each begin with a blank, so
 * they can be strung together right behind an element name.
 */
#include "data/tree/text_forms.h"

#include <algorithm>
#include <ostream>

#include "support/text/format.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

/// The columns of a dump line: the name in a tree, the value otherwise.
constexpr int64_t kTreeNameWidth = 35;
constexpr size_t kValueWidth = 40;

// A count of zero or less prints nothing, which the callers rely on for low levels and long names.
void printRepeated(std::ostream& out, std::string_view text, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    out << text;
  }
}

PlainString hexPair(DcmTagId id) {
  return formatText("%04x,%04x", id.groupNumber(), id.elementNumber());
}

}  // namespace

void DcmNode::printIndentation(std::ostream& out, DcmPrintFlags flags, int level) {
  if ((flags & printTree) == 0) {
    printRepeated(out, "  ", level - 1);
  } else if ((flags & printLastEntry) == 0) {
    printRepeated(out, "| ", level - 1);
  } else if (level > 0) {
    // The plus sign takes the place of the last bar, so at level 3 both "| | " and "| + " fill
    // four columns.
    printRepeated(out, "| ", level - 2);
    out << "+ ";
  }
}

void DcmNode::printLinePrefix(std::ostream& out, DcmPrintFlags flags, int level,
                              const DcmTagDescriptor* otherTag) const {
  const DcmTagDescriptor& shown = otherTag != nullptr ? *otherTag : tag_;
  printIndentation(out, flags, level);
  if ((flags & printTree) == 0) {
    out << '(' << hexPair(shown) << ") " << shown.vr().name() << ' ';
    return;
  }
  const std::string_view name = shown.tagName();
  out << name << ' ';
  // Signed arithmetic lets a long name give a negative count instead of a huge one. At level 2 a
  // name of 11 characters is followed by 35 - 4 - 11 = 20 more blanks.
  printRepeated(out, " ", kTreeNameWidth - 2 * int64_t{level} - std::ssize(name));
}

void DcmNode::printLineSuffix(std::ostream& out, DcmPrintFlags flags, size_t printedLength,
                              const DcmTagDescriptor* otherTag) const {
  if ((flags & printTree) == 0) {
    const bool own = otherTag == nullptr;
    // A line for another tag, such as a delimiter, shows zero for length and multiplicity, as this
    // node's own figures do not apply to it.
    const uint32_t shownLength = own ? length_ : 0;
    // Taking the minimum first keeps the unsigned subtraction from wrapping: 12 printed characters
    // give 28 blanks, 70 give none.
    const auto blanks = static_cast<int>(kValueWidth - std::min(printedLength, kValueWidth));
    out << formatText("%*s # ", blanks, "");
    out << (shownLength == kUndefinedLength ? PlainString("u/l") : formatText("%3u", shownLength));
    out << formatText(",%2u ", own ? valueMultiplicity() : 0);
    out << (own ? tag_ : *otherTag).tagName();
  }
  out << '\n' << std::flush;
}

void DcmNode::printLine(std::ostream& out, DcmPrintFlags flags, int level,
                        std::string_view valueText, const DcmTagDescriptor* otherTag) const {
  printLinePrefix(out, flags, level, otherTag);
  size_t printedLength = valueText.size();
  if ((flags & printShortenValues) != 0 && printedLength > kMaxPrintedLength) {
    // The suffix needs the width really printed to align its column. A value of 100 characters
    // becomes 67 of them plus "...", 70 in all.
    printedLength = kMaxPrintedLength;
    out << valueText.substr(0, printedLength - kDumpEllipsis.size()) << kDumpEllipsis;
  } else {
    out << valueText;
  }
  printLineSuffix(out, flags, printedLength, otherTag);
}

PlainString xmlAttribute(std::string_view name, std::string_view value) {
  PlainString escaped;
  return concat(' ', name, "=\"", FileAndTextUtil::convertToMarkupString(value, escaped), '"');
}

PlainString xmlAttribute(std::string_view name, uint32_t value) {
  return concat(' ', name, "=\"", value, '"');
}

PlainString xmlTagAttributes(const DcmTagDescriptor& tag) {
  return xmlAttribute("tag", hexPair(tag)) + xmlAttribute("vr", tag.vr().name());
}

PlainString xmlContainerAttributes(uint32_t count, uint32_t length) {
  PlainString attributes = xmlAttribute("card", count);
  // An undefined length is left out, so its marker value does not appear as if it were a size.
  if (length != kUndefinedLength) {
    attributes += xmlAttribute("len", length);
  }
  return attributes;
}

PlainString xmlSyntaxAttributes(DcmXferSyntax xfer) {
  const DcmTransferSyntaxInfo syntax(xfer);
  return xmlAttribute("xfer", syntax.xferUID()) + xmlAttribute("name", syntax.xferName());
}

PlainString xmlNamespaceAttribute(DcmXmlFlags flags) {
  if ((flags & xmlAddNamespace) == 0) return {};
  return xmlAttribute("xmlns", kDataXmlNamespace);
}

PlainString containerTitle(std::string_view container, uint32_t count, uint32_t length) {
  const char* lengthKind = length == kUndefinedLength ? "undefined" : "explicit";
  // Two items with a known length give "(Sequence with explicit length #=2)".
  return concat('(', container, " with ", lengthKind, " length #=", count, ')');
}

void printHeading(std::ostream& out, DcmPrintFlags flags, int level, std::string_view title) {
  out << '\n';
  DcmNode::printIndentation(out, flags, level);
  out << "# " << title << '\n' << std::flush;
}

void printSyntaxLine(std::ostream& out, DcmPrintFlags flags, int level, DcmXferSyntax xfer) {
  DcmNode::printIndentation(out, flags, level);
  out << "# Used TransferSyntax: " << DcmTransferSyntaxInfo(xfer).xferName() << '\n' << std::flush;
}

}  // namespace zolpren
