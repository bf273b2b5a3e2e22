#pragma once

#include <cstdint>
#include <string_view>

namespace zolpren {

/// How far the read or write in hand has come.
enum class DcmTransferState : uint8_t {
  transferInitial = 0,
  transferReady = 1,
  transferInWork = 2,
  transferNotInitialised = 3,  ///< Finished: the next transfer needs `resetTransfer` first.
};
using enum DcmTransferState;

/// Whether items and sequences are written with their length or closed by a delimiter.
enum class DcmEncodingType : int32_t { lengthExplicit = 0, lengthUndefined = 1 };
using enum DcmEncodingType;

/// What becomes of the group length elements (gggg,0000).
enum class DcmGroupLengthEncoding : int32_t {
  groupLengthUnchanged = 0,
  groupLengthRemove = 1,
  groupLengthCreate = 2,       ///< Every group gets one.
  groupLengthRecalculate = 3,  ///< Those that exist are brought up to date.
};
using enum DcmGroupLengthEncoding;

/// What becomes of the trailing padding element (FFFC,FFFC).
enum class DcmPaddingEncoding : int32_t {
  paddingUnchanged = 0,
  paddingRemove = 1,
  paddingCreate = 2,
};
using enum DcmPaddingEncoding;

/// Where `DcmNode::findTag` begins.
enum class DcmSearchMode : int32_t {
  searchFromStart = 0,     ///< Among the node's children, with the stack cleared.
  searchFromStackTop = 1,  ///< Below the node on top of the stack.
  searchContinue = 2,      ///< After the previous result, which the stack still holds.
};
using enum DcmSearchMode;

/// The bytes that a write produces: those that are stored and sent, or those that a digital
/// signature covers, which have no container lengths (PS3.3 C.12.1.1.3.1.2).
enum class DcmWriteForm : uint8_t { stored, signature };

/// Values longer than this stay in their file until they are used.
inline constexpr uint32_t kDefaultMaxReadLength = 4096;

/// Input that nests sequences more deeply than this is refused as corrupted.
inline constexpr uint32_t kMaxSequenceNesting = 256;

using DcmPrintFlags = uint32_t;
inline constexpr DcmPrintFlags printShortenValues = 1;  ///< Cut values at `kMaxPrintedLength`.
inline constexpr DcmPrintFlags printTree = 2;           ///< A tree of names instead of tags.
inline constexpr DcmPrintFlags printLastEntry = 4;      ///< In a tree: its parent's last child.

/// The width to which `printShortenValues` cuts a value, the closing "..." included.
inline constexpr uint32_t kMaxPrintedLength = 70;

using DcmXmlFlags = uint32_t;
inline constexpr DcmXmlFlags xmlWriteBinaryData = 2;  ///< Show binary values, in hexadecimal.
inline constexpr DcmXmlFlags xmlEncodeBase64 = 4;     ///< Show them in base64 instead.
inline constexpr DcmXmlFlags xmlAddNamespace = 8;     ///< The top element names the namespace.

inline constexpr std::string_view kDataXmlNamespace = "http://zarvo.example/plaro/data";

}  // namespace zolpren
