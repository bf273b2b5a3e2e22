/*
 * Translates status numbers and photometric codes to text, and photometric names back to codes.
 * Statuses index an array directly, while both photometric lookups search one shared table, so a
 * row added there serves both directions.
 */
#include "image/base/vocabulary.h"

#include <algorithm>
#include <iterator>

namespace zolpren {
namespace {

// The position is the status number, so the order must follow `DiStatus`: entry 6 is the text of
// `MemoryExhausted`.
constexpr const char* kStatusTexts[] = {
    "Status OK",          "No data dictionary",     "Invalid DICOM document", "Missing attribute",
    "Invalid data value", "Unsupported data value", "Out of memory",          "Invalid DICOM image",
};

struct PhotometricRow {
  const char* name;
  DiPhotometricCode code;
};

constexpr PhotometricRow kPhotometricTable[] = {
    {"MONOCHROME1", DiPhotometricCode::Monochrome1},
    {"MONOCHROME2", DiPhotometricCode::Monochrome2},
    {"PALETTECOLOR", DiPhotometricCode::PaletteColor},
    {"RGB", DiPhotometricCode::Rgb},
    {"HSV", DiPhotometricCode::Hsv},
    {"ARGB", DiPhotometricCode::Argb},
    {"CMYK", DiPhotometricCode::Cmyk},
    {"YBRFULL", DiPhotometricCode::YbrFull},
    {"YBRFULL422", DiPhotometricCode::YbrFull422},
    {"YBRPARTIAL422", DiPhotometricCode::YbrPartial422},
};

}  // namespace

const char* textOfStatus(DiStatus status) {
  // The unsigned cast lets one comparison catch negative numbers too: -1 becomes 4294967295, which
  // is past the end.
  const auto index = static_cast<uint32_t>(status);
  return index < std::size(kStatusTexts) ? kStatusTexts[index] : "Unspecified";
}

DiPhotometricCode photometricCodeOfName(std::string_view name) {
  // Comparing with a `string_view` compares characters, not pointers. The match is exact, so
  // "YBR_FULL" and "rgb" both give `Unknown`.
  const auto* row = std::ranges::find(kPhotometricTable, name, &PhotometricRow::name);
  return row != std::end(kPhotometricTable) ? row->code : DiPhotometricCode::Unknown;
}

const char* nameOfPhotometricCode(DiPhotometricCode code) {
  const auto* row = std::ranges::find(kPhotometricTable, code, &PhotometricRow::code);
  return row != std::end(kPhotometricTable) ? row->name : nullptr;
}

}  // namespace zolpren
