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

/// `words` coded as US, SS, OB, or else as the binary element that `vr` names.
inline std::unique_ptr<DcmElement> wordElement(DcmTagId id, DcmVRKind vr,
                                               const std::vector<uint16_t>& words) {
  const DcmTagDescriptor tag(id, vr);
  std::unique_ptr<DcmElement> element;
  if (vr == EVR_SS) {
    element = std::make_unique<DcmSShortElement>(tag);
    EXPECT_GOOD(element->setArrayS16(std::vector<int16_t>(words.begin(), words.end())));
    return element;
  }
  if (vr == EVR_US) {
    element = std::make_unique<DcmUShortElement>(tag);
  } else {
    element = std::make_unique<DcmBinaryElement>(tag);
  }
  const std::span bytes(reinterpret_cast<const uint8_t*>(words.data()), 2 * words.size());
  EXPECT_GOOD(vr == EVR_OB ? element->setArrayU8(bytes) : element->setArrayU16(words));
  return element;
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
  ScopedSetting<int32_t> flags_{imageMessageFlags, kImageErrors | kImageWarnings | kImageInfos};
};

}  // namespace zolpren::test
