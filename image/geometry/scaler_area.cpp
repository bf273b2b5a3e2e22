#include <algorithm>
#include <vector>

#include "image/base/messages.h"
#include "image/geometry/scaler.h"

namespace zolpren {
namespace {

/// One destination sample in fixed point, and the bias that rounds.
constexpr int32_t kUnit = 4096;
constexpr int32_t kHalf = kUnit / 2;

/// How much of a destination sample one source sample fills.
int32_t fixedScale(uint16_t from, uint16_t to) {
  return static_cast<int32_t>(static_cast<double>(to) / from * kUnit);
}

/// The weights of a sum add up to one unit, so the quotient always fits the sample type.
template <typename T>
T toSample(int32_t sum) {
  return static_cast<T>(sum / kUnit);
}

/// Hands out the rows of one frame, resampled to another number of rows.
template <typename T>
class RowResampler {
 public:
  RowResampler(std::span<const T> frame, FrameSize size, uint16_t destinationRows)
      : unread_(frame),
        keepsRows_(size.rows == destinationRows),
        scale_(fixedScale(size.rows, destinationRows)),
        sums_(size.columns),
        result_(size.columns) {}

  std::span<const T> nextRow() {
    if (keepsRows_) {
      fetchRow();
      return current_;
    }
    std::ranges::fill(sums_, kHalf);
    for (int32_t missing = kUnit; missing > 0;) {
      if (weightLeft_ == 0) {
        fetchRow();
      }
      const int32_t weight = std::min(weightLeft_, missing);
      for (size_t x = 0; x < sums_.size(); ++x) {
        sums_[x] += weight * current_[x];
      }
      weightLeft_ -= weight;
      missing -= weight;
    }
    std::ranges::transform(sums_, result_.begin(), toSample<T>);
    return result_;
  }

 private:
  /// The scale is rounded down, so the rows can run out early; the last one then stays.
  void fetchRow() {
    if (!unread_.empty()) {
      current_ = unread_.first(sums_.size());
      unread_ = unread_.subspan(sums_.size());
    }
    weightLeft_ = scale_;
  }

  std::span<const T> unread_;
  std::span<const T> current_;
  bool keepsRows_;
  int32_t scale_;
  int32_t weightLeft_ = 0;
  std::vector<int32_t> sums_;
  std::vector<T> result_;
};

template <typename T>
void resampleColumns(std::span<const T> in, std::span<T> out, int32_t scale) {
  if (in.size() == out.size()) {
    std::ranges::copy(in, out.begin());
    return;
  }
  auto next = out.begin();
  int32_t sum = kHalf;
  int32_t missing = kUnit;
  for (const T sample : in) {
    int32_t weightLeft = scale;
    while (weightLeft >= missing) {
      *next++ = toSample<T>(sum + missing * sample);
      weightLeft -= missing;
      sum = kHalf;
      missing = kUnit;
    }
    sum += weightLeft * sample;
    missing -= weightLeft;
  }
  // The scale is rounded down, so the row can end early; its last sample makes up the rest.
  if (missing < kUnit) {
    *next++ = toSample<T>(sum + missing * in.back());
  }
  std::fill(next, out.end(), in.back());
}

template <typename T>
void resampleFrame(std::span<const T> in, FrameSize from, std::span<T> out, FrameSize to) {
  RowResampler<T> rows(in, from, to.rows);
  const int32_t scale = fixedScale(from.columns, to.columns);
  for (size_t y = 0; y < to.rows; ++y) {
    resampleColumns(rows.nextRow(), out.subspan(y * to.columns, to.columns), scale);
  }
}

}  // namespace

bool DiScaler::canResampleArea(DiRepresentation representation) const {
  return bytesPerSample(representation) <= sizeof(uint16_t) && imageSize_.area() != 0 &&
         fixedScale(imageSize_.columns, destinationSize_.columns) > 0 &&
         fixedScale(imageSize_.rows, destinationSize_.rows) > 0;
}

void DiScaler::resampleArea(const SampleBuffer& source, SampleBuffer& destination) const {
  if (sourceSize_ != imageSize_) {
    imageError("interpolated scaling and clipping at the same time not implemented\n",
               "       ... ignoring clipping region !");
  }
  const size_t inArea = imageSize_.area();
  const size_t outArea = destinationSize_.area();
  visitRepresentation(source.representation(), [&]<typename T>(DiRepresentationTag<T>) {
    if constexpr (sizeof(T) <= sizeof(uint16_t)) {
      for (size_t frame = 0; frame < frames_; ++frame) {
        resampleFrame(source.view<T>().subspan(frame * inArea, inArea), imageSize_,
                      destination.view<T>().subspan(frame * outArea, outArea), destinationSize_);
      }
    }
  });
}

}  // namespace zolpren
