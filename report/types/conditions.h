/*
 * Defines the errors that structured reporting returns, as compile-time constants. They share one
 * helper, which fixes the module and the severity, so an entry differs only in code and text.
 * Functions that return a `StatusCondition` can return these constants directly.
 */
#pragma once

#include "support/base/status.h"

namespace zolpren {

/// A constant error of structured reporting.
constexpr StatusConstant reportError(uint16_t code, const char* text) {
  // The module goes in with the code, so the small numbers below need to be distinct only within
  // reporting.
  return {StatusModule::report, code, Status::error, text};
}

inline constexpr StatusConstant ReportCondUnknownDocumentType =
    reportError(1, "Unknown Document Type");
inline constexpr StatusConstant ReportCondInvalidDocument = reportError(2, "Invalid Document");
// `borrowSingleItem` returns this for a sequence without items.
inline constexpr StatusConstant ReportCondInvalidDocumentTree =
    reportError(3, "Invalid Document Tree");
inline constexpr StatusConstant ReportCondMandatoryAttributeMissing =
    reportError(4, "Mandatory Attribute missing");
// Covers failed checks, values that can't be converted and a mix-up of sequence and plain value
// alike.
inline constexpr StatusConstant ReportCondInvalidValue = reportError(5, "Invalid Value");
inline constexpr StatusConstant ReportCondUnsupportedValue = reportError(6, "Unsupported Value");
inline constexpr StatusConstant ReportCondUnknownValueType = reportError(7, "Unknown Value Type");
inline constexpr StatusConstant ReportCondUnknownRelationshipType =
    reportError(8, "Unknown Relationship Type");
inline constexpr StatusConstant ReportCondInvalidByValueRelationship =
    reportError(9, "Invalid by-value Relationship");
inline constexpr StatusConstant ReportCondInvalidByReferenceRelationship =
    reportError(10, "Invalid by-reference Relationship");
inline constexpr StatusConstant ReportCondSOPInstanceNotFound =
    reportError(11, "SOP Instance not found");
inline constexpr StatusConstant ReportCondDifferentSOPClasses =
    reportError(12, "Different SOP Classes for an Instance");
inline constexpr StatusConstant ReportCondCodingSchemeNotFound =
    reportError(13, "Coding Scheme Designator not found");
// The codes run from 1 to 14 without gap or repeat, so the next condition takes 15.
inline constexpr StatusConstant ReportCondCorruptedXMLStructure =
    reportError(14, "Corrupted XML structure");

}  // namespace zolpren
