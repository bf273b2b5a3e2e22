#pragma once

#include "image/pixels/raw_pixel_reader.h"
#include "image/pixels/sample_store.h"

namespace zolpren {

/// The first store of an image: the selected frames of `reader` after the modality transform.
/// Results are truncated toward zero, and samples that short pixel data lacks are 0.
///
/// Where the types are equally wide the reader's array is taken over and converted in place, so
/// the reader is spent afterwards.
class DiModalityConverter : public DiMonoSampleStore {
 public:
  DiModalityConverter(DiRawPixelBase& reader, const Ref<DiModalityTransform>& transform);
};

}  // namespace zolpren
