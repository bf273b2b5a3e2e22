#pragma once

#include <cstdint>
#include <string_view>

#include "pstate/common/attribute_table.h"
#include "pstate/common/log_settings.h"

namespace zolpren {

/// How a film is divided into image boxes.
struct FilmLayout {
  uint32_t columns = 0;
  uint32_t rows = 0;

  uint64_t boxCount() const { return uint64_t{columns} * rows; }
  bool isValid() const { return boxCount() != 0; }
  bool operator==(const FilmLayout&) const = default;
};

/// The attributes of a film box (PS3.3 C.13.3, C.13.4).
struct FilmBoxAttributes {
  /// The two numbers of a "STANDARD\C,R" display format. Any other gives zeros, and a warning.
  FilmLayout layout(const LogSettings& log) const;
  StatusCondition assignLayout(FilmLayout newLayout);

  /// Empties the settings that one printer may take and another refuse.
  void clearPrinterSettings();

  /// All but the LUT reference.
  StatusCondition readFromItem(const DcmItem& item);

  /// Both write the settings from `displayFormat` to `resolution`: the first as a stored or created
  /// film box describes itself, the second only those that have a value.
  StatusCondition writeSettings(DcmItem& item) const;
  StatusCondition writeGivenSettings(DcmItem& item) const;

  DcmShortTextElement displayFormat{tag::ImageDisplayFormat};
  DcmCodeStringElement orientation{tag::FilmOrientation};
  DcmCodeStringElement filmSize{tag::FilmSizeID};
  DcmCodeStringElement magnification{tag::MagnificationType};
  DcmCodeStringElement smoothing{tag::SmoothingType};
  DcmCodeStringElement borderDensity{tag::BorderDensity};
  DcmCodeStringElement emptyImageDensity{tag::EmptyImageDensity};
  DcmUShortElement minDensity{tag::MinDensity};
  DcmUShortElement maxDensity{tag::MaxDensity};
  DcmCodeStringElement trim{tag::Trim};
  DcmShortTextElement configInfo{tag::ConfigurationInformation};
  DcmCodeStringElement resolution{tag::RequestedResolutionID};

  /// Has a meaning only together with annotation boxes.
  DcmCodeStringElement annotationFormat{tag::AnnotationDisplayFormatID};

  /// These have a meaning only together with a presentation LUT.
  DcmUShortElement illumination{tag::Illumination};
  DcmUShortElement reflectedLight{tag::ReflectedAmbientLight};
  DcmUIDElement lutReference{tag::ReferencedSOPInstanceUID};
};

/// Sets MinDensity or MaxDensity to the number that the text begins with; an empty text empties it.
/// Without a number from 0 to 65535 the result is `DcmCondIllegalCall`, and nothing changes.
StatusCondition assignDensity(DcmElement& density, std::string_view text);

}  // namespace zolpren
