#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "support/text/characters.h"
#include "support/text/format.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr int kDefaultPrecision = 6;
constexpr int kMaxPrecision = 39;

/// Whether a number that no double can hold is too large, as against too small.
bool isTooLarge(std::string_view number) {
  const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
  int32_t exponent = 0;
  if (mantissa.size() < number.size()) {
    std::string_view digits = number.substr(mantissa.size() + 1);
    scanInteger(digits, exponent);
  }
  const auto point = static_cast<int64_t>(std::min(mantissa.find('.'), mantissa.size()));
  const auto firstDigit = static_cast<int64_t>(mantissa.find_first_not_of("0."));
  return point - firstDigit + exponent > 0;
}

/// The decimal digits of a magnitude, from the first one of its integer part on, without end.
///
/// They come from arithmetic on the double itself, so after the sixteenth or so they are not the
/// exact expansion. Stored values were written with these digits, and stay comparable by them.
class DigitSource {
 public:
  explicit DigitSource(double magnitude) {
    double integer = 0;
    fraction_ = std::modf(magnitude, &integer);
    while (integer != 0) {
      const double remainder = std::modf(integer / 10, &integer);
      integerDigits_ += toDigit((remainder + 0.01) * 10);
    }
  }

  /// How many digits of the integer part are still to come.
  int integerLength() const { return static_cast<int>(integerDigits_.size()); }

  /// Moves on to the first digit that is not zero and returns its power of ten.
  int skipToFirstSignificant() {
    if (!integerDigits_.empty()) return integerLength() - 1;
    if (fraction_ == 0) return 0;
    int exponent = -1;
    for (; fraction_ * 10 < 1; --exponent) {
      fraction_ *= 10;
    }
    return exponent;
  }

  /// The next `count` digits, rounded half up on the one after. A carry makes it one digit more.
  std::string takeRounded(int count) {
    std::string digits(static_cast<size_t>(count), '0');
    std::generate(digits.begin(), digits.end(), [this] { return next(); });
    if (next() < '5') return digits;

    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
      if (++*digit <= '9') return digits;
      *digit = '0';
    }
    digits.insert(digits.begin(), '1');
    return digits;
  }

 private:
  static char toDigit(double value) { return static_cast<char>('0' + static_cast<int>(value)); }

  char next() {
    if (integerDigits_.empty()) {
      double digit = 0;
      fraction_ = std::modf(fraction_ * 10, &digit);
      return toDigit(digit);
    }
    const char digit = integerDigits_.back();
    integerDigits_.pop_back();
    return digit;
  }

  /// Least significant first.
  std::string integerDigits_;
  double fraction_;
};

/// A rounded magnitude, split where the point and the exponent go.
struct Decimal {
  std::string integer;
  std::string fraction;
  std::optional<int> exponent;
};

Decimal fixedForm(double magnitude, int precision) {
  DigitSource source(magnitude);
  const std::string digits = source.takeRounded(source.integerLength() + precision);
  const size_t point = digits.size() - static_cast<size_t>(precision);
  return {point == 0 ? "0" : digits.substr(0, point), digits.substr(point), std::nullopt};
}

Decimal exponentialForm(double magnitude, int precision) {
  DigitSource source(magnitude);
  const int exponent = source.skipToFirstSignificant();
  const std::string digits = source.takeRounded(1 + precision);
  const auto length = static_cast<size_t>(precision);
  const bool carried = digits.size() > 1 + length;
  return {digits.substr(0, 1), digits.substr(1, length), carried ? exponent + 1 : exponent};
}

Decimal generalForm(double magnitude, int precision) {
  const int significant = std::max(precision, 1);
  Decimal decimal = exponentialForm(magnitude, significant - 1);
  const int exponent = decimal.exponent.value_or(0);
  if (exponent < -4 || exponent >= significant) return decimal;
  return fixedForm(magnitude, significant - 1 - exponent);
}

Decimal toDecimal(double magnitude, uint32_t flags, int precision) {
  if (precision < 0) precision = kDefaultPrecision;
  const int converted = std::min(precision, kMaxPrecision);
  const uint32_t format = flags & (float_format::exponential | float_format::fixed);
  const bool general = format != float_format::exponential && format != float_format::fixed;
  const auto form =
      general ? generalForm : (format == float_format::fixed ? fixedForm : exponentialForm);

  Decimal decimal = form(magnitude, converted);
  if (general && !(flags & float_format::alternate)) {
    decimal.fraction.resize(trimRight(decimal.fraction, "0").size());
  } else {
    decimal.fraction.append(static_cast<size_t>(precision - converted), '0');
  }
  return decimal;
}

bool isZero(const Decimal& decimal) {
  return trimLeft(decimal.integer, "0").empty() && trimLeft(decimal.fraction, "0").empty();
}

PlainString toText(const Decimal& decimal, uint32_t flags) {
  PlainString text = decimal.integer;
  if (!decimal.fraction.empty() || (flags & float_format::alternate)) text += '.';
  text += decimal.fraction;
  if (decimal.exponent) {
    text += formatText("%c%+03d", (flags & float_format::upperCase) ? 'E' : 'e', *decimal.exponent);
  }
  return text;
}

}  // namespace

double FileAndTextUtil::atof(std::string_view text, bool* success) {
  if (success) *success = false;
  text = trimLeft(text);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  // The conversion below would also take "inf", "nan" and a second sign.
  if (text.empty() || !(isDigit(text.front()) || text.front() == '.')) return 0;

  double magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error == std::errc::invalid_argument) return 0;
  if (error == std::errc::result_out_of_range) {
    magnitude = isTooLarge({text.data(), end}) ? std::numeric_limits<double>::infinity() : 0;
  }
  if (success) *success = true;
  return negative ? -magnitude : magnitude;
}

PlainString FileAndTextUtil::ftoa(double value, uint32_t flags, uint32_t width, int precision) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  const Decimal decimal = toDecimal(std::fabs(value), flags, precision);
  const PlainString sign = value < 0 && !isZero(decimal) ? "-" : "";
  const PlainString digits = toText(decimal, flags);
  const uint32_t padding = width - std::min(width, sign.length() + digits.length());
  if (flags & float_format::leftAdjust) return concat(sign, digits, PlainString(padding, ' '));
  if (flags & float_format::zeroPad) return concat(sign, PlainString(padding, '0'), digits);
  return concat(PlainString(padding, ' '), sign, digits);
}

void FileAndTextUtil::ftoa(char* destination, size_t size, double value, uint32_t flags,
                           uint32_t width, int precision) {
  if (destination) strlcpy(destination, ftoa(value, flags, width, precision), size);
}

}  // namespace zolpren
