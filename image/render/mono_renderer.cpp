/*
 * Renders one frame of stored samples into output values and answers questions about the result.
 * The factory picks the output type from the requested depth, and the constructor then does all
 * the work: it obtains a buffer, maps the samples through a ToneMap and burns in the overlays. The
 * span values_ is the shared state, and it refers either to the caller's buffer or to
 * ownedValues_. It stays empty when nothing was rendered, which is what the writers and the map of
 * used values test.
 */
#include "image/render/mono_renderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <ostream>
#include <string_view>
#include <utility>

#include "image/base/value_table.h"
#include "image/pixels/sample_store.h"
#include "image/render/burn_in.h"
#include "image/render/tone_map.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

size_t firstSample(const DiRenderRequest& request) { return request.size.area() * request.frame; }

// The frame's start is capped at the total, so the unsigned subtraction cannot wrap. With 250
// samples and 100 pixels per frame, frame 2 has 50 samples and frame 3 has none. A missing store
// counts as empty.
uint32_t samplesInFrame(const DiRenderRequest& request) {
  const size_t total = request.store != nullptr ? request.store->count() : 0;
  const size_t remaining = total - std::min(total, firstSample(request));
  return static_cast<uint32_t>(std::min(remaining, request.size.area()));
}

/// Hands the text to `write` piece by piece, until that answers false.
template <typename Out, typename Write>
bool writeAscii(std::span<Out> values, Write write) {
  constexpr size_t kValuesPerPiece = 1024;
  // digits10 counts the digits that any value can fill, one less than the longest value has: 2 for
  // bytes, whose longest value has 3 digits. Each value therefore has room for its digits and the
  // blank, and to_chars cannot run out of space.
  constexpr size_t kMaxDigits = std::numeric_limits<Out>::digits10 + 1;
  std::array<char, kValuesPerPiece*(kMaxDigits + 1)> text;
  for (size_t start = 0; start < values.size(); start += kValuesPerPiece) {
    char* end = text.data();
    for (const Out value :
         values.subspan(start, std::min(kValuesPerPiece, values.size() - start))) {
      end = std::to_chars(end, end + kMaxDigits, value).ptr;
      *end++ = ' ';
    }
    if (!write(std::string_view(text.data(), end))) return false;
  }
  return !values.empty();
}

}  // namespace

std::unique_ptr<DiMonoRendererBase> DiMonoRendererBase::create(const DiRenderRequest& request) {
  return visitSampleWidth(
      representationForBits(request.bits, false),
      [&]<typename Out>(DiRepresentationTag<Out>) -> std::unique_ptr<DiMonoRendererBase> {
        return std::make_unique<DiMonoRenderer<Out>>(request);
      });
}

// Taking the smaller from the larger keeps the unsigned difference from wrapping for inverted
// output: low 255 and high 0 also give 255.
DiMonoRendererBase::DiMonoRendererBase(const DiRenderRequest& request)
    : frameSize_(static_cast<uint32_t>(request.size.area())),
      pixelCount_(samplesInFrame(request)),
      maximumValue_(std::max(request.low, request.high) - std::min(request.low, request.high)) {}

// The map is built on the first question. If it is still empty afterwards, nothing is known, and
// that is answered before the value is compared with the maximum.
DiValueUse DiMonoRendererBase::valueAbsent(uint32_t value) {
  buildUsedValueMap();
  if (usedValues_.empty()) return DiValueUse::UsedOrUnknown;
  if (value > maximumValue_) return DiValueUse::AboveMaximum;
  return usedValues_[value] != 0 ? DiValueUse::UsedOrUnknown : DiValueUse::Absent;
}

