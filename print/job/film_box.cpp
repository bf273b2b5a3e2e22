/*
 * Converts the attributes of a film box between data set items, members and plain numbers. One
 * table of rows describes the settings; `readFromItem`, `writeSettings` and `writeGivenSettings`
 * share it, so a row added there takes part in all three. The attributes that go with annotation
 * boxes or a presentation LUT stand outside the table and are not written here. The layout has no
 * member of its own: it is parsed from the display format on each call.
 */
#include "print/job/film_box.h"

#include <optional>

#include "support/text/characters.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

using Self = FilmBoxAttributes;

constexpr Attribute<Self> kSettingRows[] = {
    always<&Self::displayFormat>,    always<&Self::orientation>,
    always<&Self::filmSize>,         always<&Self::magnification>,
    ifSet<&Self::smoothing>,         ifSet<&Self::borderDensity>,
    ifSet<&Self::emptyImageDensity>, ifSet<&Self::minDensity>,
    always<&Self::maxDensity>,       ifSet<&Self::trim>,
    always<&Self::configInfo>,       ifSet<&Self::resolution>,
};
constexpr AttributeTable<Self> kSettings(kSettingRows);

// Nine characters, the last a single backslash: of "STANDARD\2,3" the parser gets "2,3".
constexpr std::string_view kStandardFormat = "STANDARD\\";

std::optional<FilmLayout> parseColumnsAndRows(std::string_view text) {
  FilmLayout layout;
  if (scanInteger(text, layout.columns) != NumberStatus::normal) return std::nullopt;
  if (!takeCharacter(text, ',')) return std::nullopt;
  if (scanInteger(text, layout.rows) != NumberStatus::normal) return std::nullopt;
  return layout;
}

}  // namespace

// A zero that parses, as in "STANDARD\0,3", comes back without a warning, so test the result with
// `isValid`.
FilmLayout FilmBoxAttributes::layout(const LogSettings& log) const {
  const std::string_view text = displayFormat.text();
  if (!text.starts_with(kStandardFormat)) {
    log.print("Warning: unknown image display format '", text, "'");
    return {};
  }
  const std::optional<FilmLayout> parsed = parseColumnsAndRows(text.substr(kStandardFormat.size()));
  if (!parsed) log.print("Warning: cannot parse image display format '", text, "'");
  return parsed.value_or(FilmLayout());
}

StatusCondition FilmBoxAttributes::assignLayout(FilmLayout newLayout) {
  // The product has 64 bits, so 65536 by 65536 is not zero, as it would be in 32.
  if (!newLayout.isValid()) return DcmCondIllegalCall;
  return displayFormat.setValueText(
      concat(kStandardFormat, newLayout.columns, ',', newLayout.rows));
}

void FilmBoxAttributes::clearPrinterSettings() {
  makeAllEmpty(filmSize, magnification, smoothing, configInfo, resolution, trim, borderDensity,
               emptyImageDensity, minDensity, maxDensity);
}

StatusCondition FilmBoxAttributes::readFromItem(const DcmItem& item) {
  RETURN_IF_BAD(kSettings.read(*this, item));
  return readAttributes(item, annotationFormat, illumination, reflectedLight);
}

StatusCondition FilmBoxAttributes::writeSettings(DcmItem& item) const {
  return kSettings.write(*this, item);
}

StatusCondition FilmBoxAttributes::writeGivenSettings(DcmItem& item) const {
  for (const Attribute<Self>& row : kSettingRows) {
    // Disregards the row's own choice of `always` or `ifSet`: an empty maximum density is left out
    // here.
    RETURN_IF_BAD(insertCopyIfSet(item, row.constMember(*this)));
  }
  return StatusNormal;
}

StatusCondition assignDensity(DcmElement& density, std::string_view text) {
  if (text.empty()) return density.makeEmpty();
  // "320 or so" gives 320; "70000" is refused before `density` is touched.
  const std::optional<uint16_t> value = parseLeadingInteger<uint16_t>(text);
  return value ? assignOnlyValue(density, *value) : DcmCondIllegalCall;
}

}  // namespace zolpren
