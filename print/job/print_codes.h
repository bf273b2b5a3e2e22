#pragma once

#include <cstdint>
#include <string_view>

#include "pstate/common/element_values.h"

/// The coded settings of a film and its image boxes (PS3.3 C.13).
namespace zolpren {

/// What the printer does with an image that is too large for its box.
enum class DecimateCropCode : int32_t { decimate = 0, crop = 1, fail = 2, unspecified = 3 };
enum class FilmOrientationCode : int32_t { portrait = 0, landscape = 1, printerDefault = 2 };
enum class TrimCode : int32_t { yes = 0, no = 1, printerDefault = 2 };

/// In the order of the codes. The code after the last term stands for an empty attribute.
inline constexpr std::string_view kDecimateCropTerms[] = {"DECIMATE", "CROP", "FAIL"};
inline constexpr std::string_view kOrientationTerms[] = {"PORTRAIT", "LANDSCAPE"};
inline constexpr std::string_view kTrimTerms[] = {"YES", "NO"};

inline constexpr std::string_view kPolarityTerms[] = {"NORMAL", "REVERSE"};

/// The code of the element's text; the one for an empty attribute when it is none of the terms.
template <typename Code>
Code codeOf(const DcmElement& element, std::span<const std::string_view> terms) {
  return TermTable<Code>(terms).find(element.text()).value_or(static_cast<Code>(terms.size()));
}

/// A value that is no code changes nothing, and is no error.
template <typename Code>
StatusCondition assignCode(DcmElement& element, Code code,
                           std::span<const std::string_view> terms) {
  if (static_cast<size_t>(code) > terms.size()) return StatusNormal;
  return element.setValueText(TermTable<Code>(terms).termOf(code));
}

}  // namespace zolpren
