// The provider's N-SET of a Basic Grayscale Image Box (PS3.4 H.4.3.1).

#include <algorithm>
#include <utility>

#include "data/tree/dataset.h"
#include "data/uid/uid_generator.h"
#include "data/values/pixel/pixel_data_element.h"
#include "net/dimse/message.h"
#include "print/job/image_box.h"
#include "print/job/job_identity.h"
#include "print/scp/printer_settings.h"
#include "pstate/common/presentation_helpers.h"

namespace zolpren {
namespace {

using enum PrintRefusal;

constexpr std::string_view kAction = "update Basic Grayscale Image Box";

constexpr DcmTagId kBoxAttributes[] = {
    tag::ImageBoxPosition,         tag::Polarity,
    tag::RequestedImageSize,       tag::RequestedDecimateCropBehavior,
    tag::MagnificationType,        tag::SmoothingType,
    tag::ConfigurationInformation, tag::BasicGrayscaleImageSequence,
};

// Of these, only PixelAspectRatio may be left out; an image that lacks one of the others is
// refused with missingAttribute.
constexpr DcmTagId kImageAttributes[] = {
    tag::SamplesPerPixel,
    tag::Rows,
    tag::Columns,
    tag::BitsStored,
    tag::BitsAllocated,
    tag::HighBit,
    tag::PixelRepresentation,
    tag::PhotometricInterpretation,
    tag::PixelAspectRatio,
    tag::PixelData,
};

/// What every hardcopy image that a client has sent says about itself.
constexpr std::pair<DcmTagId, std::string_view> kHardcopyAttributes[] = {
    {tag::PatientsName, kNoPatientName},
    {tag::PatientID, ""},
    {tag::PatientsBirthDate, ""},
    {tag::PatientsSex, ""},
    {tag::HardcopyDeviceManufacturer, "ZARVO"},
    {tag::HardcopyDeviceSoftwareVersion, kImplementationVersionName},
    {tag::InstanceNumber, ""},
    {tag::PatientOrientation, ""},
    {tag::ImageType, R"(DERIVED\SECONDARY)"},
    {tag::DerivationDescription, "Hardcopy"},
    {tag::SOPClassUID, uid::HardcopyGrayscaleImageStorage},
};

/// Checks the attributes of a received image and copies them into a hardcopy image.
class ImageIntake {
 public:
  // The check has to look at the item of the image sequence, not at the whole request.
  // takeSizeAndDepth must succeed before the other public functions are called, because they read
  // rows, columns and bits stored back from the image.
  ImageIntake(RequestCheck& check, DcmItem& image) : check_(check), image_(image) {}

  /// Up to the number of bits stored, which decides whether the printer can use the image at all.
  bool takeSizeAndDepth() {
    const auto isPositive = [](uint16_t value) { return value > 0; };
    const auto isDepth = [](uint16_t value) { return value == kByteBits || value == kDeepBits; };
    return takeExactly(tag::SamplesPerPixel, "samples per pixel", 1) &&
           takeNumber(tag::Rows, "rows", isPositive) &&
           takeNumber(tag::Columns, "columns", isPositive) &&
           takeNumber(tag::BitsStored, "bits stored", isDepth);
  }

  uint16_t bitsStored() const { return taken(tag::BitsStored); }
  bool isTwelveBit() const { return bitsStored() == kDeepBits; }

  // The layout of a pixel follows from the bits stored: 12 bits need 16 allocated and high bit 11,
  // while 8 bits need 8 allocated and high bit 7. The first refusal ends the chain.
  bool takeRest() {
    return takeExactly(tag::BitsAllocated, "bits allocated", bytesPerPixel() * kByteBits) &&
           takeExactly(tag::HighBit, "high bit", bitsStored() - 1) &&
           takeExactly(tag::PixelRepresentation, "pixel representation", 0) && takePhotometric() &&
           takeAspectRatio() && takePixels();
  }

 private:
  static constexpr int kByteBits = 8;
  static constexpr int kDeepBits = 12;

  uint8_t bytesPerPixel() const { return isTwelveBit() ? 2 : 1; }
  // Reads what has been copied already. The element is dereferenced without a test, so the step
  // that takes it must have succeeded.
  uint16_t taken(DcmTagId id) const { return u16OrZero(*image_.find(id)); }
  bool copy(const DcmElement& element) { return check_.succeeded(image_.insertCopy(element)); }

