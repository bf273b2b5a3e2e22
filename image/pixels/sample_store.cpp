/*
 * Derives grey-level windows from a monochrome sample array and keeps what they need: the
 * extremes, the values next to them, and where the blank frames begin. Both ranges are found on
 * first use and then cached, unless a caller supplies the extremes. The windows over the values
 * and the histogram start from these, while a region window scans its own rectangle. The histogram
 * counts the samples between the extremes and cuts a tail at either end. Copying frames carries
 * over the samples before the blank frames and notes the blank ones anew for the copy.
 */
#include "image/pixels/sample_store.h"

#include <algorithm>

namespace zolpren {
namespace {

constexpr int64_t kMaxHistogramCounters = int64_t{1} << 24;

/// The window of PS3.3 C.11.2.1.2 that just covers `range`.
bool windowOver(SampleRange range, double& centre, double& width) {
  const auto minimum = static_cast<double>(range.minimum);
  const auto maximum = static_cast<double>(range.maximum);
  // Both ends count as inside: 0 to 255 gives centre 128 and width 256. An inverted range has no
  // positive width: 5 to 0 yields -4.
  centre = (minimum + maximum + 1.0) * 0.5;
  width = maximum - minimum + 1.0;
  return width > 0;
}

/// The smallest value above the minimum and the largest below the maximum; 0 where there is none.
template <typename T>
SampleRange scanInsideOf(SampleRange extremes, std::span<const T> samples) {
  // The seeds survive when no sample qualifies. Samples of just 0 and 5 give the inverted result 5
  // to 0, which `windowOver` rejects.
  int64_t lowest = INT64_MAX;
  int64_t highest = INT64_MIN;
  for (const T value : samples) {
    lowest = value > extremes.minimum ? std::min<int64_t>(lowest, value) : lowest;
    highest = value < extremes.maximum ? std::max<int64_t>(highest, value) : highest;
  }
  return {lowest == INT64_MAX ? 0 : lowest, highest == INT64_MIN ? 0 : highest};
}

/// How many counters must be passed until they add up to `tail`; none if that takes them all.
template <typename Iterator>
std::optional<int64_t> countersInTail(Iterator first, Iterator last, uint32_t tail) {
  uint64_t sum = 0;
  // The sum is tested before the next counter is added: counters 1, 2, 7 with a tail of 3 give 2,
  // while a tail of 5 is reached only by the last one and gives none.
  for (Iterator counter = first; counter != last; sum += *counter++) {
    if (sum >= tail) return counter - first;
  }
  return std::nullopt;
}

/// The lowest value after the lower tail, and the first value of the upper tail.
template <typename T>
SampleRange cutTails(std::span<const T> samples, SampleRange range, std::span<uint32_t> counters,
                     uint32_t tail) {
  for (const T value : samples) {
    // The extremes may come from a caller of `determineMinMax` instead of a scan, so a value
    // outside them must not index the counters.
    if (value >= range.minimum && value <= range.maximum) {
      ++counters[static_cast<size_t>(value - range.minimum)];
    }
  }
  const auto below = countersInTail(counters.begin(), counters.end(), tail);
  const auto above = countersInTail(counters.rbegin(), counters.rend(), tail);
  return {static_cast<T>(below ? range.minimum + *below : 0),
          static_cast<T>(above ? range.maximum + 1 - *above : 0)};
}

/// How many of the samples of `store` from `start` on come before its blank frames.
uint64_t usedFrom(const DiSampleArray& store, uint64_t start) {
  return store.usedCount() - std::min<uint64_t>(start, store.usedCount());
}

}  // namespace

void DiSampleArray::noteBlankFrames(FrameSize size, uint64_t filled) {
  if (samples_) {
    // Rounds up to whole frames: with 100 samples a frame, 250 filled ones make 3 frames and 300
    // used samples.
    const uint64_t frames = std::max<uint64_t>((filled + size.area() - 1) / size.area(), 1);
    usedCount_ = static_cast<uint32_t>(std::min<uint64_t>(frames * size.area(), count()));
  }
}

void DiMonoSampleStore::determineMinMax(int64_t minimum, int64_t maximum, unsigned mode) {
  if (!samples()) return;
  if ((mode & kDetermineExtremes) != 0) {
    // The inner values are derived from the extremes, so both are dropped together. With 0, 0 the
    // extremes stay unset and the next use scans for them.
    extremes_.reset();
    nextToExtremes_.reset();
    if (minimum != 0 || maximum != 0) {
      extremes_ = SampleRange{minimum, maximum};
    }
  }
  if ((mode & kDetermineNextToExtremes) != 0) {
    nextToExtremes_.reset();
    nextToExtremes();
  }
}

/// One zero stands for all those of the blank frames.
size_t DiMonoSampleStore::scannedCount() const {
  return std::min<size_t>(size_t{usedCount()} + 1, count());
}

SampleRange DiMonoSampleStore::extremes() const {
  if (!extremes_) {
    extremes_ = scanRange(samples(), 0, scannedCount());
  }
  return *extremes_;
}

SampleRange DiMonoSampleStore::nextToExtremes() const {
  if (!nextToExtremes_) {
    nextToExtremes_ =
        visitRepresentation(representationCode(), [this]<typename T>(DiRepresentationTag<T>) {
          return scanInsideOf(extremes(), samples().view<T>().first(scannedCount()));
        });
  }
  return *nextToExtremes_;
}

bool DiMonoSampleStore::valueRange(double& minimum, double& maximum) const {
  const SampleRange range = extremes();
  minimum = static_cast<double>(range.minimum);
  maximum = static_cast<double>(range.maximum);
  return true;
}

bool DiMonoSampleStore::windowFromRange(int index, double& centre, double& width) const {
  if (index != 0 && index != 1) return false;
  return windowOver(index == 0 ? extremes() : nextToExtremes(), centre, width);
}

bool DiMonoSampleStore::windowFromRegion(uint32_t left, uint32_t top, uint32_t regionWidth,
                                         uint32_t regionHeight, uint32_t columns, uint32_t rows,
                                         uint32_t frame, double& centre, double& width) const {
  const uint64_t frameArea = uint64_t{columns} * rows;
  // The corner tests come first because they also reject zero columns or rows, by which the last
  // test would divide. Without samples that test fails for any frame.
  if (left >= columns || top >= rows || frame >= count() / frameArea) return false;
  const size_t corner = frame * frameArea + size_t{top} * columns + left;
  const size_t rowLength = std::min(regionWidth, columns - left);
  const size_t rowCount = rowLength == 0 ? 0 : std::min(regionHeight, rows - top);

  // The corner sample seeds the range, so a region of no height still yields a one-value window.
  // One of no width writes that window too but returns false.
  SampleRange range = scanRange(samples(), corner, 1);
  for (size_t row = 0; row < rowCount; ++row) {
    range = unionOf(range, scanRange(samples(), corner + row * columns, rowLength));
  }
  return windowOver(range, centre, width) && regionWidth != 0;
}

bool DiMonoSampleStore::windowFromHistogram(double threshold, double& centre, double& width) const {
  const SampleRange range = extremes();
  const int64_t counterCount = range.maximum - range.minimum + 1;
  if (counterCount < 2 || counterCount > kMaxHistogramCounters) return false;
  SampleBuffer counters =
      SampleBuffer::zeroed(DiRepresentation::Unsigned32, static_cast<uint64_t>(counterCount));
  if (!counters) return false;
  // The histogram takes in the blank frames in full, unlike the scan for extremes, so their zeros
  // weigh in the tails.
  const uint32_t tail = truncLow32(count() * threshold);
  const SampleRange cuts =
      visitRepresentation(representationCode(), [&]<typename T>(DiRepresentationTag<T>) {
        return cutTails(samples().view<T>(), range, counters.view<uint32_t>(), tail);
      });
  return cuts.minimum < cuts.maximum && windowOver(cuts, centre, width);
}

DiFrameCopySampleStore::DiFrameCopySampleStore(const DiMonoSampleStore& source, uint32_t firstFrame,
                                               uint32_t frameCount, FrameSize size)
    : DiMonoSampleStore(source,
                        copySamples(source, size.area() * firstFrame, size.area() * frameCount)) {
  noteBlankFrames(size, usedFrom(source, size.area() * firstFrame));
}

SampleBuffer DiFrameCopySampleStore::copySamples(const DiSampleArray& source, uint64_t start,
                                                 uint64_t count) {
  if (start >= source.count() || count > source.count() - start) return {};
  const DiRepresentation type = source.representationCode();
  const uint64_t used = std::min(usedFrom(source, start), count);
  // Only the used samples are copied, so when blank frames follow, the rest of the buffer has to
  // start as zeros.
  SampleBuffer copy = used < count ? SampleBuffer::zeroed(type, count) : SampleBuffer(type, count);
  if (copy) {
    const size_t sampleSize = bytesPerSample(type);
    std::ranges::copy(source.samples().bytes().subspan(start * sampleSize, used * sampleSize),
                      copy.bytes().begin());
  }
  return copy;
}

}  // namespace zolpren
