/*
 * Writes print bitmaps as Hardcopy Grayscale images and gives each written or reopened image a box
 * in the Stored Print object. For a new image, the dataset is described from the session's current
 * state, the pixels are added, the file is saved, and only then is the box appended. Storing in
 * the database wraps the same steps in a callback. An image that is already in the database gets
 * its box from the requested address and what its file holds.
 */
#include <algorithm>
#include <utility>

#include "app/database/bitmap_image.h"
#include "app/printing/print_job.h"
#include "data/uid/uid_generator.h"
#include "print/job/stored_print.h"
#include "pstate/common/presentation_helpers.h"
#include "pstate/viewer/viewer_presentation_state.h"

namespace zolpren {
namespace {

// An escape byte counts as well as bytes above 0x7F, because ISO 2022 text can switch character
// sets while using 7-bit codes only. The lambda takes `unsigned char` since a signed `char` would
// make 0xE4 negative, and the comparison would miss it. An absent element is treated as empty text
// and needs no character set.
bool needsCharacterSet(const DcmItem& dataset, DcmTagId id) {
  constexpr unsigned char kEscape = 0x1B;
  constexpr unsigned char kLastAscii = 0x7F;
  const DcmElement* element = dataset.find(id);
  const std::string_view text = element ? element->text() : "";
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == kEscape || c > kLastAscii; });
}

/// The patient came from the state, and reads rightly only in the state's character set.
StatusCondition putPatientCharacterSet(DcmItem& dataset, std::string_view characterSet) {
  const bool needed =
      needsCharacterSet(dataset, tag::PatientsName) || needsCharacterSet(dataset, tag::PatientID);
  if (!needed || characterSet.empty()) return StatusNormal;
  return putStringElement(dataset, tag::SpecificCharacterSet, characterSet);
}

}  // namespace

// The order matters: the character set step inspects the patient's name and ID in the dataset, so
// these must have been put there first.
StatusCondition PrintJob::describeHardcopy(DcmItem& dataset, std::string_view instanceUID) {
  ViewerPresentationState& state = session_.currentState();
  RETURN_IF_BAD(state.putHardcopySourceReferences(dataset));
  RETURN_IF_BAD(putPatientCharacterSet(dataset, state.charsetText()));
  RETURN_IF_BAD(storedPrint_->putHardcopySeriesAttributes(dataset));

  PlainString date;
  PlainString time;
  putCurrentDate(date);
  putCurrentTime(time);
  // The doubled backslash is a single one in the value, where DICOM uses it as separator, so the
  // image type has the two values DERIVED and SECONDARY.
  const TextAttributes attributes = {
      {tag::HardcopyDeviceManufacturer, "ZARVO"},
      {tag::HardcopyDeviceSoftwareVersion, kImplementationVersionName},
      {tag::InstanceNumber, ""},
      {tag::PatientOrientation, ""},
      {tag::ImageType, "DERIVED\\SECONDARY"},
      {tag::DerivationDescription, "Hardcopy rendered using Presentation State"},
      {tag::SOPClassUID, uid::HardcopyGrayscaleImageStorage},
      {tag::SOPInstanceUID, instanceUID},
      {tag::InstanceCreationDate, date},
      {tag::InstanceCreationTime, time},
  };
  RETURN_IF_BAD(putTextAttributes(dataset, attributes));

  // A shape has been rendered into the bitmap; a table is left to the printer.
  if (state.presentationLut().type() != PresentationLutType::table) return StatusNormal;
  return state.putPresentationLutForPrint(dataset);
}

