#pragma once

#include <cstdint>
#include <string_view>

#include "support/base/status.h"

namespace zolpren {

/// A constant error of the data model.
constexpr StatusConstant dataError(uint16_t code, const char* text) {
  return {StatusModule::data, code, Status::error, text};
}

inline constexpr StatusConstant DcmCondInvalidTag = dataError(1, "Invalid Tag");
inline constexpr StatusConstant DcmCondTagNotFound = dataError(2, "Tag Not Found");
inline constexpr StatusConstant DcmCondInvalidVR = dataError(3, "Invalid VR");
inline constexpr StatusConstant DcmCondInvalidStream = dataError(4, "Invalid Stream");
inline constexpr StatusConstant DcmCondEndOfStream = dataError(5, "End Of Stream");
inline constexpr StatusConstant DcmCondCorruptedData = dataError(6, "Corrupted Data");
inline constexpr StatusConstant DcmCondIllegalCall =
    dataError(7, "Illegal Call, perhaps wrong parameters");
inline constexpr StatusConstant DcmCondSequenceEnd = dataError(8, "Sequence End");
inline constexpr StatusConstant DcmCondDoubledTag = dataError(9, "Doubled Tag");
/// An error by status, so whoever resumes a transfer compares with it instead of asking `good()`.
inline constexpr StatusConstant DcmCondStreamSuspended =
    dataError(10, "I/O suspension or premature end of stream");
inline constexpr StatusConstant DcmCondWrongMode =
    dataError(11, "Mode (R/W, random/sequence) is wrong");
inline constexpr StatusConstant DcmCondItemEnd = dataError(12, "Item End");
inline constexpr StatusConstant DcmCondRepresentationNotFound =
    dataError(13, "Pixel representation not found");
inline constexpr StatusConstant DcmCondRepresentationFixed =
    dataError(14, "Pixel representation cannot be changed");
inline constexpr StatusConstant DcmCondUnsupportedEncoding =
    dataError(15, "Unsupported compression or encryption");
inline constexpr StatusConstant DcmCondPutbackFailed =
    dataError(17, "Parser failure: Putback operation failed");
inline constexpr StatusConstant DcmCondTooManyFilters =
    dataError(20, "Too many compression filters");
inline constexpr StatusConstant DcmCondProfileViolated =
    dataError(21, "Storage media application profile violated");

// These three are for comparing. What operations return is made by the functions below, and equals
// the constant whatever its text.
inline constexpr StatusConstant DcmCondZlibError = dataError(16, "ZLib Error: ");
inline constexpr StatusConstant DcmCondFileReadError = dataError(18, "(unknown error code)");
inline constexpr StatusConstant DcmCondFileWriteError = dataError(19, "(unknown error code)");

/// `DcmCondZlibError` with the library's message, which may be null.
StatusCondition zlibError(const char* libraryMessage);

/// `DcmCondFileReadError` with the system's text for an `errno` value.
StatusCondition fileReadError(int errorNumber);

/// `DcmCondFileWriteError` with the system's text for an `errno` value.
StatusCondition fileWriteError(int errorNumber);

}  // namespace zolpren
