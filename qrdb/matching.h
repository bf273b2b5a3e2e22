#pragma once

#include <cstdint>
#include <string_view>

namespace zolpren {

/// How the value of a key is compared (PS3.4 C.2.2.2).
enum class DcmQRValueKind : uint8_t {
  /// Equal, or within a range "from-to" of which either end may be left out.
  date,
  time,
  /// Equal to one of a list.
  uid,
  /// Equal, with "?" for any one character and "*" for any number of them.
  string,
  /// The same bytes.
  other,
};

/// Whether a `stored` value answers the `requested` one. An empty request matches everything.
bool matchKeyValue(DcmQRValueKind kind, std::string_view requested, std::string_view stored);

}  // namespace zolpren
