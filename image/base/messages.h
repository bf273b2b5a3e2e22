#pragma once

#include <cstdint>
#include <string_view>

#include "support/console/console.h"
#include "support/platform/locks.h"

namespace zolpren {

/// The bits of `imageMessageFlags`.
inline constexpr int32_t kImageErrors = 1;
inline constexpr int32_t kImageWarnings = 2;
inline constexpr int32_t kImageInfos = 4;
inline constexpr int32_t kImageDebugOutput = 8;

/// Which kinds of message the image engine prints. What it does never depends on them.
inline constinit LockedGlobal<int32_t> imageMessageFlags{0};

namespace detail {

const auto& messagePiece(const auto& piece) { return piece; }
PlainString messagePiece(double number);

void imageMessage(int32_t kind, std::string_view prefix, const auto&... pieces) {
  if ((imageMessageFlags.get() & kind) != 0) {
    printErrorLine(prefix, messagePiece(pieces)...);
  }
}

}  // namespace detail

/// Each writes its prefix and the pieces to the error stream as one message, if the flags allow.
/// Pieces are texts, integers and doubles, which get up to six significant digits.
void imageError(const auto&... pieces) { detail::imageMessage(kImageErrors, "ERROR: ", pieces...); }
void imageWarning(const auto&... pieces) {
  detail::imageMessage(kImageWarnings, "WARNING: ", pieces...);
}
void imageInfo(const auto&... pieces) { detail::imageMessage(kImageInfos, "INFO: ", pieces...); }

}  // namespace zolpren