template <typename Out>
DiMonoRenderer<Out>::DiMonoRenderer(const DiRenderRequest& request) : DiMonoRendererBase(request) {
  // Each early return leaves values_ empty, which is how the object reports that it has no output.
  // This one also guarantees a store to the render methods, since a missing store gives a count of
  // 0.
  if (pixelCount() == 0) return;
  if (request.pastel && sizeof(Out) == 1) {
    printErrorLine("WARNING: pastel color output not supported !");  // Whatever the message flags.
    return;
  }
  if (!obtainBuffer(request.buffer)) return;
  if (request.voiLut != nullptr && request.voiLut->isValid()) {
    renderVoiLut(request);
  } else if (request.windowWidth >= 1.0) {
    renderWindow(request);
  } else {
    renderWithoutVoi(request);
  }
  // Overlays come last because they are drawn in output values, and some modes compute the new
  // value from the rendered one.
  burnInOverlays(values_, request);
}

// A buffer from the caller is taken to hold frameSize() values of type Out; its size cannot be
// checked here. In that case ownedValues_ stays empty, so releaseOutputData has no array to hand
// over.
template <typename Out>
bool DiMonoRenderer<Out>::obtainBuffer(void* buffer) {
  if (buffer != nullptr) {
    values_ = {static_cast<Out*>(buffer), frameSize()};
  } else {
    ownedValues_ = SampleBuffer(representationCode(), frameSize());
    values_ = ownedValues_.view<Out>();
  }
  return !values_.empty();
}

template <typename Out>
void DiMonoRenderer<Out>::renderVoiLut(const DiRenderRequest& request) {
  renderThrough(ToneMap::forVoiLut(request), request);
}

template <typename Out>
void DiMonoRenderer<Out>::renderWindow(const DiRenderRequest& request) {
  renderThrough(ToneMap::forWindow(request, pixelCount()), request);
}

template <typename Out>
void DiMonoRenderer<Out>::renderWithoutVoi(const DiRenderRequest& request) {
  renderThrough(ToneMap::withoutVoi(request, pixelCount()), request);
}

// The samples are visited in their stored type, so the mapping loop is compiled for each pair of
// input and output types.
template <typename Out>
void DiMonoRenderer<Out>::renderThrough(const ToneMap& map, const DiRenderRequest& request) {
  const SampleBuffer& samples = request.store->samples();
  visitRepresentation(samples.representation(), [&]<typename In>(DiRepresentationTag<In>) {
    mapSamples(samples.view<In>().subspan(firstSample(request), pixelCount()), values_, map);
  });
  // Pixels without a sample are cleared explicitly, because a caller's buffer may hold anything.
  std::ranges::fill(values_.subspan(pixelCount()), 0);
}

// The span is cleared along with the buffer, as it would otherwise still point into memory that
// now belongs to the receiver.
template <typename Out>
SampleBuffer DiMonoRenderer<Out>::releaseOutputData() {
  values_ = {};
  return std::exchange(ownedValues_, {});
}

template <typename Out>
bool DiMonoRenderer<Out>::writeAsciiToFile(std::FILE* file) const {
  return writeAscii(values_, [file](std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  });
}

template <typename Out>
bool DiMonoRenderer<Out>::writeAsciiToStream(std::ostream& stream) const {
  return writeAscii(values_, [&stream](std::string_view text) { return !(stream << text).fail(); });
}

// A map that exists is kept, so later changes through outputDataForWrite are not noticed. The
// zeros that fill up a short frame are left out, as they stand for no sample.
template <typename Out>
void DiMonoRenderer<Out>::buildUsedValueMap() {
  const uint32_t maximum = maximumValue();
  if (!usedValues_.empty() || values_.empty() || maximum == 0 || maximum > UINT16_MAX) return;
  usedValues_.resize(maximum + 1);
  for (const Out value : values_.first(pixelCount())) {
    // Display LUT entries and overlay values can exceed the distance between low and high, and
    // would index past the end of the map.
    if (value <= maximum) {
      usedValues_[value] = 1;
    }
  }
}

template class DiMonoRenderer<uint8_t>;
template class DiMonoRenderer<uint16_t>;
template class DiMonoRenderer<uint32_t>;

}  // namespace zolpren
