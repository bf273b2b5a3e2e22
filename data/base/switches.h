#pragma once

#include <cstdint>

#include "support/platform/locks.h"

// Process-wide settings of how data is read and written. An application changes them at start-up;
// an operation reads each switch once and keeps to that value.

namespace zolpren {

/// UN and the unknown kinds are written as UN; when cleared, as OB.
inline constinit LockedGlobal<bool> enableUnknownVRWriting{true};

/// UT is written as UT; when cleared, as OB.
inline constinit LockedGlobal<bool> enableUnlimitedTextWriting{true};

/// An element read as UN with a defined length takes the VR that the dictionary gives its tag.
inline constinit LockedGlobal<bool> convertUnknownVRToDictionaryVR{false};

/// An element read as UN with undefined length is a sequence (PS3.5 6.2.2).
inline constinit LockedGlobal<bool> readUndefinedLengthUNAsSequence{true};

/// Loaded values are tidied: odd lengths become even, strings lose their padding and UIDs their
/// white space.
inline constinit LockedGlobal<bool> autoCorrectInputData{true};

/// A value of odd length keeps that length; when cleared, it grows by one byte.
inline constinit LockedGlobal<bool> acceptOddValueLength{true};

/// Pixel fragments enter a digital signature in the older byte format.
inline constinit LockedGlobal<bool> legacyFragmentSignatureFormat{false};

/// A dataset detects its syntax from its first bytes even when an uncompressed one was given.
inline constinit LockedGlobal<bool> detectDatasetTransferSyntax{false};

/// Deflated input carries a zlib header instead of being raw deflate data.
inline constinit LockedGlobal<bool> inflateExpectsZlibHeader{false};

/// The zlib level of deflated output, 0 to 9; -1 is the library's default.
inline constinit LockedGlobal<int32_t> deflateCompressionLevel{-1};

}  // namespace zolpren
