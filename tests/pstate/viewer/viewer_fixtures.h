/*
 * Helpers for tests that drive a viewer's presentation state. They derive a state from an image
 * and attach that image, render the print bitmap, select a displayed area, and pass a state
 * through its encoded form into a second one. Those that return a condition stop at the first
 * failure and leave the judgement to the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pstate/viewer/viewer_presentation_state.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/image_builder.h"
#include "tests/fixtures/state_builder.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren::test {

using Words = std::vector<uint16_t>;
using enum ImageApplicability;

/// What a viewer does with an image that comes without a state.
inline StatusCondition open(ViewerPresentationState& state, ImageBuilder& image) {
  RETURN_IF_BAD(state.deriveFromImage(image.dataset()));
  return state.attachImageFile(image.file());
}

/// Empty when rendering fails.
inline Words printOf(ViewerPresentationState& state, bool inverseLut = false) {
  // The state counts bytes, the bitmap 16-bit words: 200 bytes make 100 words.
  Words bitmap(state.printBitmapByteCount() / sizeof(uint16_t));
  const auto bytes = std::as_writable_bytes(std::span(bitmap));
  return state.renderPrintBitmap(bytes, inverseLut).good() ? bitmap : Words();
}

inline StatusCondition selectArea(ViewerPresentationState& state, int32_t left, int32_t top,
                                  int32_t right, int32_t bottom,
                                  PresentationSizeMode mode = PresentationSizeMode::scaleToFit) {
  return state.setDisplayedArea(mode, left, top, right, bottom, 1, thisImage);
}

/// Reads into `copy` what `state` writes, by way of its bytes.
inline StatusCondition saveAndRead(ViewerPresentationState& state, ViewerPresentationState& copy) {
  DcmDataset written;
  std::string bytes;
  DcmDataset loaded;
  RETURN_IF_BAD(state.writeToItem(written, false));
  // Encoding and parsing again ensures that `copy` sees just what survives as bytes, not objects
  // that `written` still holds.
  RETURN_IF_BAD(writeToBytes(written, bytes));
  RETURN_IF_BAD(readFromBytes(loaded, bytes));
  return copy.readState(loaded);
}

}  // namespace zolpren::test
