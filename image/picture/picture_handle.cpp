// Opening an image.

#include "image/picture/picture_handle.h"

#include <string>
#include <utility>

#include "data/dict/global_dictionary.h"
#include "data/dict/tags.h"
#include "data/tree/element.h"
#include "data/uid/uids.h"
#include "image/base/color_module.h"
#include "image/base/messages.h"
#include "image/picture/photometric_images.h"
#include "support/text/characters.h"

namespace zolpren {
namespace {

/// Only the letters, as capitals, and the digits.
std::string normalise(std::string_view photometric) {
  // Makes spellings comparable: "Monochrome 2" becomes "MONOCHROME2" and "YBR_FULL" becomes
  // "YBRFULL".
  std::string name;
  for (const char c : photometric) {
    if (isLetter(c) || isDigit(c)) {
      name += toUpper(c);
    }
  }
  return name;
}

}  // namespace

/// Answers whether there is a dataset to make an image of.
template <typename... Arguments>
bool DiPictureHandle::openDocument(Arguments... arguments) {
  // Tested before the document is created, so `document_` is still null after this failure. After
  // the one below it exists, but has no dataset.
  if (!globalDataDictionary().isLoaded()) {
    status_ = DiStatus::NoDataDictionary;
    imageError("can't load data dictionary !");
    return false;
  }
  document_ = makeRef<DiSourceDocument>(arguments...);
  if (document_->dataset() == nullptr) {
    status_ = DiStatus::InvalidDocument;
  }
  return status_ == DiStatus::Normal;
}

template <typename Image, typename... Arguments>
void DiPictureHandle::createMonoImage(const Arguments&... arguments) {
  image_ = std::make_unique<Image>(document_.get(), status_, arguments...);
  // The code comes from the image, because some callers get here without a photometric
  // interpretation in the dataset.
  photometricCode_ = image_->photometricCode();
}

DiPictureHandle::DiPictureHandle(std::string_view fileName, DiDocumentFlag flags,
                                 uint32_t firstFrame, uint32_t frameCount) {
  // Only this constructor adds the flag that lets the pixel data be emptied. Those that take an
  // object leave that to the caller's flags.
  if (openDocument(fileName, flags | DiDocumentFlag::ReleasePixelData, firstFrame, frameCount)) {
    createImage();
  }
}

DiPictureHandle::DiPictureHandle(DcmNode* object, DcmXferSyntax xfer, DiDocumentFlag flags,
                                 uint32_t firstFrame, uint32_t frameCount) {
  if (openDocument(object, xfer, flags, firstFrame, frameCount)) {
    createImage();
  }
}

DiPictureHandle::DiPictureHandle(DcmNode* object, DcmXferSyntax xfer, double slope,
                                 double intercept, DiDocumentFlag flags, uint32_t firstFrame,
                                 uint32_t frameCount) {
  if (openDocument(object, xfer, flags, firstFrame, frameCount)) {
    // An explicit slope and intercept bypass createImage(): the image is monochrome whatever the
    // dataset's photometric interpretation says.
    createMonoImage<DiMonoPlainImage>(slope, intercept);
  }
}

DiPictureHandle::DiPictureHandle(DcmNode* object, DcmXferSyntax xfer, const DcmElement& data,
                                 const DcmElement& descriptor, const DcmElement* explanation,
                                 DiDocumentFlag flags, uint32_t firstFrame, uint32_t frameCount) {
  if (openDocument(object, xfer, flags, firstFrame, frameCount)) {
    // The modality table also bypasses createImage(). `explanation` is passed on as a pointer and
    // may be null, unlike the two references before it.
    createMonoImage<DiMonoPlainImage>(data, descriptor, explanation);
  }
}

// Wraps an image derived from that of `source`. Sharing the document keeps it alive for the new
// image, which only borrows it, even after `source` is gone. A code of `Unknown` means that the
// photometric interpretation has not changed.
DiPictureHandle::DiPictureHandle(const DiPictureHandle& source,
                                 std::unique_ptr<DiPictureBase> image, DiPhotometricCode code)
    : status_(source.status_),
      photometricCode_(code != DiPhotometricCode::Unknown ? code : source.photometricCode_),
      document_(source.document_),
      image_(std::move(image)) {}

DiPictureHandle::~DiPictureHandle() = default;

// The order of the tests matters: a standalone overlay and the presentation state mode are settled
// before the photometric interpretation is read, so neither fails when it is missing.
void DiPictureHandle::createImage() {
  const DiDocumentFlag flags = document_->flags();
  std::string_view photometric;
  if (isSopClass(uid::StandaloneOverlayStorage)) {
    createMonoImage<DiMonoBufferImage>();
  } else if (hasFlag(flags, DiDocumentFlag::PresentationStateMode)) {
    createMonoImage<DiMonoPlainImage>();
  } else if (document_->getText(tag::PhotometricInterpretation, photometric) > 0) {
    createImageFor(photometric);
  } else if (hasFlag(flags, DiDocumentFlag::AcceptMissingPhotometric)) {
    // An accepted missing value is treated like MONOCHROME2, which uses the same image class.
    createMonoImage<DiMonoPlainImage>();
  } else {
    status_ = DiStatus::MissingAttribute;
    imageError("mandatory attribute 'PhotometricInterpretation' is missing !");
  }
}

void DiPictureHandle::createImageFor(std::string_view photometric) {
  // The code is stored before an image exists because the colour module needs it and the error
  // branches below depend on it.
  photometricCode_ = photometricCodeOfName(normalise(photometric));
  if (photometricCode_ == DiPhotometricCode::Monochrome1) {
    createMonoImage<DiMonoInvertedImage>();
  } else if (photometricCode_ == DiPhotometricCode::Monochrome2) {
    createMonoImage<DiMonoPlainImage>();
  } else if (DiColorModule* module = DiColorModule::installed()) {
    // Any code that is not monochrome gets here, `Unknown` included. Without an installed module,
    // `image_` stays null.
    image_ = module->createImage(*document_, status_, photometricCode_);
  }
  // An image that exists ends the work even if its own status reports a failure. Below, a name
  // that was not recognised is told apart from a known one for which no image could be made.
  if (image_) return;
  if (photometricCode_ == DiPhotometricCode::Unknown) {
    status_ = DiStatus::InvalidValue;
    imageError("invalid value for 'PhotometricInterpretation' (", photometric, ") !");
  } else {
    status_ = DiStatus::UnsupportedValue;
    imageError("unsupported value for 'PhotometricInterpretation' (", photometric,
               ") !\n       library 'chromix' required to handle color images !");
  }
}

const char* DiPictureHandle::sopClassUid() const {
  // The document is null when opening stopped at the data dictionary, so this can be asked of a
  // handle that failed.
  const DcmElement* element = document_ ? document_->search(tag::SOPClassUID) : nullptr;
  const char* text = nullptr;
  return element != nullptr && element->getRawText(text).good() ? text : nullptr;
}

bool DiPictureHandle::isSopClass(std::string_view uid) const {
  const char* own = sopClassUid();
  // The null test must come first, since a string view cannot be made from a null pointer. The
  // comparison is by content, not by address.
  return own != nullptr && own == uid;
}

}  // namespace zolpren