// The source references, LUT and polarity are taken from the current state, not from the bitmap.
// The state must therefore still be the one that rendered `pixels`, or the image is described
// wrongly.
StatusCondition PrintJob::writeHardcopyImageFile(std::string_view fileName, Buffer pixels,
                                                 uint32_t columns, uint32_t rows,
                                                 double aspectRatio, bool explicitVR,
                                                 std::string_view instanceUID) {
  const BitmapFormat format{columns, rows, aspectRatio, kPrintBitmapBits};
  // The size must be checked here, while `pixels` still owns its data; it is moved away further
  // down.
  if (fileName.empty() || !format.isWritable(pixels.size())) return DcmCondIllegalCall;
  // The database path passes in its UID so that the file matches the instance given to the store;
  // otherwise a new one is made.
  const PlainString imageUID = instanceUID.empty() ? createUniqueUID() : PlainString(instanceUID);

  DcmFileFormat file;
  StatusCondition built = describeHardcopy(file.dataset(), imageUID);
  if (built.good()) built = putPixelModule(file.dataset(), format, std::move(pixels));
  // A failed build is passed on too, so that it is reported under the same action as a failed
  // save. Returning here keeps the Stored Print object from referring to an image that was not
  // written.
  RETURN_IF_BAD(saveBuiltImage(log_, "Save hardcopy grayscale image to file", std::move(built),
                               file, fileName, explicitVR));

  ViewerPresentationState& state = session_.currentState();
  PlainString trueSize;
  // The true size is optional: without it the box is still appended.
  state.printBitmapTrueSizeText(trueSize).ignore();
  return storedPrint_->appendHardcopyImageBox(configuration_.ownAETitle(), imageUID, trueSize,
                                              /*patientID=*/{}, &state.presentationLut(),
                                              state.isMonochrome1());
}

StatusCondition PrintJob::storeHardcopyImageInDatabase(Buffer pixels, uint32_t columns,
                                                       uint32_t rows, double aspectRatio) {
  const PlainString instanceUID = createUniqueUID();
  // The callback moves the bitmap out of the captured parameter, so it can deliver the pixels only
  // once.
  const auto write = [&](const PlainString& fileName) {
    return writeHardcopyImageFile(fileName, std::move(pixels), columns, rows, aspectRatio,
                                  /*explicitVR=*/true, instanceUID);
  };
  return store_.store(uid::HardcopyGrayscaleImageStorage, instanceUID, write,
                      {"Save hardcopy grayscale image to database", "hardcopy grayscale image"});
}

StatusCondition PrintJob::openHardcopyImage(std::string_view studyUID, std::string_view seriesUID,
                                            std::string_view instanceUID) {
  StatusCondition result = appendBoxForFile({studyUID, seriesUID, instanceUID});
  // The index is released whether or not the box was added, and the result returned is that of
  // adding it.
  browser_.releaseIndexFile().ignore();
  return result;
}

StatusCondition PrintJob::appendBoxForFile(const InstanceAddress& address) {
  constexpr std::string_view kFailed = "Load hardcopy grayscale image from file failed: ";
  PlainString fileName;
  RETURN_IF_BAD(browser_.lookUpRequestedFile("Load hardcopy grayscale image from database", address,
                                             fileName));
  std::unique_ptr<DcmFileFormat> file;
  RETURN_IF_BAD(
      log_.logIfBad(openDicomFile(fileName, file), kFailed, "could not read fileformat."));

  PresentationLut lut;
  // An image without a readable LUT is no error; it is printed with the identity LUT.
  if (lut.readFromItem(file->dataset(), /*withSOPInstance=*/false).bad()) lut.resetToIdentity();
  const DcmElement* sopClass = nullptr;
  StatusCondition result = file->dataset().findElement(tag::SOPClassUID, sopClass);
  // An empty SOP class is treated like an absent one, as the box has to name the class of the
  // image it refers to.
  if (result.good() && sopClass->text().empty()) result = DcmCondIllegalCall;
  if (result.good()) {
    // Only the SOP class and the LUT come from the file; the three UIDs are those of the request.
    // The class text belongs to the dataset, so `file` must stay alive during this call.
    result = storedPrint_->appendImageBox(
        configuration_.ownAETitle(), address.study, address.series, sopClass->text(),
        address.instance, /*requestedSize=*/{}, /*patientID=*/{}, &lut, /*invertLut=*/false);
  }
  return log_.logIfBad(std::move(result), kFailed, "invalid data structures.");
}

}  // namespace zolpren
