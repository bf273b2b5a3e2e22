// Reading dictionary files; docs/dictionary.md describes their syntax.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/dict/dictionary.h"
#include "support/console/console.h"
#include "support/platform/stdio_file.h"
#include "support/text/characters.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

// The files are all tried in this order, not just the first one found, so a later file replaces
// entries of an earlier one.
constexpr const char* kDefaultFiles = "dicom.dic;/dicom.dic;/usr/local/dicom/lib/dicom.dic";
constexpr std::string_view kMessagePrefix = "DcmDataDictionary: ";

/// A longer line goes on as the next one.
constexpr int kLineBufferSize = 2048;

// The columns of a line in their order. The values serve as indexes and, in `parseLine`, as limits
// for the number of fields.
enum Field : size_t { kTag, kVR, kName, kMultiplicity, kVersion, kFieldCount };

// Owns the creator, since the text of the line is gone once the next one is read. No value means a
// standard tag, which differs from an empty creator.
struct TagField {
  DcmNumberRange groups;
  DcmNumberRange elements;
  std::optional<std::string> creator;
};

std::string withoutSpace(std::string_view text) {
  std::string result(text);
  std::erase_if(result, isSpace);
  return result;
}

std::optional<DcmRangeRestriction> parseRestrictor(char letter) {
  switch (toLower(letter)) {
    case 'e': return DcmRangeRestriction::even;
    case 'o': return DcmRangeRestriction::odd;
    case 'u': return DcmRangeRestriction::none;
    default:
      printErrorLine(kMessagePrefix, "Unknown range restrictor: ", letter);
      return std::nullopt;
  }
}

/// "0010", "6000-60ff" or "0009-o-ffff".
std::optional<DcmNumberRange> parseRange(std::string_view field) {
  // Needs a name of its own, because `text` is a view into it.
  const std::string compact = withoutSpace(field);
  std::string_view text = compact;
  uint16_t low = 0;
  if (scanInteger(text, low, NumberBase::hexadecimal) != NumberStatus::normal) return std::nullopt;
  // `high` defaults to `low`, so one number gives a range of one.
  if (!takeCharacter(text, '-')) return DcmNumberRange{low};

  std::optional<char> restrictor;
  // Has to come before the number is read, because 'e' is also a hexadecimal digit: "e-ffff" would
  // be read as the number 0xe. In "60ff" the second character is no dash, so nothing is taken off.
  if (text.size() > 2 && text[1] == '-') {
    restrictor = text[0];
    text.remove_prefix(2);
  }
  uint16_t high = 0;
  const NumberStatus status = scanInteger(text, high, NumberBase::hexadecimal);
  // If no number follows the dash, the field stands for its first number alone.
  if (status == NumberStatus::invalid) return DcmNumberRange{low};
  // Without a letter a range covers even numbers only: 6000-60ff holds 6002 but not 6001. Taking
  // in both needs the letter 'u'.
  const auto restriction = parseRestrictor(restrictor.value_or('e'));
  if (status != NumberStatus::normal || !restriction) return std::nullopt;
  return DcmNumberRange{low, high, *restriction};
}

/// "(groups,elements)" or "(groups,"creator",elements)".
std::optional<TagField> parseTag(std::string_view field) {
  std::string_view text = trim(field);
  const size_t comma = text.find(',');
  if (!text.starts_with('(') || !text.ends_with(')') || comma == text.npos) return std::nullopt;
  const std::string_view groupPart = text.substr(1, comma - 1);
  // In "(0010,0020)" the comma is at 5 and the size is 11, so the group part has 4 characters and
  // the rest 11 - 5 - 2 = 4. The closing parenthesis comes after the comma, so the subtraction
  // cannot go below zero.
  text = trim(text.substr(comma + 1, text.size() - comma - 2));

  std::optional<std::string> creator;
  if (takeCharacter(text, '"')) {
    const size_t quote = text.find('"');
    if (quote == text.npos) return std::nullopt;
    // Taken as it stands, with its spaces, unlike the name and version. It may contain commas,
    // because the search for the separating comma has already stopped before the quote.
    creator = text.substr(0, quote);
    text = trim(text.substr(quote + 1));
    if (!takeCharacter(text, ',')) return std::nullopt;
  }
  const auto groups = parseRange(groupPart);
  const auto elements = groups ? parseRange(text) : std::nullopt;
  if (!elements) return std::nullopt;
  return TagField{*groups, *elements, std::move(creator)};
}

