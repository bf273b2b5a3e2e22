/*
 * Translates between the reporting enumerations and their DICOM terms, readable names and XML
 * names by table lookup. Each table belongs to one enumeration, and a row's index is the number of
 * its enumerator, so rows must be added, removed or moved together with the enumeration. The
 * helper rowOf goes from a value to its row and valueOf from a text back to a value; the lookup
 * functions choose the table and the column for them. The tables are constants, so the returned
 * views stay valid for the whole run and no setup is needed.
 */
#include "report/types/terms.h"

#include <algorithm>
#include <span>

#include "data/uid/uids.h"

namespace zolpren::ReportTypes {
namespace {

/// One enumeration value; its place in the table is its number. Each table fills what it needs.
struct Row {
  // The text stored in DICOM data; for document types it is the SOP class UID.
  std::string_view term = {};
  // The text shown to people, except in the character set table, where it is the HTML charset.
  std::string_view name = {};
  // The element name used for a value type, or the XML encoding of a character set.
  std::string_view xmlName = {};
  // Filled for document types alone.
  std::string_view modality = {};
};

// Named initializers let these rows skip the XML name. Row 0 has no term, so an empty SOP class
// UID is found there and gives the invalid type.
constexpr Row kDocumentTypes[] = {
    {.name = "invalid document type"},
    {.term = uid::BasicTextSR, .name = "Basic Text SR", .modality = "SR"},
    {.term = uid::EnhancedSR, .name = "Enhanced SR", .modality = "SR"},
    {.term = uid::ComprehensiveSR, .name = "Comprehensive SR", .modality = "SR"},
    {.term = uid::KeyObjectSelectionDocument,
     .name = "Key Object Selection Document",
     .modality = "KO"},
    {.term = uid::MammographyCADSR, .name = "Mammography CAD SR", .modality = "SR"},
    {.term = uid::ChestCADSR, .name = "Chest CAD SR", .modality = "SR"},
    {.term = uid::ProcedureLogStorage, .name = "Procedure Log", .modality = "SR"},
    {.term = uid::XRayRadiationDoseSR, .name = "X-Ray Radiation Dose SR", .modality = "SR"},
};

// Rows 0 and 1 both have an empty term. A search stops at the first match, so an empty term reads
// back as 0 and never as 1, although the two values have different names.
constexpr Row kRelationshipTypes[] = {
    {"", "invalid/unknown relationship type"},
    {"", ""},
    {"CONTAINS", "contains"},
    {"HAS OBS CONTEXT", "has obs context"},
    {"HAS ACQ CONTEXT", "has acq context"},
    {"HAS CONCEPT MOD", "has concept mod"},
    {"HAS PROPERTIES", "has properties"},
    {"INFERRED FROM", "inferred from"},
    {"SELECTED FROM", "selected from"},
};

// The last row has a term in parentheses for references to other items, and it is also the row
// that an out-of-range value receives. Row 0 still has an XML name, "item", so an invalid type can
// be written as an element.
constexpr Row kValueTypes[] = {
    {"", "invalid/unknown value type", "item"},
    {"TEXT", "Text", "text"},
    {"CODE", "Code", "code"},
    {"NUM", "Number", "num"},
    {"DATETIME", "Date/Time", "datetime"},
    {"DATE", "Date", "date"},
    {"TIME", "Time", "time"},
    {"UIDREF", "UID Reference", "uidref"},
    {"PNAME", "Person Name", "pname"},
    {"SCOORD", "Spatial Coordinates", "scoord"},
    {"TCOORD", "Temporal Coordinates", "tcoord"},
    {"COMPOSITE", "Composite Object", "composite"},
    {"IMAGE", "Image", "image"},
    {"WAVEFORM", "Waveform", "waveform"},
    {"CONTAINER", "Container", "container"},
    {"(by-reference)", "(by-reference)", "reference"},
};

constexpr Row kGraphicTypes[] = {
    {"", "invalid/unknown graphic type"},
    {"POINT", "Point"},
    {"MULTIPOINT", "Multiple Points"},
    {"POLYLINE", "Polyline"},
    {"CIRCLE", "Circle"},
    {"ELLIPSE", "Ellipse"},
};

// Row 0 has an empty name here, so an invalid range type shows as nothing, whereas an invalid
// graphic type is spelled out.
constexpr Row kTemporalRangeTypes[] = {
    {"", ""},
    {"POINT", "Point"},
    {"MULTIPOINT", "Multiple Points"},
    {"SEGMENT", "Segment"},
    {"MULTISEGMENT", "Multiple Segments"},
    {"BEGIN", "Begin"},
    {"END", "End"},
};

// These three tables fill the term alone. Their empty row 0 makes an empty text and the value 0
// translate into each other.
constexpr Row kContinuities[] = {{""}, {"SEPARATE"}, {"CONTINUOUS"}};
constexpr Row kCompletionFlags[] = {{""}, {"PARTIAL"}, {"COMPLETE"}};
constexpr Row kVerificationFlags[] = {{""}, {"UNVERIFIED"}, {"VERIFIED"}};

/// The name is that of the HTML charset.
constexpr Row kCharacterSets[] = {
    {"", "", ""},
    {"ISO_IR 6", "", "UTF-8"},
    {"ISO_IR 100", "ISO-8859-1", "ISO-8859-1"},
    {"ISO_IR 101", "ISO-8859-2", "ISO-8859-2"},
    {"ISO_IR 109", "ISO-8859-3", "ISO-8859-3"},
    {"ISO_IR 110", "ISO-8859-4", "ISO-8859-4"},
    {"ISO_IR 144", "ISO-8859-5", "ISO-8859-5"},
    {"ISO_IR 127", "ISO-8859-6", "ISO-8859-6"},
    {"ISO_IR 126", "ISO-8859-7", "ISO-8859-7"},
    {"ISO_IR 138", "ISO-8859-8", "ISO-8859-8"},
    {"ISO_IR 148", "ISO-8859-9", "ISO-8859-9"},
    {"ISO_IR 13", kUnmappableCharacterSet, kUnmappableCharacterSet},
    {"ISO_IR 166", kUnmappableCharacterSet, kUnmappableCharacterSet},
    {"ISO_IR 192", "UTF-8", "UTF-8"},
};

// Limits the index to the last row, so a value outside the enumeration cannot read past the table.
// With the three rows of kContinuities, a value of 7 becomes min(7, 2) = 2 and gives "CONTINUOUS".
// The table must not be empty, since size() - 1 would then wrap around.
template <typename Enumeration>
const Row& rowOf(std::span<const Row> table, Enumeration value) {
  return table[std::min(static_cast<size_t>(value), table.size() - 1)];
}

// Searches the chosen column from the top and turns the position of the first match into the
// enumerator; "CODE" is at index 2 of kValueTypes and so gives the value 2. The comparison is
// exact, so different case or padding finds nothing and gives 0. Where a column holds the same
// text twice, only the earlier row can be found.
template <typename Enumeration>
Enumeration valueOf(std::span<const Row> table, std::string_view text,
                    std::string_view Row::*column = &Row::term) {
  const auto row = std::ranges::find(table, text, column);
  return row == table.end() ? Enumeration{} : static_cast<Enumeration>(row - table.begin());
}

}  // namespace

std::string_view sopClassOfDocumentType(ReportDocumentType type) {
  return rowOf(kDocumentTypes, type).term;
}

std::string_view modalityOfDocumentType(ReportDocumentType type) {
  return rowOf(kDocumentTypes, type).modality;
}

std::string_view nameOfDocumentType(ReportDocumentType type) {
  return rowOf(kDocumentTypes, type).name;
}

const PlainString& titleOfDocumentType(ReportDocumentType type, PlainString& title) {
  title = nameOfDocumentType(type);
  // The name of this type already ends in "Document", so adding the word would double it.
  if (type != ReportDocumentType::keyObjectSelection) {
    title += " Document";
  }
  return title;
}

ReportDocumentType documentTypeOfSOPClass(std::string_view sopClassUID) {
  return valueOf<ReportDocumentType>(kDocumentTypes, sopClassUID);
}

// Compares with the invalid type alone; documentTypeOfSOPClass returns that type for a UID that is
// not in the table.
bool documentTypeUsable(ReportDocumentType type) { return type != ReportDocumentType::invalid; }

std::string_view termOfRelationshipType(ReportRelationshipType type) {
  return rowOf(kRelationshipTypes, type).term;
}

std::string_view nameOfRelationshipType(ReportRelationshipType type) {
  return rowOf(kRelationshipTypes, type).name;
}

ReportRelationshipType relationshipTypeOfTerm(std::string_view term) {
  return valueOf<ReportRelationshipType>(kRelationshipTypes, term);
}

std::string_view termOfValueType(ReportValueType type) { return rowOf(kValueTypes, type).term; }

std::string_view xmlNameOfValueType(ReportValueType type) {
  return rowOf(kValueTypes, type).xmlName;
}

std::string_view nameOfValueType(ReportValueType type) { return rowOf(kValueTypes, type).name; }

ReportValueType valueTypeOfTerm(std::string_view term) {
  return valueOf<ReportValueType>(kValueTypes, term);
}

// Searches the XML column instead of the term column. Both "item" and an unknown element name give
// 0, so the result does not tell them apart.
ReportValueType valueTypeOfXmlName(std::string_view name) {
  return valueOf<ReportValueType>(kValueTypes, name, &Row::xmlName);
}

std::string_view termOfGraphicType(ReportGraphicType type) {
  return rowOf(kGraphicTypes, type).term;
}

std::string_view nameOfGraphicType(ReportGraphicType type) {
  return rowOf(kGraphicTypes, type).name;
}

ReportGraphicType graphicTypeOfTerm(std::string_view term) {
  return valueOf<ReportGraphicType>(kGraphicTypes, term);
}

std::string_view termOfTemporalRangeType(ReportTemporalRangeType type) {
  return rowOf(kTemporalRangeTypes, type).term;
}

std::string_view nameOfTemporalRangeType(ReportTemporalRangeType type) {
  return rowOf(kTemporalRangeTypes, type).name;
}

ReportTemporalRangeType temporalRangeTypeOfTerm(std::string_view term) {
  return valueOf<ReportTemporalRangeType>(kTemporalRangeTypes, term);
}

std::string_view termOfContinuity(ReportContinuity continuity) {
  return rowOf(kContinuities, continuity).term;
}

ReportContinuity continuityOfTerm(std::string_view term) {
  return valueOf<ReportContinuity>(kContinuities, term);
}

std::string_view termOfCompletionFlag(ReportCompletionFlag flag) {
  return rowOf(kCompletionFlags, flag).term;
}

ReportCompletionFlag completionFlagOfTerm(std::string_view term) {
  return valueOf<ReportCompletionFlag>(kCompletionFlags, term);
}

std::string_view termOfVerificationFlag(ReportVerificationFlag flag) {
  return rowOf(kVerificationFlags, flag).term;
}

ReportVerificationFlag verificationFlagOfTerm(std::string_view term) {
  return valueOf<ReportVerificationFlag>(kVerificationFlags, term);
}

std::string_view termOfCharacterSet(ReportCharacterSet characterSet) {
  return rowOf(kCharacterSets, characterSet).term;
}

// An empty result and kUnmappableCharacterSet differ: "ISO_IR 6" has an empty HTML charset, while
// "ISO_IR 13" and "ISO_IR 166" give the marker. A caller must test for the marker before writing
// the text into a page.
std::string_view htmlCharsetOfCharacterSet(ReportCharacterSet characterSet) {
  return rowOf(kCharacterSets, characterSet).name;
}

// Differs from the HTML charset for "ISO_IR 6", which is declared as "UTF-8" here; ASCII text is
// valid UTF-8 unchanged.
std::string_view xmlEncodingOfCharacterSet(ReportCharacterSet characterSet) {
  return rowOf(kCharacterSets, characterSet).xmlName;
}

// Several rows share the marker "?" as their name, so only the term column can identify a
// character set.
ReportCharacterSet characterSetOfTerm(std::string_view term) {
  return valueOf<ReportCharacterSet>(kCharacterSets, term);
}

}  // namespace zolpren::ReportTypes
