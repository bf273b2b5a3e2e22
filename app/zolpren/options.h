#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "print/job/print_codes.h"
#include "support/base/plain_string.h"

namespace zolpren {

inline constexpr uint16_t kWhite = 4095;

/// What the command line asks for.
struct PrintOptions {
  using Text = std::optional<PlainString>;

  enum class LutShape : uint8_t { unchanged, identity, linOD };

  struct Image {
    PlainString fileName;
    Text stateFileName;
  };

  struct Overlay {
    PlainString fileName;
    uint32_t x = 0;
    uint32_t y = 0;
  };

  bool verbose = false;
  bool debug = false;
  Text configurationFile;
  Text printer;
  bool spool = false;
  std::vector<Image> images;

  // The bitmaps.
  LutShape lutShape = LutShape::unchanged;
  Text lutId;
  bool inverseLut = false;
  /// In the order in which they are burnt in.
  std::vector<Overlay> overlays;
  uint16_t overlayGrayLevel = kWhite;

  // The film session.
  std::optional<uint16_t> copies;
  Text mediumType;
  Text destination;
  Text label;
  Text priority;
  Text owner;

  // The film box.
  uint32_t columns = 1;
  uint32_t rows = 1;
  FilmOrientationCode orientation = FilmOrientationCode::printerDefault;
  TrimCode trim = TrimCode::printerDefault;
  DecimateCropCode decimateCrop = DecimateCropCode::unspecified;
  std::optional<uint16_t> illumination;
  std::optional<uint16_t> reflection;
  Text filmSize;
  Text magnification;
  Text smoothing;
  Text configInfo;
  Text resolution;
  Text borderDensity;
  Text emptyImageDensity;
  Text maxDensity;
  Text minDensity;

  // Every image box.
  Text imagePolarity;
  Text imageRequestedSize;
  Text imageMagnification;
  Text imageSmoothing;
  Text imageConfigInfo;

  // The annotation.
  Text annotation;
  bool annotateDate = true;
  bool annotatePrinterName = true;
  bool annotateLighting = true;
};

/// Ends the process with exit code 0 after the usage or the version, and with 1 after an error.
PrintOptions parseOptions(int count, const char* const* arguments);

}  // namespace zolpren
