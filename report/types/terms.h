#pragma once

#include <string_view>

#include "report/types/enumerations.h"
#include "support/base/plain_string.h"

/// The DICOM terms and readable names of the reporting enumerations. A value beyond an enumeration
/// is taken for its last one; a text that is no term gives the enumeration's zero.
namespace zolpren::ReportTypes {

/// Stands for the HTML or XML name of a character set that has none.
inline constexpr std::string_view kUnmappableCharacterSet = "?";

std::string_view sopClassOfDocumentType(ReportDocumentType type);
std::string_view modalityOfDocumentType(ReportDocumentType type);
std::string_view nameOfDocumentType(ReportDocumentType type);
/// The readable name, ending in "Document".
const PlainString& titleOfDocumentType(ReportDocumentType type, PlainString& title);
ReportDocumentType documentTypeOfSOPClass(std::string_view sopClassUID);
bool documentTypeUsable(ReportDocumentType type);

std::string_view termOfRelationshipType(ReportRelationshipType type);
std::string_view nameOfRelationshipType(ReportRelationshipType type);
ReportRelationshipType relationshipTypeOfTerm(std::string_view term);

std::string_view termOfValueType(ReportValueType type);
std::string_view xmlNameOfValueType(ReportValueType type);
std::string_view nameOfValueType(ReportValueType type);
ReportValueType valueTypeOfTerm(std::string_view term);
ReportValueType valueTypeOfXmlName(std::string_view name);

std::string_view termOfGraphicType(ReportGraphicType type);
std::string_view nameOfGraphicType(ReportGraphicType type);
ReportGraphicType graphicTypeOfTerm(std::string_view term);

std::string_view termOfTemporalRangeType(ReportTemporalRangeType type);
std::string_view nameOfTemporalRangeType(ReportTemporalRangeType type);
ReportTemporalRangeType temporalRangeTypeOfTerm(std::string_view term);

std::string_view termOfContinuity(ReportContinuity continuity);
ReportContinuity continuityOfTerm(std::string_view term);

std::string_view termOfCompletionFlag(ReportCompletionFlag flag);
ReportCompletionFlag completionFlagOfTerm(std::string_view term);

std::string_view termOfVerificationFlag(ReportVerificationFlag flag);
ReportVerificationFlag verificationFlagOfTerm(std::string_view term);

std::string_view termOfCharacterSet(ReportCharacterSet characterSet);
std::string_view htmlCharsetOfCharacterSet(ReportCharacterSet characterSet);
std::string_view xmlEncodingOfCharacterSet(ReportCharacterSet characterSet);
ReportCharacterSet characterSetOfTerm(std::string_view term);

}  // namespace zolpren::ReportTypes
