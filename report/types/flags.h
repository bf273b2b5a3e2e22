#pragma once

#include <cstdint>

namespace zolpren {

/// Steer the reading of a report from a dataset.
namespace report_read {
inline constexpr uint32_t none = 0;
/// Keep the MAC parameters and digital signatures of every content item.
inline constexpr uint32_t digitalSignatures = 0x01;
/// Admit by-value relationships that the document type forbids.
inline constexpr uint32_t ignoreConstraints = 0x02;
/// Only warn of content items whose value is invalid or incomplete.
inline constexpr uint32_t acceptInvalidValues = 0x04;
/// After a faulty item, drop the rest of its Content Sequence and go on with the parent.
inline constexpr uint32_t skipInvalidItems = 0x08;
/// Dump the dataset of a faulty item into the log.
inline constexpr uint32_t dumpInvalidItems = 0x10;
/// Log the position of every content item.
inline constexpr uint32_t showProgress = 0x20;
}  // namespace report_read

/// Choose among the variants of the XML form.
namespace report_xml {
inline constexpr uint32_t emptyElements = 0x001;
inline constexpr uint32_t templateIdentification = 0x002;
/// Give every item an "id", not only the targets of references.
inline constexpr uint32_t allItemIds = 0x004;
inline constexpr uint32_t codesAsAttributes = 0x008;
inline constexpr uint32_t relationshipAsAttribute = 0x010;
/// Name every item's element "item" and give the value type as an attribute.
inline constexpr uint32_t valueTypeAsAttribute = 0x020;
inline constexpr uint32_t templateAsAttributes = 0x040;
inline constexpr uint32_t declareNamespace = 0x080;
inline constexpr uint32_t schemaReference = 0x100;
/// Reserved for a reader that has a parser; without effect.
inline constexpr uint32_t validateSchema = 0x200;
inline constexpr uint32_t showParserMessages = 0x400;
/// The "template" element encloses the item in place of standing inside it.
inline constexpr uint32_t templateEnclosesItem = 0x800;
inline constexpr uint32_t everythingAsAttributes =
    codesAsAttributes | relationshipAsAttribute | valueTypeAsAttribute | templateAsAttributes;
}  // namespace report_xml

/// Choose what the HTML page shows.
namespace report_html {
/// Move every context item to the annex, even one that would fit on its line.
inline constexpr uint32_t contextInAnnex = 0x0001;
/// Show code value and scheme of codes in running text.
inline constexpr uint32_t inlineCodes = 0x0002;
inline constexpr uint32_t conceptNameCodes = 0x0004;
inline constexpr uint32_t unitCodes = 0x0008;
/// Show a unit by its meaning in place of its code value.
inline constexpr uint32_t unitMeaning = 0x0010;
inline constexpr uint32_t patientInTitle = 0x0020;
inline constexpr uint32_t noHeader = 0x0040;
inline constexpr uint32_t footer = 0x0080;
/// List coordinates, frames and channels.
inline constexpr uint32_t fullData = 0x0100;
inline constexpr uint32_t copyStyleSheet = 0x0200;
inline constexpr uint32_t html32 = 0x0400;
inline constexpr uint32_t documentTypeDeclaration = 0x0800;
inline constexpr uint32_t allCodes = inlineCodes | conceptNameCodes | unitCodes;

// The renderers pass the next four bits among themselves; a caller's are cleared.

/// Items stand in paragraphs of their own, under their concept names, and not in running text.
inline constexpr uint32_t separateParagraphs = 0x1000;
inline constexpr uint32_t valueOnly = 0x2000;
/// The item stands in the annex: it is headed by its value type if it has no concept name, and its
/// details are written in place.
inline constexpr uint32_t insideAnnex = 0x4000;
/// The item's children go to a footnote, whose paragraph is open.
inline constexpr uint32_t footnote = 0x8000;
inline constexpr uint32_t layoutState = separateParagraphs | valueOnly | insideAnnex | footnote;

/// Write bytes above 127 as character references, which is right for Latin-1 only.
inline constexpr uint32_t convertNonAscii = 0x10000;
inline constexpr uint32_t internal = layoutState | convertNonAscii;
}  // namespace report_html

/// Choose what the text form shows.
namespace report_print {
/// Start each item with its position in place of an indentation.
inline constexpr uint32_t positions = 0x01;
inline constexpr uint32_t shortenLongValues = 0x02;
inline constexpr uint32_t instanceUids = 0x04;
inline constexpr uint32_t conceptNameCodes = 0x08;
inline constexpr uint32_t noHeader = 0x10;
inline constexpr uint32_t templateIdentification = 0x20;
inline constexpr uint32_t allCodes = conceptNameCodes;
}  // namespace report_print

namespace ReportTypes {

/// True when every bit of `wanted` is set in `flags`.
constexpr bool hasFlags(uint32_t flags, uint32_t wanted) { return (flags & wanted) == wanted; }

}  // namespace ReportTypes
}  // namespace zolpren
