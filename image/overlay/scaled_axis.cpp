/*
 * Finds the copy pixels that show a stretch of source positions by two binary searches in the
 * index map, which must therefore be in ascending order.
 */
#include "image/overlay/scaled_axis.h"

#include <algorithm>

namespace zolpren {

int64_t DiScaledAxis::firstShowing(int64_t source) const {
  return std::ranges::lower_bound(positions_, source) - positions_.begin();
}

std::optional<DiScaledAxis::Share> DiScaledAxis::share(int64_t first, uint16_t length,
                                                       int64_t start) const {
  if (positions_.empty() || regionLength_ == 0) return Share{copyStart_, {}};
  const int64_t stretch = first - sourceStart_;
  // The pixels form a half-open range: with positions {0, 0, 1, 1}, a stretch of 1 and a length of
  // 1, begin is 2 and end is 4.
  const int64_t begin = firstShowing(stretch);
  const int64_t end = firstShowing(stretch + length);
  if (end - begin > UINT16_MAX) return std::nullopt;
  Share share{copyStart_ + begin, {}};
  share.shown.reserve(static_cast<size_t>(end - begin));
  for (int64_t pixel = begin; pixel < end; ++pixel) {
    share.shown.push_back(positions_[static_cast<size_t>(pixel)] - stretch + start);
  }
  return share;
}

}  // namespace zolpren
