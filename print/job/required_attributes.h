#pragma once

#include <initializer_list>
#include <string_view>

#include "pstate/common/attribute_checker.h"

/// Checks of the attributes that a Stored Print object cannot do without. Every one that fails is
/// reported, by the name that the attribute has in the dictionary.
namespace zolpren {

using RequiredAttributes = std::initializer_list<const DcmElement*>;

/// "<name> missing or incorrect".
void requireOneValueEach(AttributeChecker& check, RequiredAttributes elements);

/// `DcmCondTagNotFound` when one of them is empty.
StatusCondition checkWritable(const LogSettings& log, std::string_view boxName,
                              RequiredAttributes elements);

}  // namespace zolpren
