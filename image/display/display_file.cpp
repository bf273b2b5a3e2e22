/*
 * Reads a DISPLAY file into its maximum DDL, its optional settings and its measured pairs. The
 * parser works straight on the stream: `findItem` moves to the next item, and that item's first
 * character decides how it is read. The maximum must come first, because each pair is checked
 * against it. Flaws differ in weight: some skip an entry, some end the reading but keep the pairs
 * so far, and some refuse the file.
 */
#include "image/display/display_file.h"

#include <fstream>
#include <locale>
#include <string>

#include "image/base/messages.h"

namespace zolpren {
namespace {

class DisplayFileParser {
 public:
  explicit DisplayFileParser(std::istream& in) : in_(in) {}

  std::optional<DisplayMeasurements> parse() {
    // An empty file, or one with just comments, skips this and is refused below for its lack of
    // pairs.
    if (findItem() && !readMaximum()) return std::nullopt;
    while (findItem()) {
      const Outcome outcome = readItem();
      if (outcome == Outcome::Refuse) return std::nullopt;
      if (outcome == Outcome::Stop) break;
    }
    if (file_.ddls.empty()) {
      imageWarning("invalid DISPLAY file ... ignoring !");
      return std::nullopt;
    }
    // A member is not moved by a plain return, so the move avoids copying both lists. The parser
    // is of no use afterwards.
    return std::move(file_);
  }

 private:
  enum class Outcome : uint8_t { Continue, Stop, Refuse };

  /// Skips white space and comments. False at the end, and after a token that was no number.
  bool findItem() {
    while (in_ >> std::ws && in_.peek() == '#') {
      // Either line ending closes a comment. After CR LF, the LF is left for `std::ws` to skip.
      for (char skipped = '#'; in_ && skipped != '\n' && skipped != '\r';) {
        in_.get(skipped);
      }
    }
    return in_.good();
  }

  bool readKeyword(std::string_view expected) {
    // Takes at most three characters and a terminating zero, so "max 255" leaves " 255" to be
    // read.
    char keyword[4] = {};
    in_.get(keyword, sizeof(keyword));
    return expected == keyword;
  }

  /// Extracting a 16-bit number directly would take "-1" for 65535.
  bool readDdl(uint16_t& ddl) {
    int64_t number = 0;
    if (in_ >> number && (number < 0 || number > UINT16_MAX)) {
      // Marks a number out of range, such as 70000, as a failed read, so callers have one case to
      // handle.
      in_.setstate(std::ios::failbit);
    }
    ddl = static_cast<uint16_t>(number);
    return !in_.fail();
  }

  bool readMaximum() {
    if (!readKeyword("max")) {
      imageError("missing keyword 'max' for maximum DDL value in DISPLAY file !");
      return false;
    }
    if (!readDdl(file_.maxDdl) || file_.maxDdl == 0) {
      imageError("invalid or missing value for maximum DDL value in DISPLAY file !");
      return false;
    }
    return true;
  }

  /// A keyword counts only while its setting is still 0.
  Outcome readItem() {
    // Looks without extracting, as the character belongs to the keyword or number read next. A
    // keyword repeated after a setting above 0 goes to `readPair`, finds no number there and ends
    // the reading.
    const int initial = in_.peek();
    if (initial == 'a' && file_.ambientLight == 0) {
      return readSetting("amb", "ambient light", file_.ambientLight);
    }
    if (initial == 'l' && file_.illumination == 0) {
      return readSetting("lum", "illumination", file_.illumination);
    }
    if (initial == 'o' && file_.order == 0) {
      return readSetting("ord", "polynomial order", file_.order);
    }
    return readPair();
  }

  template <typename Number>
  Outcome readSetting(std::string_view keyword, std::string_view meaning, Number& setting) {
    // A misspelt keyword refuses the whole file, a missing number ends the reading, and a negative
    // one is skipped with the setting left at 0.
    if (!readKeyword(keyword)) {
      imageError("invalid DISPLAY file ... ignoring !");
      return Outcome::Refuse;
    }
    Number value = 0;
    if (!(in_ >> value)) return Outcome::Stop;
    if (value < 0) {
      imageWarning("invalid value for ", meaning, " in DISPLAY file ... ignoring !");
    } else {
      setting = value;
    }
    return Outcome::Continue;
  }

  Outcome readPair() {
    // The maximum counts from 0, so 255 allows 256 pairs and the next one stops the reading.
    // Repeated DDLs count towards this too.
    if (file_.ddls.size() > file_.maxDdl) {
      imageWarning("too many values in DISPLAY file ... ignoring last line(s) !");
      return Outcome::Stop;
    }
    uint16_t ddl = 0;
    double value = 0;
    if (!readDdl(ddl) || !(in_ >> value)) {
      imageWarning("missing luminance/OD value in DISPLAY file ... ignoring last entry !");
      return Outcome::Stop;
    }
    // Checked after the value has been read, so that the stream already stands behind the whole
    // pair and the next one can follow.
    if (ddl > file_.maxDdl) {
      imageWarning("DDL value (", ddl, ") exceeds maximum value (", file_.maxDdl,
                   ") in DISPLAY file ...\n         ... ignoring value !");
      return Outcome::Continue;
    }
    file_.ddls.push_back(ddl);
    file_.values.push_back(value);
    return Outcome::Continue;
  }

  std::istream& in_;
  DisplayMeasurements file_;
};

}  // namespace

std::optional<DisplayMeasurements> readDisplayFile(std::string_view fileName) {
  if (fileName.empty()) return std::nullopt;
  std::ifstream in;
  // Numbers in the file use a decimal point, whatever the global locale says.
  in.imbue(std::locale::classic());
  in.open(std::string(fileName));
  if (!in) {
    imageWarning("can't open DISPLAY file ... ignoring !");
    return std::nullopt;
  }
  return DisplayFileParser(in).parse();
}

}  // namespace zolpren
