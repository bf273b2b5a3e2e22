#pragma once

#include <cstdint>
#include <string_view>

namespace zolpren {

/// What became of an image. Once it has left `Normal` it never returns there.
enum class DiStatus : int32_t {
  Normal = 0,
  NoDataDictionary = 1,
  InvalidDocument = 2,
  MissingAttribute = 3,
  InvalidValue = 4,
  UnsupportedValue = 5,
  MemoryExhausted = 6,
  InvalidImage = 7,
};

/// The text for a status; "Unspecified" for a number that is none of the above.
const char* textOfStatus(DiStatus status);

enum class DiPhotometricCode : int32_t {
  Unknown = 0,
  Monochrome1 = 1,
  Monochrome2 = 2,
  PaletteColor = 3,
  Rgb = 4,
  Hsv = 5,
  Argb = 6,
  Cmyk = 7,
  YbrFull = 8,
  YbrFull422 = 9,
  YbrPartial422 = 10,
};

/// The code for a photometric interpretation written in capitals without blanks and underscores
/// ("YBRFULL422"); `Unknown` for any other text.
DiPhotometricCode photometricCodeOfName(std::string_view name);

/// The name of a code in that same form; null for `Unknown`.
const char* nameOfPhotometricCode(DiPhotometricCode code);

/// How a document and its images are to be built. Combine with `|`, test with `hasFlag`.
enum class DiDocumentFlag : uint32_t {
  None = 0,
  /// A missing PhotometricInterpretation is taken as MONOCHROME2.
  AcceptMissingPhotometric = 0x01,
  /// The image may empty the dataset's PixelData once it has unpacked it.
  ReleasePixelData = 0x04,
  /// A presentation state decides how the image looks: the dataset's photometric interpretation,
  /// pixel spacing, modality transform and display settings are not used.
  PresentationStateMode = 0x08,
  /// The document deletes the dataset or file that it was given.
  TakeOwnership = 0x20,
  IgnoreModalityTransform = 0x40,
  /// Lookup tables take their bits per entry from their entries, not from the descriptor.
  IgnoreTableBitsValue = 0x80,
};

constexpr DiDocumentFlag operator|(DiDocumentFlag a, DiDocumentFlag b) {
  return static_cast<DiDocumentFlag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

/// True when `flags` holds at least one of `wanted`.
constexpr bool hasFlag(DiDocumentFlag flags, DiDocumentFlag wanted) {
  return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(wanted)) != 0;
}

/// What the engine's setters answer.
inline constexpr int kRefused = 0;
inline constexpr int kDone = 1;
inline constexpr int kNothingToDo = 2;

}  // namespace zolpren
