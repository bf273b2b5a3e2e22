#pragma once

#include <string_view>

#include "pstate/common/log_settings.h"
#include "pstate/lut/lut_elements.h"

namespace zolpren {

/// The transform from stored values to those of the modality: a rescale, a table, or neither
/// (PS3.3 C.11.1).
struct ModalityLutModule {
  /// Copies the attributes, and leaves the flags to one of the next two. The results are those of
  /// `findOptionalItem` for the ModalityLUTSequence.
  StatusCondition readFromItem(const DcmItem& item, ItemCount count);

  /// Uses what a presentation state holds, and reports all that is wrong with it.
  StatusCondition useAsRead(const LogSettings& log);

  /// Uses what an image of that SOP class holds completely. A rescale wins over a table, and the
  /// table of an X-ray angiographic or fluoroscopic image is not meant for display.
  void useForImage(std::string_view classUID);

  /// Makes the rescale complete, whether or not it is in use.
  StatusCondition fillDefaults();

  StatusCondition writeToItem(DcmItem& item) const;

  bool useModalityRescale = false;
  DcmDecimalStringElement rescaleIntercept{tag::RescaleIntercept};
  DcmDecimalStringElement rescaleSlope{tag::RescaleSlope};
  DcmLongStringElement rescaleType{tag::RescaleType};

  bool useModalityLUT = false;
  LutElements modalityLUT;
  DcmLongStringElement modalityLUTType{tag::ModalityLUTType};
};

}  // namespace zolpren
