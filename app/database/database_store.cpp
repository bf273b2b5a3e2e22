/*
 * Adds objects to the database folder in a fixed order: release the browser's lock, open the
 * index, obtain a file name, let a writer fill that file, then register it. Both public ways of
 * storing supply a writer and their log texts to `store`, which removes the file again if writing
 * or registering fails. Secondary captures are built in memory from a bitmap and saved by the same
 * function whether they go to a path chosen by the caller or into the database.
 */
#include "app/database/database_store.h"

#include <utility>

#include "app/database/bitmap_image.h"
#include "data/uid/uid_generator.h"
#include "pstate/common/presentation_helpers.h"
#include "qrdb/index_handle.h"
#include "support/platform/directory.h"

namespace zolpren {
namespace {

constexpr uint16_t kCaptureBits = 8;

// `pixels` must hold at least `format.byteCount()` bytes, as `first` requires; the caller has
// checked this with `isWritable`.
StatusCondition buildSecondaryCapture(DcmItem& dataset, std::string_view instanceUID,
                                      const BitmapFormat& format, std::span<const uint8_t> pixels) {
  for (const DcmTagId id :
       {tag::PatientsName, tag::PatientID, tag::PatientsBirthDate, tag::PatientsSex, tag::StudyDate,
        tag::StudyTime, tag::ReferringPhysiciansName, tag::StudyID, tag::AccessionNumber,
        tag::SeriesNumber, tag::InstanceNumber, tag::PatientOrientation}) {
    RETURN_IF_BAD(putStringElement(dataset, id, ""));
  }
  // The UIDs are kept in named variables because `identity` merely borrows their text and is read
  // after the list is complete.
  const PlainString ownUID = instanceUID.empty() ? createUniqueUID() : PlainString(instanceUID);
  const PlainString seriesUID = createUniqueUID(uid::SeriesRoot);
  const PlainString studyUID = createUniqueUID(uid::StudyRoot);
  const TextAttributes identity = {
      {tag::SOPClassUID, uid::SecondaryCaptureImageStorage},
      {tag::Modality, "OT"},
      {tag::ConversionType, "WSD"},
      {tag::SOPInstanceUID, ownUID},
      {tag::SeriesInstanceUID, seriesUID},
      {tag::StudyInstanceUID, studyUID},
  };
  RETURN_IF_BAD(putTextAttributes(dataset, identity));

  Buffer copy;
  // The pixels belong to the caller, while the element takes its buffer over, so it needs a copy
  // of its own.
  RETURN_IF_BAD(copy.assign(std::as_bytes(pixels.first(format.byteCount()))));
  return putPixelModule(dataset, format, std::move(copy));
}

}  // namespace

StatusCondition DatabaseStore::store(std::string_view classUID, std::string_view instanceUID,
                                     const FileWriter& writer, const StoreTexts& texts) {
  // Our own shared lock would keep the registration waiting for ever.
  browser_.releaseIndexFile().ignore();

  StatusCondition opened;
  DcmQRIndexHandle index(configuration_.databaseDirectory(), kDatabaseMaxStudies,
                         kDatabaseMaxBytesPerStudy, opened);
  if (opened.bad()) {
    // The result comes from `texts`, so each kind of store can choose what an index that cannot be
    // opened means to its caller.
    return log_.logIfBad(*texts.withoutIndex, texts.action, " failed: could not lock index file.");
  }

  PlainString fileName;
  RETURN_IF_BAD(log_.logIfBad(index.storeFileNameFor(classUID, instanceUID, fileName), texts.action,
                              " failed: could not create file."));
  if (StatusCondition written = writer(fileName); written.bad()) {
    // A writer may fail after it has created the file, so whatever part exists is removed before
    // its own error is passed on.
    removeFile(fileName);
    return written;
  }

  DcmQRDatabaseStatus status;
  if (index.DB_storeRequest(classUID, instanceUID, fileName, status).good()) return StatusNormal;
  // No record names the file, so nothing would ever delete it.
  removeFile(fileName);
  log_.logError(texts.action, " failed: ", texts.notRegistered);
  log_.printIfVerbose("unable to register ", texts.object, " '", fileName, "' in database.");
  return DcmCondIllegalCall;
}

StatusCondition DatabaseStore::storeFileInDatabase(DcmFileFormat& file) {
  browser_.releaseIndexFile().ignore();
  const PlainString instanceUID = file.dataset().valueString(tag::SOPInstanceUID);
  const PlainString classUID = file.dataset().valueString(tag::SOPClassUID);
  // The index lists an object under both UIDs, so without either one there is nothing to register.
  // This is checked before a file name is requested.
  if (instanceUID.empty() || classUID.empty()) return DcmCondIllegalCall;

  const auto write = [&file](const PlainString& fileName) {
    return storeDicomFile(fileName, file, /*explicitVR=*/true);
  };
  return store(classUID, instanceUID, write, {"Save fileformat to database", "file"});
}

StatusCondition DatabaseStore::makeSecondaryCaptureImage(std::string_view fileName,
                                                         std::span<const uint8_t> pixels,
                                                         uint32_t columns, uint32_t rows,
                                                         double aspectRatio, bool explicitVR,
                                                         std::string_view instanceUID) const {
  const BitmapFormat format{columns, rows, aspectRatio, kCaptureBits};
  // Has to precede the building, which takes `byteCount()` bytes from the span without a check.
  // For 8 bits, 512 columns and 512 rows need 262144 bytes.
  if (fileName.empty() || !format.isWritable(pixels.size())) return DcmCondIllegalCall;

  DcmFileFormat file;
  // A failed build is not returned here: `saveBuiltImage` logs it and then writes no file.
  StatusCondition built = buildSecondaryCapture(file.dataset(), instanceUID, format, pixels);
  return saveBuiltImage(log_, "Save image to file", std::move(built), file, fileName, explicitVR);
}

StatusCondition DatabaseStore::storeSecondaryCaptureInDatabase(std::span<const uint8_t> pixels,
                                                               uint32_t columns, uint32_t rows,
                                                               double aspectRatio) {
  // Created here because the data set and the index record must carry the same UID. With an empty
  // one, `buildSecondaryCapture` would make up its own and the two would differ.
  const PlainString instanceUID = createUniqueUID();
  // Capturing by reference is enough, since `store` calls the writer before it returns.
  const auto write = [&](const PlainString& fileName) {
    return makeSecondaryCaptureImage(fileName, pixels, columns, rows, aspectRatio,
                                     /*explicitVR=*/true, instanceUID);
  };
  return store(uid::SecondaryCaptureImageStorage, instanceUID, write,
               {"Save image to database", "secondary capture image"});
}

}  // namespace zolpren
