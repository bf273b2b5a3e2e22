#pragma once

#include <cstdint>
#include <string_view>

#include "data/values/text/byte_string_element.h"

namespace zolpren {

/// PN: family^given^middle^prefix^suffix, in up to three groups separated by "=": 0 alphabetic,
/// 1 ideographic and 2 phonetic (PS3.5 6.2.1).
///
/// What a name lacks is empty. A group above 2, or a position beyond the values, is
/// `StatusIllegalParameter` and clears the outputs.
class DcmPersonNameElement
    : public DcmElementClass<DcmPersonNameElement, DcmCharStringElement, EVR_PN> {
 public:
  using DcmElementClass::DcmElementClass;

  StatusCondition getNameParts(PlainString& family, PlainString& given, PlainString& middle,
                               PlainString& prefix, PlainString& suffix, uint32_t position = 0,
                               uint32_t group = 0) const;
  StatusCondition getDisplayName(PlainString& name, uint32_t position = 0,
                                 uint32_t group = 0) const;

  /// Replaces all values by one name.
  StatusCondition setNameParts(std::string_view family, std::string_view given,
                               std::string_view middle, std::string_view prefix,
                               std::string_view suffix);

  /// Components beyond the fifth stay part of the suffix.
  static StatusCondition splitNameParts(std::string_view text, PlainString& family,
                                        PlainString& given, PlainString& middle,
                                        PlainString& prefix, PlainString& suffix,
                                        uint32_t group = 0);

  /// Empty components at the end leave no delimiter.
  static StatusCondition composeNameText(std::string_view family, std::string_view given,
                                         std::string_view middle, std::string_view prefix,
                                         std::string_view suffix, PlainString& text);

  /// "prefix given middle family, suffix".
  static StatusCondition composeDisplayName(std::string_view family, std::string_view given,
                                            std::string_view middle, std::string_view prefix,
                                            std::string_view suffix, PlainString& name);
  static StatusCondition displayNameFromText(std::string_view text, PlainString& name,
                                             uint32_t group = 0);
};

}  // namespace zolpren