  // A null result means that the refusal is already set and logged, so callers only return false.
  const DcmElement* require(DcmTagId id, std::string_view name) {
    const DcmElement* element = check_.find(id);
    if (!element) {
      check_.refuse(missingAttribute, name, " missing in basic grayscale image sequence");
    }
    return element;
  }

  // Copies the element only after isAcceptable has approved its value. A count of 0 rows or
  // columns is refused this way, as are depths other than 8 and 12.
  bool takeNumber(DcmTagId id, std::string_view name, const auto& isAcceptable) {
    const DcmElement* element = require(id, name);
    if (!element) return false;
    const uint16_t value = u16OrZero(*element);
    if (isAcceptable(value)) return copy(*element);
    return check_.refuse(invalidValue, "illegal ", name, " value: ", value);
  }

  bool takeExactly(DcmTagId id, std::string_view name, int expected) {
    return takeNumber(id, name, [expected](uint16_t value) { return value == expected; });
  }

  bool takePhotometric() {
    const DcmElement* element =
        require(tag::PhotometricInterpretation, "photometric interpretation");
    if (!element) return false;
    const PlainString term = element->valueString();
    if (term == "MONOCHROME1" || term == "MONOCHROME2") return copy(*element);
    return check_.refuseValue("illegal photometric interpretation", *element);
  }

  bool takeAspectRatio() {
    const DcmElement* element = check_.find(tag::PixelAspectRatio);
    // An image without an aspect ratio is accepted, and nothing is put in its place.
    if (!element) return true;
    if (hasValues(*element, 2)) return copy(*element);
    return check_.refuse(invalidValue, "illegal pixel aspect ratio, VM=: '",
                         element->valueMultiplicity());
  }

  bool takePixels() {
    const DcmElement* element = require(tag::PixelData, "pixel data");
    if (!element) return false;
    // Widened before the multiplication, since 65535 rows by 65535 columns of 2 bytes make
    // 8589672450 bytes, more than 32 bits can hold. An image of 1024 rows and 1280 columns with 12
    // bits stored needs 2621440.
    const uint64_t needed = uint64_t{taken(tag::Rows)} * taken(tag::Columns) * bytesPerPixel();
    auto pixels = std::make_unique<DcmPixelDataElement>(tag::PixelData);
    // Longer data passes: 3 by 3 pixels of one byte need 9 bytes, but an element of even length
    // holds 10. Data that is shorter or cannot be copied is refused.
    if (copyPixels(*element, *pixels).bad() || pixels->length() < needed) {
      return check_.refuse(processingFailure, "cannot access pixel data");
    }
    return check_.succeeded(image_.insert(std::move(pixels), true));
  }

  // Tries the values as 16-bit words first and falls back to bytes. If neither can be read, the
  // error of the second attempt is returned.
  static StatusCondition copyPixels(const DcmElement& source, DcmElement& target) {
    std::span<const uint16_t> words;
    if (source.getArrayU16(words).good()) return target.setArrayU16(words);
    std::span<const uint8_t> bytes;
    RETURN_IF_BAD(source.getArrayU8(bytes));
    return target.setArrayU8(bytes);
  }

