// The life cycle of a print job and the settings of its film.

#include "print/job/stored_print.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/uid/uid_generator.h"
#include "image/display/gsdf_curve.h"

namespace zolpren {
namespace {

constexpr uint16_t kUsualMaxDensity = 300;
constexpr uint16_t kUsualMinDensity = 20;
constexpr int32_t kNoPValue = -1;

uint16_t valueOr(const DcmElement& element, uint16_t fallback) {
  uint16_t value = 0;
  return !element.isEmpty() && element.getValueU16(value).good() ? value : fallback;
}

}  // namespace

StoredPrintObject::StoredPrintObject(uint16_t illumination, uint16_t reflectedLight,
                                     std::string_view originator) {
  assignIllumination(illumination).ignore();
  assignReflectedLight(reflectedLight).ignore();
  assignOriginator(originator).ignore();
}

void StoredPrintObject::resetAll() {
  const LogSettings settings = log();
  *this = StoredPrintObject(0, 0);
  makeAllEmpty(film_.illumination, film_.reflectedLight);
  attachLog(settings);
}

void StoredPrintObject::passLogOn() {
  imageBoxes_.attachLog(log());
  luts_.attachLog(log());
}

StatusCondition StoredPrintObject::fillDefaults() {
  RETURN_IF_BAD(identity_.fillDefaults());
  return film_.displayFormat.isEmpty() ? assignDisplayFormat(1, 1) : StatusNormal;
}

StatusCondition StoredPrintObject::assignInstanceUID(std::string_view instanceUID) {
  if (instanceUID.empty()) return DcmCondIllegalCall;
  return identity_.instanceUID.setValueText(instanceUID);
}

StatusCondition StoredPrintObject::switchPrinter(std::optional<std::string_view> printerName,
                                                 std::optional<std::string_view> destinationAE) {
  film_.clearPrinterSettings();
  if (printerName) assignPrinterName(*printerName).ignore();
  if (destinationAE) assignDestinationAE(*destinationAE).ignore();
  decimateCrop_ = DecimateCropCode::unspecified;
  return imageBoxes_.clearPrintSettingsAll();
}

StatusCondition StoredPrintObject::assignOrientation(FilmOrientationCode code) {
  return assignCode(film_.orientation, code, kOrientationTerms);
}

StatusCondition StoredPrintObject::assignTrim(TrimCode code) {
  return assignCode(film_.trim, code, kTrimTerms);
}

StatusCondition StoredPrintObject::assignDecimateCrop(DecimateCropCode code) {
  decimateCrop_ = code;
  return StatusNormal;
}

StatusCondition StoredPrintObject::assignIllumination(uint16_t value) {
  return assignOnlyValue(film_.illumination, value);
}

StatusCondition StoredPrintObject::assignReflectedLight(uint16_t value) {
  return assignOnlyValue(film_.reflectedLight, value);
}

uint16_t StoredPrintObject::maxDensityNumber() const {
  return valueOr(film_.maxDensity, kUsualMaxDensity);
}

uint16_t StoredPrintObject::minDensityNumber() const {
  return valueOr(film_.minDensity, kUsualMinDensity);
}

FilmOrientationCode StoredPrintObject::orientationCode() const {
  return codeOf<FilmOrientationCode>(film_.orientation, kOrientationTerms);
}

TrimCode StoredPrintObject::trimCode() const { return codeOf<TrimCode>(film_.trim, kTrimTerms); }

int32_t StoredPrintObject::densityToPValue(uint16_t density, int bits) const {
  const uint16_t clearest = minDensityNumber();
  const uint16_t darkest = maxDensityNumber();
  if (clearest >= darkest || (bits != 8 && bits != 12 && bits != 16)) return kNoPValue;

  const int32_t white = (1 << bits) - 1;
  if (density >= darkest) return 0;
  if (density <= clearest) return white;

  const auto jndIndexOf = [this](uint16_t hundredths) {
    const double transmitted = illuminationValue() * std::pow(10.0, -hundredths / 100.0);
    return DiGsdfCurve::luminanceToJndIndex(reflectedLightValue() + transmitted);
  };
  const double lowest = jndIndexOf(darkest);
  const double range = jndIndexOf(clearest) - lowest;
  if (range <= 0) return kNoPValue;
  // Far below the luminances that it was made for, the display function is not monotonic.
  return static_cast<int32_t>(
      std::clamp<double>((jndIndexOf(density) - lowest) * white / range, 0, white));
}

StatusCondition StoredPrintObject::assignFilmBoxLutShape(PresentationLutType type) {
  if (type != PresentationLutType::identity && type != PresentationLutType::linOD) {
    return DcmCondIllegalCall;
  }
  return filmBoxLut_.emplace().assignType(type);
}

StatusCondition StoredPrintObject::loadFilmBoxLut(const DcmItem& dataset) {
  StatusCondition result = filmBoxLut_.emplace().readFromItem(dataset, /*withSOPInstance=*/false);
  if (result.bad()) filmBoxLut_.reset();
  return result;
}

StatusCondition StoredPrintObject::clearFilmBoxLut() {
  filmBoxLut_.reset();
  return StatusNormal;
}

StatusCondition StoredPrintObject::replaceAnnotation(std::optional<std::string_view> formatID,
                                                     std::optional<std::string_view> text,
                                                     uint16_t position) {
  if (!formatID || !text) return DcmCondIllegalCall;
  dropAnnotations();
  RETURN_IF_BAD(annotations_.addAnnotation(createUniqueUID(), text, position));
  return film_.annotationFormat.setValueText(*formatID);
}

void StoredPrintObject::dropAnnotations() {
  annotations_.clear();
  makeAllEmpty(film_.annotationFormat);
}

}  // namespace zolpren
