/*
 * Turns plain lists of numbers into typed sample buffers and back, so that tests can compare
 * samples of any representation as 64-bit integers, and collects what the image engine prints.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/dict/tags.h"
#include "data/tree/dataset.h"
#include "data/values/elements.h"
#include "image/base/messages.h"
#include "image/base/sample_buffer.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/scoped_setting.h"

namespace zolpren::test {

/// Samples of any type, for comparing.
using Values = std::vector<int64_t>;

// Values are cast without a range check: -1 stored as Unsigned8 becomes 255.
inline SampleBuffer bufferOf(DiRepresentation representation, const Values& values) {
  SampleBuffer buffer(representation, values.size());
  visitRepresentation(representation, [&]<typename T>(DiRepresentationTag<T>) {
    std::ranges::transform(values, buffer.view<T>().begin(),
                           [](int64_t value) { return static_cast<T>(value); });
  });
  return buffer;
}

inline Values valuesOf(const SampleBuffer& buffer) {
  return visitRepresentation(buffer.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    return Values(buffer.view<T>().begin(), buffer.view<T>().end());
  });
}

/// Lets the image engine say everything, and collects it.
class ImageMessages {
 public:
  /// What was said since the last call.
  std::string take() {
    std::string text = console_.errors();
    console_.clear();
    return text;
  }

 private:
  CapturedConsole console_;
  // Declared after the console, so the old flags are back before the capture ends. Without these
  // flags a message could be suppressed and take() would miss it.
  ScopedSetting<int32_t> flags_{imageMessageFlags, kImageErrors | kImageWarnings | kImageInfos};
};

}  // namespace zolpren::test