  RequestCheck& check_;
  DcmItem& image_;
};

}  // namespace

// Goes through the position, the settings and the image in turn and looks for unsupported
// attributes last, so that an earlier refusal decides the status. The reply repeats the position
// and the settings but not the pixels, which go into the image dataset.
bool StoredPrintImageBox::scpUpdateImageBox(const ViewerConfiguration& configuration,
                                            std::string_view printerId, const DcmDataset* request,
                                            DimseMessage& response,
                                            std::unique_ptr<DcmDataset>& responseData,
                                            DcmDataset& image, LutDepthKind lutKind,
                                            bool checkLut) {
  responseData.reset();
  auto* fields = response.as<NSetRSP>();
  if (!fields) return false;
  RequestCheck check(request, fields->Status, log(), kAction, printShortenValues);
  if (!request) return check.refuseSilently(processingFailure);

  auto reply = std::make_unique<DcmDataset>();
  if (!check.find(tag::ImageBoxPosition)) {
    return check.refuse(missingAttribute, "attribute (2020,0010) Image Position missing.");
  }
  if (!check.take(position_) || !check.succeeded(insertCopy(*reply, position_))) return false;
  const SettingList settings = {&magnification_, &smoothing_,     &configInfo_,
                                &polarity_,      &requestedSize_, &decimateCrop_};
  if (!updateSettings(check, {configuration, printerId}, settings, *reply)) return false;

  if (!check.find(tag::BasicGrayscaleImageSequence)) {
    return check.refuse(missingAttribute, "basic grayscale image sequence missing.");
  }
  const DcmItem* item = check.onlyItemOf(tag::BasicGrayscaleImageSequence);
  if (!item) {
    return check.refuse(invalidValue, "basic grayscale image sequence number of items != 1");
  }
  // No refusal is added here, because scpStoreHardcopyImage writes its own status into the same
  // response.
  if (!scpStoreHardcopyImage(configuration, printerId, item, response, image, lutKind, checkLut)) {
    return false;
  }
  if (!check.allowOnly(kBoxAttributes)) return false;

  fields->DataSetType = DataSetPresent;
  responseData = std::move(reply);
  return true;
}

// Works with a RequestCheck of its own on the sequence's item, so that lookups and the final
// attribute scan see the elements of the image. The image dataset is filled step by step and may
// be incomplete when the result is false.
bool StoredPrintImageBox::scpStoreHardcopyImage(const ViewerConfiguration& configuration,
                                                std::string_view printerId, const DcmItem* item,
                                                DimseMessage& response, DcmDataset& image,
                                                LutDepthKind lutKind, bool checkLut) {
  auto* fields = response.as<NSetRSP>();
  if (!fields) return false;
  RequestCheck check(item, fields->Status, log(), kAction, printShortenValues);
  if (!item) return check.refuseSilently(processingFailure);

  ImageIntake intake(check, image);
  if (!intake.takeSizeAndDepth()) return false;
  // The call of matchesLutDepth below passes only the kind of the LUT, so the box has to know the
  // depth of its image before that.
  imageDepth_ = intake.isTwelveBit() ? ImageDepth::twelveBit : ImageDepth::eightBit;
  // Both depth tests come before takeRest, so that an image the printer cannot use is refused
  // before its pixels are copied.
  if (intake.isTwelveBit() && !configuration.peerSupports12Bit(printerId)) {
    return check.refuse(invalidValue, "image transmission with 12 bits/pixel not supported.");
  }
  if (checkLut && configuration.peerPresentationLutMatchRequired(printerId) &&
      !matchesLutDepth(lutKind)) {
    return check.refuse(invalidValue, "image data with ", intake.bitsStored(),
                        " bits/pixel does not match characteristics of active Presentation LUT.");
  }
  // The chain stops at the first failure, and the image gets its UID only after everything
  // received has been accepted.
  return intake.takeRest() &&
         check.allowOnly(kImageAttributes, {},
                         "unsupported attribute in basic grayscale image sequence:") &&
         check.succeeded(identifyHardcopyImage(image));
}

// Gives the image the fixed attributes, a new instance UID and the current date and time. None of
// them can come from the client, as the attribute scan refuses them in the sequence item.
StatusCondition StoredPrintImageBox::identifyHardcopyImage(DcmDataset& image) {
  for (const auto& [id, text] : kHardcopyAttributes) {
    RETURN_IF_BAD(putStringElement(image, id, text));
  }
  // The same UID goes into the dataset and into imageUID_, so the box refers to exactly the image
  // that has just been filled.
  const PlainString imageUID = createUniqueUID();
  RETURN_IF_BAD(putStringElement(image, tag::SOPInstanceUID, imageUID));
  RETURN_IF_BAD(imageClassUID_.setValueText(uid::HardcopyGrayscaleImageStorage));
  RETURN_IF_BAD(imageUID_.setValueText(imageUID));

  PlainString text;
  putCurrentDate(text);
  RETURN_IF_BAD(putStringElement(image, tag::InstanceCreationDate, text));
  putCurrentTime(text);
  return putStringElement(image, tag::InstanceCreationTime, text);
}

}  // namespace zolpren
