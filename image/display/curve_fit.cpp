/*
 * Puts curves through points in two ways. `CubicSpline` computes its second derivatives once, when
 * it is built, and `valueAt` then evaluates the cubic piece around a position. `fitPolynomial`
 * sums up the normal equations of a least squares fit, and `solveLinearSystem` turns their right
 * side into the coefficients that `evaluatePolynomial` takes. The spline divides by the distances
 * between neighbouring `x`, so these must rise strictly.
 */
#include "image/display/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zolpren {
namespace {

// A slope above this limit is a marker rather than a slope: the second derivative at that end
// becomes 0.
bool isNaturalEnd(double slope) {
  constexpr double kSteepestSlope = 9.9e29;
  return slope > kSteepestSlope;
}

}  // namespace

// `count` must be at least 1; a count of 1 gives just `last`.
std::vector<double> evenSteps(double first, double last, size_t count) {
  const double step = (last - first) / static_cast<double>(count - 1);
  std::vector<double> values(count, first);
  for (size_t i = 1; i < count; ++i) {
    values[i] = values[i - 1] + step;
  }
  // The running sum gathers rounding errors: ten steps of 0.1 from 0 end at 0.9999999999999999.
  // Setting the end makes it exact.
  values.back() = last;
  return values;
}

// `index` must be valid. A tie keeps it: between 10 and 20, with `index` at the 20, a wanted 15
// stays at 20 and 14 goes to 10.
size_t nearerOfTwo(std::span<const double> values, size_t index, double wanted) {
  const bool previousIsNearer =
      index > 0 && std::abs(values[index - 1] - wanted) < std::abs(values[index] - wanted);
  return previousIsNearer ? index - 1 : index;
}

std::vector<double> computeSplineSecondDerivatives(std::span<const uint16_t> x,
                                                   std::span<const double> y, double firstSlope,
                                                   double lastSlope) {
  if (x.size() < 2) return {};
  const auto distance = [x](size_t from, size_t to) -> double { return x[to] - x[from]; };
  const auto slopeAfter = [&](size_t i) { return (y[i + 1] - y[i]) / distance(i, i + 1); };
  const size_t last = x.size() - 1;

  // The system is tridiagonal: a sweep down leaves each unknown in terms of the next one.
  std::vector<double> result(x.size());
  // During the sweep, unknown i equals `result[i]` times unknown i + 1, plus `rest[i]`. For a
  // natural start both stay 0, which fixes the first unknown at 0.
  std::vector<double> rest(x.size());
  if (!isNaturalEnd(firstSlope)) {
    result[0] = -0.5;
    rest[0] = (3.0 / distance(0, 1)) * (slopeAfter(0) - firstSlope);
  }
  for (size_t i = 1; i < last; ++i) {
    const double share = distance(i - 1, i) / distance(i - 1, i + 1);
    // `share` lies between 0 and 1 and the earlier factor between -1 and 0, so for rising `x` the
    // pivot stays above 1 and can be divided by.
    const double pivot = share * result[i - 1] + 2.0;
    const double bend = slopeAfter(i) - slopeAfter(i - 1);
    result[i] = (share - 1.0) / pivot;
    rest[i] = (6.0 * bend / distance(i - 1, i + 1) - share * rest[i - 1]) / pivot;
  }
  if (!isNaturalEnd(lastSlope)) {
    const double end = (3.0 / distance(last - 1, last)) * (lastSlope - slopeAfter(last - 1));
    result[last] = (end - 0.5 * rest[last - 1]) / (0.5 * result[last - 1] + 1.0);
  }
  // `result[last]` is already a final value, so going upwards turns each factor into its unknown.
  // For the points (0,0), (1,1), (2,0) with natural ends, the middle one becomes -3.
  for (size_t i = last; i > 0; --i) {
    result[i - 1] = result[i - 1] * result[i] + rest[i - 1];
  }
  return result;
}

// The derivatives are computed from the members, as the parameters have been moved from.
// `secondDerivatives_` must therefore stay declared after `x_` and `y_`.
CubicSpline::CubicSpline(std::vector<uint16_t> x, std::vector<double> y)
    : x_(std::move(x)),
      y_(std::move(y)),
      secondDerivatives_(computeSplineSecondDerivatives(x_, y_)) {}

