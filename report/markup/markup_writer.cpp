/*
 * Sends report content to a stream as XML or HTML. Each operator ends in verbatim, the one place
 * here that touches the stream. Text goes through writeEscaped first, where the dialect picks the
 * conversions. The operators return the writer itself, so calls can be chained.
 */
#include "report/markup/markup_writer.h"

#include <algorithm>
#include <ostream>

#include "report/types/text.h"
#include "support/text/characters.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

/// XML 1.0 has no way to write the other control characters, not even as references.
bool isForbiddenInXml(unsigned char byte) {
  // The parameter is unsigned so that bytes from 128 up do not compare as negative and count as
  // control characters.
  return byte < ' ' && byte != '\t' && byte != '\n' && byte != '\r';
}

PlainString withoutForbiddenCharacters(std::string_view xml) {
  PlainString result;
  for (const char character : xml) {
    if (isForbiddenInXml(static_cast<unsigned char>(character))) {
      result += "&#65533;";
    } else {
      result += character;
    }
  }
  return result;
}

bool neverNeedsEscaping(unsigned char byte) {
  return byte >= ' ' && byte <= '~' && byte != '&' && byte != '<' && byte != '>' && byte != '"' &&
         byte != '\'';
}

}  // namespace

MarkupWriter& MarkupWriter::verbatim(std::string_view markup) {
  stream_->write(markup.data(), static_cast<std::streamsize>(markup.size()));
  return *this;
}

MarkupWriter& MarkupWriter::writeNumber(uint32_t number) {
  return verbatim(ReportTypes::numberToText(number));
}

void MarkupWriter::writeEscaped(std::string_view text, bool newlineAsLineBreak) {
  // Printable ASCII without special characters skips the conversion; a single line feed or
  // non-ASCII byte sends the whole text through it.
  if (std::ranges::all_of(text, neverNeedsEscaping)) {
    verbatim(text);
    return;
  }
  const bool isXml = dialect_ == Dialect::xml;
  PlainString escaped;
  ReportTypes::markupString(text, escaped, /*convertNonAscii=*/dialect_ == Dialect::asciiHtml,
                            newlineAsLineBreak, /*newlineAsReference=*/isXml);
  // The replacement comes after the escaping, which would otherwise escape the ampersand of the
  // inserted reference.
  verbatim(isXml ? withoutForbiddenCharacters(escaped) : escaped);
}

MarkupWriter& MarkupWriter::operator<<(std::string_view text) {
  writeEscaped(text, /*newlineAsLineBreak=*/false);
  return *this;
}

MarkupWriter& MarkupWriter::operator<<(MarkupAttribute attribute) {
  return *this << " " << attribute.name << "=\"" << attribute.value << "\"";
}

MarkupWriter& MarkupWriter::operator<<(UidInLink link) {
  PlainString encoded;
  for (const char character : link.uid) {
    if (character == '.' || isDigit(character)) {
      encoded += character;
    } else {
      // The cast keeps a signed char from widening to a negative number: byte 0xE9 gives %E9, and
      // a slash gives %2F.
      encoded += formatText("%%%02X", static_cast<unsigned char>(character));
    }
  }
  return verbatim(encoded);
}

}  // namespace zolpren
