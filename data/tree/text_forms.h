#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "data/tree/node.h"
#include "support/base/plain_string.h"

// The pieces that the dumps and the XML forms of the tree share.

namespace zolpren {

/// What a dump shows in place of a value, or of the rest of one.
inline constexpr std::string_view kDumpNotLoaded = "(not loaded)";
inline constexpr std::string_view kDumpNoValue = "(no value available)";
inline constexpr std::string_view kDumpEllipsis = "...";

/// A blank and `name="value"`, with the value escaped.
PlainString xmlAttribute(std::string_view name, std::string_view value);
PlainString xmlAttribute(std::string_view name, uint32_t value);

/// The attributes `tag` and `vr`.
PlainString xmlTagAttributes(const DcmTagDescriptor& tag);

/// The attributes `card` and, unless it is undefined, `len`.
PlainString xmlContainerAttributes(uint32_t count, uint32_t length);

/// The attributes `xfer` and `name`.
PlainString xmlSyntaxAttributes(DcmXferSyntax xfer);

/// The attribute `xmlns` under `xmlAddNamespace`, else nothing.
PlainString xmlNamespaceAttribute(DcmXmlFlags flags);

/// "(Item with explicit length #=3)" and the like.
PlainString containerTitle(std::string_view container, uint32_t count, uint32_t length);

/// An empty line and a comment line with `title`.
void printHeading(std::ostream& out, DcmPrintFlags flags, int level, std::string_view title);

/// The comment line that names a transfer syntax.
void printSyntaxLine(std::ostream& out, DcmPrintFlags flags, int level, DcmXferSyntax xfer);

}  // namespace zolpren
