#include "image/overlay/scaled_axis.h"

#include <algorithm>

namespace zolpren {
namespace {

int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

}  // namespace

int64_t DiScaledAxis::sourceOf(int64_t pixel) const {
  const auto pixels = static_cast<int64_t>(positions_.size());
  if (pixel < 0) return floorDiv(pixel * regionLength_, pixels);
  if (pixel < pixels) return positions_[static_cast<size_t>(pixel)];
  return regionLength_ + floorDiv((pixel - pixels) * regionLength_, pixels);
}

int64_t DiScaledAxis::firstShowing(int64_t source) const {
  const auto pixels = static_cast<int64_t>(positions_.size());
  if (source <= 0) return ceilDiv(source * pixels, regionLength_);
  if (source < regionLength_)
    return std::ranges::lower_bound(positions_, source) - positions_.begin();
  return pixels + ceilDiv((source - regionLength_) * pixels, regionLength_);
}

std::optional<DiScaledAxis::Share> DiScaledAxis::share(int64_t first, uint16_t length,
                                                       int64_t start) const {
  if (positions_.empty() || regionLength_ == 0) return Share{copyStart_, {}};
  const int64_t stretch = first - sourceStart_;
  const int64_t begin = firstShowing(stretch);
  const int64_t end = firstShowing(stretch + length);
  if (end - begin > UINT16_MAX) return std::nullopt;
  Share share{copyStart_ + begin, {}};
  share.shown.reserve(static_cast<size_t>(end - begin));
  for (int64_t pixel = begin; pixel < end; ++pixel) {
    share.shown.push_back(sourceOf(pixel) - stretch + start);
  }
  return share;
}

}  // namespace zolpren
