/*
 * Holds what pictures share apart from their samples: status, frame range, size, pixel shape and a
 * pointer to the source document. The copying constructors start from the traits of the source and
 * then adjust only what the copy changes. Errors are kept in the status, which derived classes
 * check before they render. Some methods give only a neutral answer here, such as null for an
 * overlay set.
 */
#include "image/picture/picture_base.h"

#include <utility>

#include "data/dict/tags.h"
#include "data/tree/item.h"
#include "image/base/messages.h"
#include "image/base/source_document.h"

namespace zolpren {
namespace {

double sideOrOne(double side) { return side > 0 ? side : 1.0; }

}  // namespace

DiPictureBase::DiPictureBase(DiSourceDocument* document, DiStatus status)
    : status_(status), document_(document) {}

DiPictureBase::DiPictureBase(const DiPictureBase& source, int degree)
    : status_(source.status_), traits_(source.traits_), document_(source.document_) {
  // The other copying constructors pass 0, which is no quarter turn, and so get an unchanged copy.
  // The class is named in the call because overrides do not apply during construction.
  DiPictureBase::rotateInPlace(degree);
}

DiPictureBase::DiPictureBase(const DiPictureBase& source, DiFrameRange frames)
    : DiPictureBase(source, 0) {
  // Frame numbers stay relative to the document: the copy from frame 2 of a picture that starts at
  // 3 starts at 5.
  traits_.frames = {source.firstFrame() + frames.first, frames.count};
}

DiPictureBase::DiPictureBase(const DiPictureBase& source, const DiScaling& scaling)
    : DiPictureBase(source, 0) {
  traits_.size = scaling.size;
  const bool isRatio = traits_.sizeSource == SizeSource::pixelAspectRatio;
  // Without a known pixel shape, or when the scaling has evened out the ratio, the pixels of the
  // copy are square.
  if (traits_.sizeSource == SizeSource::none || (isRatio && scaling.aspect)) {
    traits_.sizeSource = SizeSource::none;
    traits_.pixelWidth = traits_.pixelHeight = 1.0;
    return;
  }
  // Twice the columns for the same region make each pixel half as wide.
  traits_.pixelWidth /= static_cast<double>(columns()) / scaling.region.columns;
  traits_.pixelHeight /= static_cast<double>(rows()) / scaling.region.rows;
  // A ratio of 1 says nothing and is dropped, whereas real sizes still matter when they are equal.
  if (isRatio && traits_.pixelWidth == traits_.pixelHeight) {
    traits_.sizeSource = SizeSource::none;
  }
}

DiPictureBase::DiPictureBase(const DiPictureBase& source, uint32_t frame, BitLayout layout)
    : DiPictureBase(source, 0) {
  traits_.frames = {frame, 1};
  traits_.representativeFrame = 0;
  traits_.layout = layout;
  // The polarity was applied when the samples were rendered; keeping it would reverse them again.
  traits_.polarity = DiPolarity::Normal;
}

DiPictureBase::~DiPictureBase() = default;

double DiPictureBase::pixelAspectRatio() const {
  return sideOrOne(pixelWidth()) / sideOrOne(pixelHeight());
}

double DiPictureBase::rowColumnRatio() const {
  return sideOrOne(pixelHeight()) / sideOrOne(pixelWidth());
}

int DiPictureBase::forcePixelAspectRatio(double ratio) { return forcePixelSizes(ratio, 1.0); }

int DiPictureBase::forceRowColumnRatio(double ratio) { return forcePixelSizes(1.0, ratio); }

// Only the ratio of the two numbers counts from here on. Zero and negative values are replaced
// rather than refused, so the result is kDone in every case.
int DiPictureBase::forcePixelSizes(double width, double height) {
  traits_.pixelWidth = width;
  traits_.pixelHeight = height;
  traits_.sizeSource = SizeSource::pixelAspectRatio;
  checkPixelAspect();
  return kDone;
}

void DiPictureBase::checkPixelAspect() {
  const auto check = [](const char* name, double& side) {
    if (side == 0) {
      imageWarning("invalid value for '", name, "' (", side, ") ... assuming 1 !");
      side = 1.0;
    } else if (side < 0) {
      imageWarning("negative value for '", name, "' (", side, ") ... assuming ", -side, " !");
      side = -side;
    }
  };
  check("PixelHeight", traits_.pixelHeight);
  check("PixelWidth", traits_.pixelWidth);
}

int DiPictureBase::useOutputPolarity(DiPolarity polarity) {
  return std::exchange(traits_.polarity, polarity) == polarity ? kNothingToDo : kDone;
}

int DiPictureBase::normalizeBitDepth(int bits) const {
  return bits >= 1 && bits <= kMaxOutputBits ? bits : bitDepth();
}

DiOverlaySet* DiPictureBase::overlaySet(uint32_t /*index*/) const { return nullptr; }

DiMonoImage* DiPictureBase::asMonoImage() { return nullptr; }

int DiPictureBase::rotateInPlace(int degree) {
  // Other angles leave the sides as they are, so nothing is changed for them.
  if (!isQuarterTurn(degree)) return kRefused;
  traits_.size = traits_.size.transposed();
  std::swap(traits_.pixelWidth, traits_.pixelHeight);
  return kDone;
}

bool DiPictureBase::releasePixelData() {
  // The flag test also fails without a document, which protects the dereferences after it. An
  // empty array then replaces the pixel data in the dataset.
  return hasDocumentFlag(DiDocumentFlag::ReleasePixelData) && document_->dataset() != nullptr &&
         document_->dataset()->setElementArrayU16(tag::PixelData, {}).good();
}

bool DiPictureBase::hasDocumentFlag(DiDocumentFlag flag) const {
  return document_ != nullptr && hasFlag(document_->flags(), flag);
}

void DiPictureBase::refuseDocument() {
  status_ = DiStatus::InvalidDocument;
  imageError("this DICOM document is invalid !");
}

void DiPictureBase::refuseSize(int64_t rows, int64_t columns) {
  status_ = DiStatus::InvalidValue;
  imageError("invalid value for 'Rows' (", rows, ") and/or 'Columns' (", columns, ") !");
}

}  // namespace zolpren
