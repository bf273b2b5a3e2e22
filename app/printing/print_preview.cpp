#include "app/printing/print_preview.h"

#include <utility>

#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"
#include "print/job/stored_print.h"

namespace zolpren {
namespace {

constexpr int kPreviewBits = 8;
constexpr std::string_view kFailed = "Load hardcopy grayscale image for print preview failed: ";

}  // namespace

PrintPreview::PrintPreview(const ViewerConfiguration& configuration, const ViewerLog& log,
                           IndexBrowser& browser, DocumentSession& session, const PrintJob& job)
    : configuration_(configuration), log_(log), browser_(browser), session_(session), job_(job) {}

PrintPreview::~PrintPreview() = default;

void PrintPreview::setPrintPreviewMaxSize(uint32_t width, uint32_t height) {
  const PreviewLimit limit{width, height};
  if (limit == session_.previewLimit()) return;
  discardPrintPreview();
  session_.setPreviewLimit(limit);
}

void PrintPreview::discardPrintPreview() {
  preview_.reset();
  lut_.reset();
}

StatusCondition PrintPreview::openHardcopyPreview(size_t imageBox, bool lutAsVoiStage,
                                                  bool markReviewed) {
  const PreviewLimit limit = session_.previewLimit();
  if (limit.width == 0 || limit.height == 0) return DcmCondIllegalCall;

  InstanceAddress image;
  RETURN_IF_BAD(
      job_.printHandler().imageBoxReference(imageBox, image.study, image.series, image.instance));
  const auto fileName = browser_.getFilename(image.study, image.series, image.instance);
  if (!fileName) return log_.logIfBad(DcmCondIllegalCall, kFailed, "UIDs not in index file.");

  DiPictureHandle picture(*fileName);
  if (picture.status() != DiStatus::Normal || !picture.image()) {
    return log_.logIfBad(DcmCondIllegalCall, kFailed, "could not read image.");
  }

  discardPrintPreview();
  auto scaled = scaleToFit(picture);
  if (!scaled) return log_.logIfBad(DcmCondIllegalCall, kFailed, "memory exhausted.");
  if (scaled->status() != DiStatus::Normal) return DcmCondIllegalCall;
  preview_ = std::move(scaled);
  applyFilmSettings(imageBox, lutAsVoiStage);

  if (markReviewed) browser_.instanceReviewed(image.study, image.series, image.instance).ignore();
  return StatusNormal;
}

std::unique_ptr<DiPictureHandle> PrintPreview::scaleToFit(DiPictureHandle& picture) const {
  // The wider the monitor's pixels are, the fewer of them make up the image's width.
  double ratio = picture.image()->pixelAspectRatio();
  const double monitorWidth = configuration_.monitorPixelWidth();
  const double monitorHeight = configuration_.monitorPixelHeight();
  if (monitorWidth > 0 && monitorHeight > 0) ratio /= monitorWidth / monitorHeight;
  if (ratio == 0) ratio = 1;
  picture.image()->forcePixelAspectRatio(ratio);

  const auto [maxWidth, maxHeight] = session_.previewLimit();
  const bool heightDecides = static_cast<double>(picture.height()) / maxHeight >
                             static_cast<double>(picture.width()) * ratio / maxWidth;
  return picture.makeScaledCopy(heightDecides ? 0 : maxWidth, heightDecides ? maxHeight : 0,
                                Interpolation::None, /*aspect=*/true);
}

void PrintPreview::applyFilmSettings(size_t imageBox, bool lutAsVoiStage) {
  const StoredPrintObject& film = job_.printHandler();
  DiMonoImage* mono = preview_->monoImage();
  if (mono) mono->attachDisplayCurve(session_.displayFunction(DisplayFunctionKind::gsdf));
  if (film.imageBoxes().polarityAt(imageBox) == "REVERSE") {
    preview_->image()->useOutputPolarity(DiPolarity::Reverse);
  }

  const PresentationLut* lut = film.filmBoxLut();
  if (!lut) lut = film.lutForImageBox(imageBox);
  if (!lut) return;
  if (mono) {
    mono->useHardcopyConditions(film.minDensityNumber(), film.maxDensityNumber(),
                                film.reflectedLightValue(), film.illuminationValue());
  }
  lut_ = std::make_unique<PresentationLut>(*lut);
  lut_->applyToImage(preview_.get(), lutAsVoiStage);
}

StatusCondition PrintPreview::printPreviewWidthHeight(uint32_t& width, uint32_t& height) const {
  width = preview_ ? preview_->width() : 0;
  height = preview_ ? preview_->height() : 0;
  return width > 0 && height > 0 ? StatusNormal : DcmCondIllegalCall;
}

size_t PrintPreview::printPreviewSize() const {
  return preview_ ? size_t{preview_->width()} * preview_->height() : 0;
}

StatusCondition PrintPreview::renderPrintPreview(std::span<std::byte> buffer) {
  if (!preview_ || buffer.empty()) return DcmCondIllegalCall;
  DiPictureBase& image = *preview_->image();
  const int bits = image.normalizeBitDepth(kPreviewBits);
  return image.renderIntoBuffer(buffer, /*frame=*/0, bits) ? StatusNormal : DcmCondIllegalCall;
}

}  // namespace zolpren
