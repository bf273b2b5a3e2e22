// The use of a presentation LUT on images.

#include "image/lut/data_table.h"
#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"
#include "pstate/lut/presentation_lut.h"

namespace zolpren {
namespace {

using enum PresentationLutType;

// The names follow the enumeration's values. Unlike the shape terms they include `table`, so an
// empty name means a type outside the enumeration.
constexpr std::string_view kWarningNames[] = {"identity presentation LUT shape",
                                              "inverse presentation LUT shape", "presentation LUT",
                                              "linear optical density presentation LUT shape"};
constexpr TermTable<PresentationLutType> kNamesInWarnings(kWarningNames);

// Hands the LUT to the image and tells whether the image took it. LIN OD is set as a presentation
// shape at either stage.
bool install(const PresentationLut& lut, DiMonoImage& image, bool asVoiStage) {
  const auto useShape = [&image](DiPresentationShape shape) {
    return image.usePresentationShape(shape) != kRefused;
  };
  const LutElements& elements = lut.table();
  switch (lut.type()) {
    case identity:
      return useShape(asVoiStage ? DiPresentationShape::None : DiPresentationShape::Identity);
    case inverse: return !asVoiStage && useShape(DiPresentationShape::Inverse);
    case linOD: return useShape(DiPresentationShape::LinOd);
    case table:
      if (asVoiStage) {
        return image.useVoiTable(elements.data, elements.descriptor, &elements.explanation);
      }
      return image.usePresentationTable(elements.data, elements.descriptor, &elements.explanation);
  }
  return false;
}

}  // namespace

std::unique_ptr<DiDataTable> PresentationLut::buildImageLut() const {
  if (lutType_ != PresentationLutType::table) return nullptr;
  return std::make_unique<DiDataTable>(table_.data, table_.descriptor);
}

bool PresentationLut::sameTableAs(const DiDataTable* other) const {
  return lutType_ == PresentationLutType::table && other &&
         other->compareWithElements(table_.data, table_.descriptor) == TableComparison::Equal;
}

// Compares only the two ends: 4095 down to 0 is inverting, equal ends are not, and what lies
// between is not looked at. Validity is tested before the entries are touched.
bool PresentationLut::isInverting() const {
  if (lutType_ != PresentationLutType::table) return lutType_ == inverse;
  if (!hasCompleteTable()) return false;
  const DiDataTable lut(table_.data, table_.descriptor);
  return lut.isValid() && lut.entries().front() > lut.entries().back();
}

// The switch between the two shapes cannot fail, as `assignType` refuses nothing but a table.
StatusCondition PresentationLut::toggleInversion() {
  switch (lutType_) {
    case identity: return assignType(inverse);
    case inverse: return assignType(identity);
    case linOD: return DcmCondIllegalCall;
    // The enumerator is qualified because within a member function plain `table` would find the
    // method of that name.
    case PresentationLutType::table:
      // The temporary object borrows the data of `table_`, so reversing the stored entries
      // outlasts it: 0, 100, 200 becomes 200, 100, 0. Only the answer `kStoredEntries` shows that
      // this happened.
      if (hasCompleteTable() && buildImageLut()->mirrorEntries(kStoredEntries) == kStoredEntries) {
        return StatusNormal;
      }
      return DcmCondIllegalCall;
  }
  return StatusNormal;
}

bool PresentationLut::applyToImage(DiPictureHandle* image, bool asVoiStage) const {
  const std::string_view name = kNamesInWarnings.termOf(lutType_);
  // A null image or a type without a name fails silently. An image that is not monochrome, or that
  // refuses the LUT, also gets a warning.
  if (!image || name.empty()) return false;
  DiMonoImage* mono = image->monoImage();
  if (mono && install(*this, *mono, asVoiStage)) return true;
  log().print("warning: unable to set ", name, ", ignoring.");
  return false;
}

// A shape is turned down without a warning, since only a table has an inverse to compute here.
bool PresentationLut::applyInverseForPrint(DiPictureHandle* image) const {
  if (!image || lutType_ != PresentationLutType::table) return false;
  DiMonoImage* mono = image->monoImage();
  if (mono && mono->useInversePresentationTable(table_.data, table_.descriptor)) return true;
  log().print("warning: unable to set inverse presentation LUT, ignoring.");
  return false;
}

}  // namespace zolpren
