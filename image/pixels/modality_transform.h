#pragma once

#include <cstdint>
#include <memory>

#include "image/base/ref_counted.h"
#include "image/base/representation.h"
#include "image/lut/data_table.h"

namespace zolpren {

class DiRawPixelBase;

/// How stored values become modality values (PS3.3 C.11.1): through a LUT, a linear rescale or
/// not at all, and which values can come out. It never changes once built.
///
/// The constructors have the reader determine its value range; they keep neither it nor the
/// document. A LUT borrows its data element, which must outlive the transform.
class DiModalityTransform : public DiRefCountedObject {
 public:
  /// What the dataset asks for. A LUT wins over a rescale; XA and XRF images get neither.
  DiModalityTransform(const DiSourceDocument& document, DiRawPixelBase& reader);

  /// The caller's rescale, whatever the dataset says.
  DiModalityTransform(const DiSourceDocument& document, DiRawPixelBase& reader, double slope,
                      double intercept);

  /// The caller's LUT, whatever the dataset says.
  DiModalityTransform(const DiSourceDocument& document, DiRawPixelBase& reader,
                      const DcmElement& data, const DcmElement& descriptor,
                      const DcmElement* explanation);

  /// The identity over 0 .. 2^bits - 1, for an image made of rendered output.
  explicit DiModalityTransform(uint32_t bits);

  /// The narrowest type that holds the used range.
  DiRepresentation representation() const { return representation_; }

  /// The range that the selected frames use; with a LUT, the range of its entries.
  double minValue() const { return minValue_; }
  double maxValue() const { return maxValue_; }

  /// The range that the stored bits could produce, and its bits.
  double absMinimum() const { return absMinimum_; }
  double absMaximum() const { return absMaximum_; }
  uint32_t bitCount() const { return bitCount_; }

  /// At most one of the two is in force.
  bool hasRescaling() const { return hasRescaling_; }
  bool hasLookupTable() const { return lookupTable_ != nullptr && lookupTable_->isValid(); }

  double rescaleSlope() const { return rescaleSlope_; }
  double rescaleIntercept() const { return rescaleIntercept_; }

  /// Null or invalid unless `hasLookupTable()`.
  const DiDataTable* lookupTable() const { return lookupTable_.get(); }

 private:
  void adoptInputRange(const DiSourceDocument& document, DiRawPixelBase& reader);
  void readFromDataset(const DiSourceDocument& document);
  void adoptTableRange();
  void validateRescale();
  void chooseRepresentation();

  DiRepresentation representation_ = DiRepresentation::Signed32;
  double minValue_ = 0;
  double maxValue_ = 0;
  uint32_t bitCount_ = 0;
  double absMinimum_ = 0;
  double absMaximum_ = 0;
  double rescaleIntercept_ = 0;
  double rescaleSlope_ = 0;
  bool hasRescaling_ = false;
  std::unique_ptr<DiDataTable> lookupTable_;
};

}  // namespace zolpren
