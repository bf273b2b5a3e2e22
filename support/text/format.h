#pragma once

#include <concepts>
#include <string>

#include "support/base/plain_string.h"

namespace zolpren {

/// Joins texts, characters and integers (in decimal): `concat("row ", 3, " of ", name)`.
template <typename... Pieces>
PlainString concat(const Pieces&... pieces) {
  PlainString result;
  const auto append = [&result]<typename Piece>(const Piece& piece) {
    if constexpr (TextOperand<Piece>) {
      result.append(piece);
    } else {
      static_assert(std::integral<Piece>, "floating point goes through FileAndTextUtil::ftoa");
      result.append(std::to_string(piece));
    }
  };
  (append(pieces), ...);
  return result;
}

/// `printf` into a string of whatever length it takes. `format` is never outside input.
[[gnu::format(printf, 1, 2)]] PlainString formatText(const char* format, ...);

}  // namespace zolpren
