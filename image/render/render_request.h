#pragma once

#include <array>
#include <cstdint>

#include "image/base/frame_size.h"

namespace zolpren {

class DiDisplayCurve;
class DiMonoSampleBase;
class DiOverlaySet;
class DiTableBase;

/// An overlay set, if there is one, and the frame by which its planes know the rendered frame.
struct DiOverlayLayer {
  const DiOverlaySet* planes = nullptr;
  uint32_t frame = 0;
};

/// Everything that decides the output of one frame. All of it is borrowed, and a renderer keeps
/// nothing but the buffer. Tables and a display function that are not valid count as absent.
struct DiRenderRequest {
  /// Room for one frame of the output type, suitably aligned; null to have it allocated.
  void* buffer = nullptr;

  const DiMonoSampleBase* store = nullptr;
  FrameSize size;
  uint32_t frame = 0;

  /// Wins over the window.
  const DiTableBase* voiLut = nullptr;
  /// Whether the first input value of the VOI LUT, and what is compared with it, are signed.
  bool signedInput = false;
  double windowCentre = 0;
  /// Below 1 there is no window.
  double windowWidth = -1;
  const DiTableBase* presentationLut = nullptr;
  DiDisplayCurve* displayCurve = nullptr;

  /// The output depth, 1 to 32.
  uint32_t bits = 8;
  /// The outputs for the lowest and the highest input; `low` is the greater for inverted output.
  uint32_t low = 0;
  uint32_t high = UINT8_MAX;
  /// Three samples per pixel were asked for, which gives a warning and no output.
  bool pastel = false;

  /// Drawn in this order.
  std::array<DiOverlayLayer, 2> overlays;
};

}  // namespace zolpren
