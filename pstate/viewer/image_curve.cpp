/*
 * Reads the two-dimensional curves of an image and keeps their points as doubles. The list tries
 * each curve group in turn and keeps the curves that can be read. A curve first stores its group
 * offset, from which its group number follows, then checks the attributes that describe it, and
 * last decodes its data by a table of number formats. The points lie in one flat list, x before y,
 * which getPoint() relies on.
 */
#include "pstate/viewer/image_curve.h"

#include <cstring>
#include <span>
#include <utility>

#include "pstate/common/attribute_table.h"
#include "pstate/common/repeating_groups.h"

namespace zolpren {
namespace {

constexpr uint16_t kDimensions = 2;

constexpr std::string_view kTypeTerms[] = {"ROI", "POLY"};
constexpr TermTable<CurveType> kTypes(kTypeTerms);

/// `bytes` are little-endian, and need not be aligned.
template <typename Number>
double decodeAs(const uint8_t* bytes) {
  Number number{};
  std::memcpy(&number, bytes, sizeof number);
  // Does nothing on a little-endian machine. Exactly one number of its own width is swapped, so
  // there is no odd length to report.
  swapIfOrderDiffers(localByteOrder, BO_littleEndian, std::as_writable_bytes(std::span(&number, 1)),
                     sizeof number)
      .ignore();
  return static_cast<double>(number);
}

// Width and decoder must belong to the same number type, or the steps through the data would not
// match what is read; kStoredAs takes both from one type.
struct Representation {
  size_t width;
  double (*decode)(const uint8_t* bytes);
};

template <typename Number>
constexpr Representation kStoredAs{sizeof(Number), &decodeAs<Number>};

/// By DataValueRepresentation.
constexpr Representation kRepresentations[] = {kStoredAs<uint16_t>, kStoredAs<int16_t>,
                                               kStoredAs<float>, kStoredAs<double>,
                                               kStoredAs<int32_t>};

/// Bytes and words can hold any numbers; the wider VRs only those of their own width.
bool canHold(DcmVRKind vr, const Representation& representation) {
  switch (vr) {
    case EVR_OB:
    case EVR_OW:
    case EVR_ox:
    case EVR_US:
    case EVR_SS: return true;
    // Only the width is compared, not the kind of number. FL data with code 4, int32_t, is
    // accepted with 4 bytes, while code 0, uint16_t, is refused with 2.
    case EVR_FL:
    case EVR_SL: return representation.width == sizeof(float);
    case EVR_FD: return representation.width == sizeof(double);
    default: return false;
  }
}

StatusCondition decodeValues(const DcmElement& data, uint16_t representationCode, size_t count,
                             std::vector<double>& values) {
  // The code comes from the dataset and serves as an index, so 5 and above must be refused before
  // the lookup.
  if (representationCode >= std::size(kRepresentations)) return DcmCondIllegalCall;
  const Representation& representation = kRepresentations[representationCode];
  if (!canHold(data.tag().evr(), representation)) return DcmCondIllegalCall;

  const uint8_t* bytes = data.valueInByteOrder(BO_littleEndian);
  // Ten points of int16_t need 20 numbers of 2 bytes, so 39 bytes are refused; bytes beyond the 40
  // are ignored.
  if (!bytes || data.length() < count * representation.width) return DcmCondIllegalCall;
  values.resize(count);
  for (size_t i = 0; i < count; ++i) {
    values[i] = representation.decode(bytes + i * representation.width);
  }
  return StatusNormal;
}

/// One attribute of a group; empty when it is absent or cannot be read.
template <typename Element>
Element attributeOf(const DcmItem& image, DcmTagId id, uint16_t group) {
  Element element(id);
  if (readAttribute(image, element, group).bad()) makeAllEmpty(element);
  return element;
}

}  // namespace

StatusCondition ImageCurve::readFromImage(const DcmItem& image, uint8_t groupOffset) {
  curveGroupOffset_ = groupOffset;
  const uint16_t group = groupNumber();
  const DcmElement* data = image.find(tag::CurveData.inGroup(group));
  // With a data descriptor, coordinates can be given by start and step instead of being stored in
  // full, which decodeValues() does not work out.
  if (!data || image.containsTag(tag::CurveDataDescriptor.inGroup(group))) {
    return DcmCondIllegalCall;
  }

  const auto number = [&](DcmTagId id) { return attributeOf<DcmUShortElement>(image, id, group); };
  const auto text = [&](DcmTagId id) {
    return attributeOf<DcmLongStringElement>(image, id, group);
  };
  const size_t points = u16OrZero(number(tag::NumberOfPoints));
  const auto typeOfData = kTypes.valueOf(text(tag::TypeOfData));
  uint16_t representation = 0;
  // 0 is a valid representation, uint16_t, so a missing one shows only in the status. For
  // dimensions and points 0 is no usable value, and u16OrZero() is enough.
  if (u16OrZero(number(tag::CurveDimensions)) != kDimensions || points == 0 || !typeOfData ||
      number(tag::DataValueRepresentation).getValueU16(representation).bad()) {
    return DcmCondIllegalCall;
  }

  curveType_ = *typeOfData;
  curveDescription_ = text(tag::CurveDescription).valueString();
  curveLabel_ = text(tag::CurveLabel).valueString();
  const DcmLongStringElement units = text(tag::AxisUnits);
  axisUnitsX_ = units.valueString(0);
  axisUnitsY_ = units.valueString(1);
  // Three points give six numbers, stored as x0, y0, x1, y1, x2, y2.
  return decodeValues(*data, representation, points * kDimensions, curvePoints_);
}

uint16_t ImageCurve::groupNumber() const {
  // The offset is a distance between group numbers, not a count of curves.
  return static_cast<uint16_t>(kCurveGroups.front() + curveGroupOffset_);
}

StatusCondition ImageCurve::getPoint(size_t index, double& x, double& y) const {
  // Set first, so a caller that ignores the status gets 0,0 and not stale values.
  x = 0;
  y = 0;
  if (index >= numberOfPoints()) return DcmCondIllegalCall;
  // Point 2 is found at positions 4 and 5.
  x = curvePoints_[index * kDimensions];
  y = curvePoints_[index * kDimensions + 1];
  return StatusNormal;
}

StatusCondition ImageCurveList::readFromImage(const DcmItem& image) {
  for (const uint16_t group : kCurveGroups) {
    std::unique_ptr<ImageCurve> curve = makeItem();
    const auto offset = static_cast<uint8_t>(group - kCurveGroups.front());
    // A group without a readable curve is no error: its item is dropped, and an image without
    // curves gives an empty list and success.
    if (curve->readFromImage(image, offset).good()) append(std::move(curve));
  }
  return StatusNormal;
}

// Skipped groups make positions in the list differ from those of the groups, so a curve is found
// by its group number.
const ImageCurve* ImageCurveList::findCurveGroup(uint16_t group) const {
  return findIf([group](const ImageCurve& curve) { return curve.groupNumber() == group; });
}

}  // namespace zolpren