double CubicSpline::valueAt(double position) const {
  // Leaving out the first and last point keeps `high` between 1 and the last index, so a position
  // outside continues the outermost piece. This needs at least two points. With `x` at 0, 10 and
  // 20, position 25 uses the piece from 10 to 20.
  const auto above = std::lower_bound(x_.begin() + 1, x_.end() - 1, position);
  const auto high = static_cast<size_t>(above - x_.begin());
  const size_t low = high - 1;
  if (x_[high] == position) return y_[high];
  const double width = x_[high] - x_[low];
  const double a = (x_[high] - position) / width;
  const double b = (position - x_[low]) / width;
  // Both factors are 0 at either end of the piece, so the curve meets the given points whatever
  // the derivatives are.
  const double bend =
      (a * a * a - a) * secondDerivatives_[low] + (b * b * b - b) * secondDerivatives_[high];
  return a * y_[low] + b * y_[high] + bend * (width * width) / 6.0;
}

// Gauss-Jordan elimination in place: `matrix` is stored row by row and used up, and `vector` ends
// as the solution. After a false result both may be partly changed.
bool solveLinearSystem(std::span<double> matrix, std::span<double> vector) {
  const size_t size = vector.size();
  const auto row = [=](size_t index) { return matrix.subspan(index * size, size); };
  for (size_t i = 0; i < size; ++i) {
    size_t pivotRow = i;
    for (size_t k = i + 1; k < size; ++k) {
      // Taking the largest element of the column limits rounding errors and avoids a zero pivot
      // while another row can still supply one.
      if (std::abs(row(k)[i]) > std::abs(row(pivotRow)[i])) {
        pivotRow = k;
      }
    }
    const double pivot = row(pivotRow)[i];
    if (pivot == 0) return false;
    if (pivotRow != i) {
      std::ranges::swap_ranges(row(i), row(pivotRow));
      std::swap(vector[i], vector[pivotRow]);
    }
    for (double& element : row(i).subspan(i)) {
      element /= pivot;
    }
    vector[i] /= pivot;

    for (size_t k = 0; k < size; ++k) {
      if (k == i) continue;
      // Copied first, because the loop below sets this very element to 0 in its first step.
      const double factor = row(k)[i];
      for (size_t column = i; column < size; ++column) {
        row(k)[column] -= factor * row(i)[column];
      }
      vector[k] -= factor * vector[i];
    }
  }
  return size != 0;
}

// Returns the coefficients from the constant term upwards. The overflow test looks at the last `x`
// only, so `x` must be ascending. Order 2 needs at least three points.
std::optional<std::vector<double>> fitPolynomial(std::span<const uint16_t> x,
                                                 std::span<const double> y, size_t order) {
  // The highest power of the normal equations overflows from order 81 at the latest, which also
  // bounds the size of the matrix.
  if (order >= x.size() || std::isinf(std::pow(x.back(), 2 * order))) return std::nullopt;
  const size_t terms = order + 1;
  std::vector<double> matrix(terms * terms);
  std::vector<double> coefficients(terms);
  std::vector<double> powers(terms, 1.0);
  for (size_t point = 0; point < x.size(); ++point) {
    for (size_t i = 1; i < terms; ++i) {
      powers[i] = powers[i - 1] * x[point];
    }
    for (size_t i = 0; i < terms; ++i) {
      coefficients[i] += y[point] * powers[i];
      for (size_t k = 0; k < terms; ++k) {
        // Each element sums `x` to the power i + k. For `x` 1, 2, 3, `y` 2, 4, 6 and order 1, the
        // rows are 3, 6 and 6, 14 with right side 12, 28, which gives the coefficients 0 and 2.
        matrix[i * terms + k] += powers[i] * powers[k];
      }
    }
  }
  // Repeated `x` values can make the matrix singular. Rounding may hide that from the test for a
  // zero pivot, so results that are not finite are rejected as well.
  if (!solveLinearSystem(matrix, coefficients) ||
      !std::ranges::all_of(coefficients, [](double value) { return std::isfinite(value); })) {
    return std::nullopt;
  }
  return coefficients;
}

// Coefficients 1, 2, 3 at position 2 give 1 + 4 + 12 = 17; an empty span gives 0.
double evaluatePolynomial(std::span<const double> coefficients, double position) {
  double sum = 0;
  double power = 1;
  for (const double coefficient : coefficients) {
    sum += coefficient * power;
    power *= position;
  }
  return sum;
}

}  // namespace zolpren
