#pragma once

#include <string_view>

namespace zolpren {

/// What a dump shows in place of a value, or of the rest of one.
inline constexpr std::string_view kDumpNotLoaded = "(not loaded)";
inline constexpr std::string_view kDumpNoValue = "(no value available)";
inline constexpr std::string_view kDumpEllipsis = "...";

}  // namespace zolpren