/// "2", "1-3", or with no maximum "n", "2n", "1-n" and "2-2n".
std::optional<DcmMultiplicity> parseMultiplicity(std::string_view field) {
  const std::string compact = withoutSpace(field);
  std::string_view text = compact;
  DcmMultiplicity result;
  const NumberStatus first = scanInteger(text, result.minimum);
  result.maximum = result.minimum;
  const bool isRange = first == NumberStatus::normal && takeCharacter(text, '-');
  // `invalid` here also stands for a second number that was never looked for, so the checks below
  // can treat both cases alike.
  const NumberStatus second = isRange ? scanInteger(text, result.maximum) : NumberStatus::invalid;
  // A number that does not fit is an error even if an 'n' follows.
  for (const NumberStatus status : {first, second}) {
    if (status == NumberStatus::overflow || status == NumberStatus::underflow) return std::nullopt;
  }

  if (text.empty()) {
    // Nothing is left over, so the last number looked for must have been there: "1-3" is good,
    // while "1-" and an empty field are not.
    const bool complete = (isRange ? second : first) == NumberStatus::normal;
    return complete ? std::optional(result) : std::nullopt;
  }
  if (toLower(text.front()) != 'n') return std::nullopt;
  // For "2-2n" the second 2 is dropped, and the result is a minimum of 2 without a maximum.
  return DcmMultiplicity{result.minimum, DcmMultiplicity::kUnbounded};
}

/// The entry that a line defines; nothing, after a message for each fault, when it is bad.
std::optional<DcmDictionaryEntry> parseLine(std::string_view line, const char* fileName,
                                            size_t lineNumber) {
  // Returns `nullopt`, so a caller can report a fault and give up in one statement.
  const auto complain = [&](std::string_view fault, const auto&... details) {
    printErrorLine(kMessagePrefix, fileName, ": ", fault, " (line ", lineNumber, ")", details...);
    return std::nullopt;
  };
  const std::vector<std::string_view> fields = splitText(line, '\t');
  // `kName` is 2, so a line needs at least three fields: tag, VR and name. Multiplicity and
  // version may be left out and get defaults below.
  if (fields.size() <= kName) return complain("too few fields");
  if (fields.size() > kFieldCount) return complain("too many fields", ": ");

  const auto multiplicity =
      fields.size() > kMultiplicity ? parseMultiplicity(fields[kMultiplicity]) : DcmMultiplicity();
  // Goes on without returning, so that a bad tag on the same line is reported as well.
  if (!multiplicity) complain("bad VM field", ": ", fields[kMultiplicity]);
  const std::optional<TagField> tag = parseTag(fields[kTag]);
  if (!tag) complain("bad Tag field", ": ", fields[kTag]);
  if (!multiplicity || !tag) return std::nullopt;

  const std::string vrName = withoutSpace(fields[kVR]);
  const DcmVRInfo vr(vrName);
  // Refuses two capitals that name no VR, such as "QQ". Context-dependent names such as "xs" are
  // found and accepted.
  if (vr.evr() == EVR_unknown) return complain("bad VR field", ": ", vrName);

  // Names are stored without spaces, so "Patient Name" has to be looked up as "PatientName".
  const std::string name = withoutSpace(fields[kName]);
  const std::string version = fields.size() > kVersion ? withoutSpace(fields[kVersion]) : "DICOM";
  // The pointers lead into local strings, so this depends on the entry copying its texts, which is
  // the default of its constructor.
  return DcmDictionaryEntry({tag->groups, tag->elements, vr, name.c_str(), *multiplicity,
                             version.c_str(), tag->creator ? tag->creator->c_str() : nullptr});
}

}  // namespace

bool DcmDataDictionary::loadTextFile(const char* fileName, bool reportErrors) {
  const StdioFile file = openStdioFile(File::open(fileName, O_RDONLY), "r");
  if (!file) {
    if (reportErrors) printErrorLine(kMessagePrefix, "Cannot open file: ", fileName);
    return false;
  }

  bool allGood = true;
  std::array<char, kLineBufferSize> buffer{};
  // The number goes up in the loop header, so blank and comment lines count too and messages give
  // the true position.
  for (size_t number = 1; std::fgets(buffer.data(), kLineBufferSize, file.get()); ++number) {
    // Only the right end is trimmed, because a tab at the left separates an empty first field from
    // the next.
    const std::string_view line = trimRight(buffer.data());
    if (line.empty() || trim(line).starts_with('#')) continue;
    if (auto entry = parseLine(line, fileName, number)) {
      // Stored at once, so the good lines of a file with faults remain, and of two lines with the
      // same key the later one wins.
      storeEntry(std::move(*entry));
    } else {
      allGood = false;
    }
  }
  // `fgets` returns null both at the end of the file and on a read error; `ferror` tells them
  // apart.
  return allGood && std::ferror(file.get()) == 0;
}

bool DcmDataDictionary::loadExternalFiles() {
  // An unset variable and an empty one both lead to the default list.
  const std::string_view named = textOrEmpty(std::getenv("DCMDICTPATH"));
  bool allGood = true;
  for (const std::string_view name : splitText(named.empty() ? kDefaultFiles : named, ';')) {
    // The name is a view into the list and has no terminator of its own, hence the string. A
    // failure does not end the loop, so later files still load. Empty parts, as in "a;;b", are
    // passed over. Missing files are reported only when the user named them, but they make the
    // result false either way.
    if (!name.empty() && !loadTextFile(std::string(name).c_str(), !named.empty())) allGood = false;
  }
  return allGood;
}

}  // namespace zolpren
