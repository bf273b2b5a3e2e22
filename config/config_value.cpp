/*
 * Reads flags, numbers and backslash lists out of a borrowed text that may be null. The
 * conversions go through view(), where an absent text looks like an empty one, except asSigned()
 * and asReal(), which test the pointer to tell absent from unreadable. Lists are scanned from the
 * start on each call.
 */
#include "config/config_value.h"

#include <algorithm>

#include "support/config_file/config_file_tree.h"
#include "support/text/characters.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr char kListSeparator = '\\';

std::pair<uint32_t, uint32_t> parsePair(std::string_view text, char separator) {
  uint32_t first = 0;
  // Both calls move `text` forward, past the number and then past the separator, so the next parse
  // sees the second number. `300\600` gives 300 and 600, while `300` alone gives two zeros.
  if (scanInteger(text, first) != NumberStatus::normal || !takeCharacter(text, separator))
    return {};
  const auto second = parseLeadingInteger<uint32_t>(text);
  if (!second) return {};
  return {first, *second};
}

}  // namespace

bool ConfigValue::flag(bool defaultValue) const {
  return parseConfigFlag(view()).value_or(defaultValue);
}

uint16_t ConfigValue::asShort(uint16_t defaultValue) const {
  return parseLeadingInteger<uint16_t>(view()).value_or(defaultValue);
}

uint32_t ConfigValue::asLong() const { return parseLeadingInteger<uint32_t>(view()).value_or(0); }

int32_t ConfigValue::asSigned() const {
  return text_ ? parseLeadingInteger<int32_t>(text_).value_or(0) : -1;
}

double ConfigValue::asReal(double ifAbsent) const {
  return text_ ? FileAndTextUtil::atof(text_) : ifAbsent;
}

bool ConfigValue::beginsWith(std::string_view word) const {
  return startsWithIgnoringCase(view(), word);
}

std::pair<uint32_t, uint32_t> ConfigValue::pair() const {
  return parsePair(view(), kListSeparator);
}

uint32_t ConfigValue::count() const {
  const std::string_view list = view();
  // Needs its own case, since the sum below would count one item. A trailing separator does count:
  // `A\` has two items, the second empty.
  if (list.empty()) return 0;
  return 1 + static_cast<uint32_t>(std::count(list.begin(), list.end(), kListSeparator));
}

std::string_view ConfigValue::item(uint32_t index) const {
  std::string_view rest = view();
  // Stops as soon as nothing is left, so a huge index costs no more than the length of the list.
  for (; index > 0 && !rest.empty(); --index) {
    takeField(rest, kListSeparator);
  }
  return takeField(rest, kListSeparator);
}

const char* ConfigValue::copyItem(uint32_t index, PlainString& result) const {
  result = item(index);
  // An empty item in the middle and one beyond the end both give null. The pointer is good only
  // until `result` changes.
  return result.empty() ? nullptr : result.c_str();
}

std::pair<uint32_t, uint32_t> ConfigValue::pairAt(uint32_t index) const {
  return parsePair(item(index), ',');
}

}  // namespace zolpren
