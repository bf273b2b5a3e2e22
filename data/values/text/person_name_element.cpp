/*
 * Splits a person name text into five components, and joins components into such a text or into a
 * readable name. A text is first cut at equals signs to select a group, and that group is then cut
 * at carets. The getters fetch one value of the element and hand it to the static functions, which
 * work on plain texts; the setter composes a text and stores it. When reading, a failure does not
 * stop the later steps: they still run, so that the outputs get written, and the first failure is
 * what the caller sees.
 */
#include "data/values/text/person_name_element.h"

#include <array>
#include <span>

#include "support/text/characters.h"

namespace zolpren {
namespace {

constexpr char kGroupDelimiter = '=';
constexpr char kComponentDelimiter = '^';
// Groups count from 0, so there are three of them.
constexpr uint32_t kLastGroup = 2;

/// The last group reaches to the end of the text, whatever it contains.
std::string_view selectGroup(std::string_view text, uint32_t group) {
  // Each round drops one group with its delimiter: for A=B=C and group 1, A is skipped and B
  // returned. A group that the text does not have comes out empty.
  for (uint32_t skipped = 0; skipped < group; ++skipped) {
    takeField(text, kGroupDelimiter);
  }
  return group == kLastGroup ? text : takeField(text, kGroupDelimiter);
}

void appendAfter(std::string_view delimiter, std::string_view component, PlainString& name) {
  // An empty component brings no delimiter with it, so a missing middle name leaves no double
  // blank.
  if (component.empty()) return;
  if (!name.empty()) name += delimiter;
  name += component;
}

}  // namespace

StatusCondition DcmPersonNameElement::splitNameParts(std::string_view text, PlainString& family,
                                                     PlainString& given, PlainString& middle,
                                                     PlainString& prefix, PlainString& suffix,
                                                     uint32_t group) {
  // Worked out before any output is written, since that could change `text`. An empty text is
  // accepted for any group number.
  const bool refused = group > kLastGroup && !text.empty();
  // A copy, because `text` may be one of the outputs.
  const PlainString groupText = group > kLastGroup ? "" : selectGroup(text, group);
  std::string_view rest = groupText;
  // The list follows the order of the components in the text. A^B fills family and given, and
  // clears the others.
  for (PlainString* component : {&family, &given, &middle, &prefix}) {
    *component = takeField(rest, kComponentDelimiter);
  }
  // The suffix takes all that is left, further carets included: A^B^C^D^E^F gives E^F.
  suffix = rest;
  return refused ? StatusIllegalParameter : StatusNormal;
}

StatusCondition DcmPersonNameElement::composeNameText(std::string_view family,
                                                      std::string_view given,
                                                      std::string_view middle,
                                                      std::string_view prefix,
                                                      std::string_view suffix, PlainString& text) {
  const std::array optional = {given, middle, prefix, suffix};
  size_t used = optional.size();
  // Only empty components at the end lose their carets; those in between keep them, so that later
  // ones stay in position. B as given name and D as prefix after the family name A make A^B^^D.
  while (used > 0 && optional[used - 1].empty()) {
    --used;
  }
  PlainString composed = family;
  for (const std::string_view component : std::span(optional).first(used)) {
    composed.append(kComponentDelimiter).append(component);
  }
  // Written last, because the components may be views of `text`.
  text.swap(composed);
  return StatusNormal;
}

StatusCondition DcmPersonNameElement::composeDisplayName(
    std::string_view family, std::string_view given, std::string_view middle,
    std::string_view prefix, std::string_view suffix, PlainString& name) {
  PlainString composed;
  // The reading order differs from the stored one: A^B^^D^E is shown as D B A, E.
  for (const std::string_view component : {prefix, given, middle, family}) {
    appendAfter(" ", component, composed);
  }
  appendAfter(", ", suffix, composed);
  name.swap(composed);
  return StatusNormal;
}

StatusCondition DcmPersonNameElement::displayNameFromText(std::string_view text, PlainString& name,
                                                          uint32_t group) {
  PlainString family;
  PlainString given;
  PlainString middle;
  PlainString prefix;
  PlainString suffix;
  StatusCondition result = splitNameParts(text, family, given, middle, prefix, suffix, group);
  // After a refused group the components are all empty, so this clears `name` while `result` keeps
  // the refusal.
  result.keepFirstFailure(composeDisplayName(family, given, middle, prefix, suffix, name));
  return result;
}

// In both getters a missing value leaves the text empty, and splitting that clears the outputs.

StatusCondition DcmPersonNameElement::getNameParts(PlainString& family, PlainString& given,
                                                   PlainString& middle, PlainString& prefix,
                                                   PlainString& suffix, uint32_t position,
                                                   uint32_t group) const {
  PlainString value;
  StatusCondition result = getValueString(value, position);
  result.keepFirstFailure(splitNameParts(value, family, given, middle, prefix, suffix, group));
  return result;
}

StatusCondition DcmPersonNameElement::getDisplayName(PlainString& name, uint32_t position,
                                                     uint32_t group) const {
  PlainString value;
  StatusCondition result = getValueString(value, position);
  result.keepFirstFailure(displayNameFromText(value, name, group));
  return result;
}

StatusCondition DcmPersonNameElement::setNameParts(std::string_view family, std::string_view given,
                                                   std::string_view middle, std::string_view prefix,
                                                   std::string_view suffix) {
  PlainString value;
  RETURN_IF_BAD(composeNameText(family, given, middle, prefix, suffix, value));
  // Replaces the whole text of the element, so any further values it held are gone.
  return setValueText(value);
}

}  // namespace zolpren
