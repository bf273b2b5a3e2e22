#include "qrdb/matching.h"

#include <algorithm>
#include <string>

#include "support/text/characters.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

constexpr std::string_view kBlank = " ";

std::string withoutBlanks(std::string_view text) {
  std::string result(text);
  std::erase(result, ' ');
  return result;
}

/// 0 where the text is too short or holds no number.
double numberAt(std::string_view text, size_t position, size_t width) {
  const std::string_view field = text.substr(std::min(position, text.size()), width);
  return parseLeadingInteger<int32_t>(field).value_or(0);
}

bool allDigits(std::string_view text) { return std::ranges::all_of(text, isDigit); }

constexpr size_t kDateDigits = 8;
constexpr size_t kTimeDigits = 6;

/// Whether the characters that `dateNumber` reads are digits.
bool isDate(std::string_view date) {
  return date.size() >= kDateDigits && allDigits(date.substr(0, kDateDigits));
}

double dateNumber(std::string_view date) {
  return numberAt(date, 0, 4) * 10000 + numberAt(date, 4, 2) * 100 + numberAt(date, 6, 2);
}

/// Whether there are hours, and the characters that `timeInSeconds` reads before the fraction
/// are digits.
bool isTime(std::string_view time) {
  const std::string_view whole = time.substr(0, time.find('.'));
  return !whole.empty() && allDigits(whole.substr(0, kTimeDigits));
}

double timeInSeconds(std::string_view time) {
  std::string whole(takeField(time, '.'));
  whole.resize(kTimeDigits, '0');
  double seconds =
      numberAt(whole, 0, 2) * 3600 + numberAt(whole, 2, 2) * 60 + numberAt(whole, 4, 2);
  double weight = 1;
  for (const char digit : time) {
    if (!isDigit(digit)) break;
    weight /= 10;
    seconds += (digit - '0') * weight;
  }
  return seconds;
}

/// Files from before DICOM 3.0 may hold the forms of ACR-NEMA, YYYY.MM.DD and HH:MM:SS.frac, which
/// PS3.5 6.2 notes for DA and TM; a stored value in one of them is read without its separators.
std::string withoutOldDateSeparators(std::string date) {
  if (date.size() == kDateDigits + 2 && date[4] == '.' && date[7] == '.') {
    date.erase(7, 1);
    date.erase(4, 1);
  }
  return date;
}

std::string withoutOldTimeSeparators(std::string time) {
  if (time.size() > 5 && time[5] == ':') time.erase(5, 1);
  if (time.size() > 2 && time[2] == ':') time.erase(2, 1);
  return time;
}

/// How the values of a range are read. A bound of a request is read however short it is, but a
/// stored value must be one.
struct RangeScale {
  std::string (*fromOldForm)(std::string);
  bool (*holdsValue)(std::string_view);
  double (*toNumber)(std::string_view);
};

constexpr RangeScale kDates{withoutOldDateSeparators, isDate, dateNumber};
constexpr RangeScale kTimes{withoutOldTimeSeparators, isTime, timeInSeconds};

bool matchRange(std::string_view requested, std::string_view stored, const RangeScale& scale) {
  const std::string range = withoutBlanks(requested);
  const std::string text = withoutBlanks(stored);
  if (range.find('-') == std::string::npos) return range == text;

  // A value that is not there, or is no date or time, lies in no range, not at its beginning.
  const std::string value = scale.fromOldForm(text);
  if (!scale.holdsValue(value)) return false;
  std::string_view to = range;
  const std::string_view from = takeField(to, '-');
  const double number = scale.toNumber(value);
  return (from.empty() || number >= scale.toNumber(from)) &&
         (to.empty() || number <= scale.toNumber(to));
}

bool matchList(std::string_view list, std::string_view value) {
  do {
    if (takeField(list, '\\') == value) return true;
  } while (!list.empty());
  return false;
}

/// On a mismatch only the last "*" takes one more character: whatever an earlier one could have
/// taken, it can take too. That keeps a hostile pattern from costing exponential time.
bool matchPattern(std::string_view pattern, std::string_view value) {
  size_t star = std::string_view::npos;
  size_t takenByStar = 0;
  size_t next = 0;
  for (size_t position = 0; position < value.size();) {
    const bool more = next < pattern.size();
    if (more && pattern[next] == '*') {
      star = next++;
      takenByStar = position;
    } else if (more && (pattern[next] == '?' || pattern[next] == value[position])) {
      ++next;
      ++position;
    } else if (star != std::string_view::npos) {
      next = star + 1;
      position = ++takenByStar;
    } else {
      return false;
    }
  }
  return trimLeft(pattern.substr(next), "*").empty();
}

}  // namespace

bool matchKeyValue(DcmQRValueKind kind, std::string_view requested, std::string_view stored) {
  if (requested.empty()) return true;
  switch (kind) {
    case DcmQRValueKind::date: return matchRange(requested, stored, kDates);
    case DcmQRValueKind::time: return matchRange(requested, stored, kTimes);
    case DcmQRValueKind::uid: return matchList(trim(requested, kBlank), trim(stored, kBlank));
    case DcmQRValueKind::string: return matchPattern(trim(requested, kBlank), trim(stored, kBlank));
    case DcmQRValueKind::other: break;
  }
  return requested == stored;
}

}  // namespace zolpren
