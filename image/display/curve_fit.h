#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zolpren {

/// At least two values from `first` to exactly `last`, each one step beyond the one before.
std::vector<double> evenSteps(double first, double last, size_t count);

/// `index`, or the index before it when that value lies nearer to `wanted`.
size_t nearerOfTwo(std::span<const double> values, size_t index, double wanted);

/// The slope that asks for a natural end of a spline: one without curvature.
inline constexpr double kNaturalEnd = 1e30;

/// The second derivatives at the knots of the cubic spline through (`x`, `y`) that has the given
/// slopes at its ends. `x` rises strictly. Empty for fewer than two knots.
std::vector<double> computeSplineSecondDerivatives(std::span<const uint16_t> x,
                                                   std::span<const double> y,
                                                   double firstSlope = kNaturalEnd,
                                                   double lastSlope = kNaturalEnd);

/// The natural cubic spline through at least two knots with strictly rising `x`.
class CubicSpline {
 public:
  CubicSpline(std::vector<uint16_t> x, std::vector<double> y);

  /// Outside the knots, the first or last piece goes on.
  double valueAt(double position) const;

 private:
  std::vector<uint16_t> x_;
  std::vector<double> y_;
  std::vector<double> secondDerivatives_;
};

/// Solves `matrix` x = `vector` by Gauss-Jordan elimination, leaving x in `vector`. The matrix is
/// square, stored row by row, and destroyed. False when it is singular.
bool solveLinearSystem(std::span<double> matrix, std::span<double> vector);

/// The least-squares polynomial through (`x`, `y`), constant term first; none when the points do
/// not determine one of that order or its terms leave the range of a double.
std::optional<std::vector<double>> fitPolynomial(std::span<const uint16_t> x,
                                                 std::span<const double> y, size_t order);

/// Sums the terms from the constant one up.
double evaluatePolynomial(std::span<const double> coefficients, double position);

}  // namespace zolpren
