/*
 * Turns the raw samples of a reader into the modality values that an image starts from. The
 * constructor has `convertSamples` pick the buffer, which is either the reader's own array or a
 * new one, and resolve the input type and output width. `convert` then applies the table, the
 * rescale or a plain integer offset. Finally the constructor takes the extremes from the
 * transform, except with a table.
 */
#include "image/pixels/modality_converter.h"

#include <algorithm>

#include "image/base/value_table.h"

namespace zolpren {
namespace {

template <typename In, typename Out>
void convertByTable(std::span<const In> in, std::span<Out> out, const DiDataTable& table) {
  using FirstValue = std::conditional_t<std::is_signed_v<In>, int16_t, uint16_t>;
  // The first entry is read with the signedness of the samples. 64512 means -1024 for signed
  // input, so the value -1000 gets index 24; for unsigned input it stays 64512.
  const int64_t first = static_cast<FirstValue>(table.firstEntry());
  mapSamples(in, out, [&](In value) { return table.clampedEntry(value - first); });
}

template <typename In, typename Out>
void convertByRescale(std::span<const In> in, std::span<Out> out, double slope, double intercept) {
  mapSamples(in, out, [=](In value) { return truncLow32(value * slope + intercept); });
}

template <typename In, typename Out>
void convert(std::span<const In> in, std::span<Out> out, const DiModalityTransform& transform) {
  if (transform.hasLookupTable()) {
    convertByTable(in, out, *transform.lookupTable());
    return;
  }
  // Without a rescale the transform's own slope may be 0, so the neutral values must be used
  // instead.
  const double slope = transform.hasRescaling() ? transform.rescaleSlope() : 1.0;
  const double intercept = transform.hasRescaling() ? transform.rescaleIntercept() : 0.0;
  const auto offset = static_cast<int32_t>(truncLow32(intercept));
  // An intercept with a fraction, or one beyond 32 bits, differs from `offset` and takes the
  // floating-point path.
  if (slope != 1.0 || intercept != offset) {
    convertByRescale(in, out, slope, intercept);
    return;
  }
  // A whole offset, as CT images have, is exact in integers and faster than any table.
  if (offset != 0 || static_cast<const void*>(in.data()) != out.data()) {
    std::ranges::transform(in, out.begin(), [offset](In value) {
      // Unsigned addition wraps instead of overflowing, and the low bits are right for signed and
      // unsigned results alike: 24 with offset -1024 gives 4294966296, whose low 16 bits are
      // -1000.
      return static_cast<Out>(static_cast<uint32_t>(value) + static_cast<uint32_t>(offset));
    });
  }
}

SampleBuffer convertSamples(DiRawPixelBase& reader, const DiModalityTransform& transform) {
  if (!reader.samples()) return {};
  const DiRepresentation from = reader.representationCode();
  const DiRepresentation to = transform.representation();
  const bool isComplete = reader.count() == reader.requestedCount();
  // Output starts at index 0 and each result takes the place of its input, so the widths must
  // match and no samples may be skipped or lacking.
  const bool inPlace =
      isComplete && reader.start() == 0 && bytesPerSample(from) == bytesPerSample(to);

  SampleBuffer result;
  if (inPlace) {
    result = reader.releaseSamples();
    result.reinterpret(to, reader.count());
  } else {
    // Only `count()` samples are written below. If 1000 are requested and 800 exist, the last 200
    // keep the zeros; a complete result needs no clearing.
    result = isComplete ? SampleBuffer(to, reader.requestedCount())
                        : SampleBuffer::zeroed(to, reader.requestedCount());
  }
  if (!result || reader.count() == 0) return result;
  // After `releaseSamples` the reader's array belongs to `result`, so the input has to be read
  // from there.
  const SampleBuffer& input = inPlace ? result : reader.samples();
  visitRepresentation(from, [&]<typename In>(DiRepresentationTag<In>) {
    visitSampleWidth(to, [&]<typename Out>(DiRepresentationTag<Out>) {
      convert(input.view<In>().subspan(reader.start(), reader.count()), result.view<Out>(),
              transform);
    });
  });
  return result;
}

}  // namespace

DiModalityConverter::DiModalityConverter(DiRawPixelBase& reader,
                                         const Ref<DiModalityTransform>& transform)
    : DiMonoSampleStore(convertSamples(reader, *transform), transform, reader.storedCount()) {
  // A LUT's range is that of its entries, used or not, so it cannot stand in for a scan.
  if (transform->hasLookupTable()) return;
  visitRepresentation(representationCode(), [&]<typename T>(DiRepresentationTag<T>) {
    // The transform keeps its range as doubles; truncating them matches what the samples went
    // through, so a maximum of 30.5 becomes 30.
    determineMinMax(static_cast<T>(truncLow32(transform->minValue())),
                    static_cast<T>(truncLow32(transform->maxValue())), kDetermineExtremes);
  });
}

}  // namespace zolpren
