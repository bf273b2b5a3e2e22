#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "app/printing/print_job.h"

namespace zolpren {

class DiPictureHandle;
class PresentationLut;

/// A small picture of one image box of the print job, as it will look on film: with its polarity,
/// its presentation LUT and the film's densities and light. There is at most one at a time, and
/// later changes to the job do not reach it.
class PrintPreview {
 public:
  PrintPreview(const ViewerConfiguration& configuration, const ViewerLog& log,
               IndexBrowser& browser, DocumentSession& session, const PrintJob& job);
  PrintPreview(const PrintPreview&) = delete;
  PrintPreview& operator=(const PrintPreview&) = delete;
  ~PrintPreview();

  /// The box that a preview is fitted into. A change discards the preview, and also holds for the
  /// presentation states that are loaded afterwards.
  void setPrintPreviewMaxSize(uint32_t width, uint32_t height);

  /// Takes the box's image from the database. For `lutAsVoiStage` see
  /// `PresentationLut::applyToImage`. An image that cannot be loaded leaves the previous preview.
  StatusCondition openHardcopyPreview(size_t imageBox, bool lutAsVoiStage, bool markReviewed);
  void discardPrintPreview();

  /// Without a preview both are 0, and the result is `DcmCondIllegalCall`.
  StatusCondition printPreviewWidthHeight(uint32_t& width, uint32_t& height) const;
  /// In bytes, one for each pixel; 0 without a preview.
  size_t printPreviewSize() const;
  StatusCondition renderPrintPreview(std::span<std::byte> buffer);

 private:
  std::unique_ptr<DiPictureHandle> scaleToFit(DiPictureHandle& picture) const;
  void applyFilmSettings(size_t imageBox, bool lutAsVoiStage);

  const ViewerConfiguration& configuration_;
  const ViewerLog& log_;
  IndexBrowser& browser_;
  DocumentSession& session_;
  const PrintJob& job_;

  /// The preview borrows its table, and the job may drop the original at any time.
  std::unique_ptr<PresentationLut> lut_;
  std::unique_ptr<DiPictureHandle> preview_;
};

}  // namespace zolpren
