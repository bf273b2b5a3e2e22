#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/uid/uids.h"
#include "image/picture/picture_handle.h"
#include "print/job/stored_print.h"
#include "print/scu/print_client.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/image_builder.h"
#include "tests/fixtures/state_builder.h"

namespace zolpren::test {

inline PresentationLut shapeLut(PresentationLutType type) {
  PresentationLut lut;
  EXPECT_GOOD(lut.assignType(type));
  return lut;
}

/// The attributes of a 12-bit table that runs straight from black to white, or back.
inline DcmDataset rampAttributes(uint32_t entries, bool falling = false) {
  std::string data;
  for (uint32_t index = 0; index < entries; ++index) {
    const uint32_t step = falling ? entries - 1 - index : index;
    data += (index == 0 ? "" : "\\") + std::to_string(step * 4095 / (entries - 1));
  }
  const std::string descriptor = std::to_string(entries) + R"(\0\12)";
  return fields::datasetOf(
      {fields::sequence(tag::PresentationLUTSequence, {fields::lut(descriptor, data)})});
}

inline PresentationLut rampLut(uint32_t entries, bool falling = false) {
  PresentationLut lut;
  EXPECT_GOOD(lut.readFromItem(rampAttributes(entries, falling), false));
  return lut;
}

/// Adds the box of the image "1.2.999.5.<number of the box>".
inline void addImage(StoredPrintObject& job, const PresentationLut* lut = nullptr,
                     bool invert = false) {
  const PlainString imageUID = concat("1.2.999.5.", job.imageBoxCount() + 1);
  EXPECT_GOOD(job.appendHardcopyImageBox("ARCHIVE", imageUID, "120.5", "", lut, invert));
}

/// Writes as the application does.
inline DcmDataset written(StoredPrintObject& job) {
  DcmDataset dataset;
  EXPECT_GOOD(job.writeToItem(dataset, true, true, true, false));
  return dataset;
}

/// A film of 2 x 2 with every setting, an annotation, and boxes that use copies of one table.
inline StoredPrintObject fullJob(size_t boxes, const PresentationLut& lut = rampLut(4)) {
  StoredPrintObject job(2000, 10, "ORIGIN");
  for (const StatusCondition& result :
       {job.switchPrinter("Film printer", "PRINTER"), job.assignDisplayFormat(2, 2),
        job.assignOrientation(FilmOrientationCode::landscape), job.assignFilmSize("14INX17IN"),
        job.assignMagnification("CUBIC"), job.assignSmoothing("SMOOTH"),
        job.assignConfigInfo("GAMMA=2"), job.assignResolution("HIGH"),
        job.assignBorderDensity("150"), job.assignEmptyImageDensity("BLACK"),
        job.assignMinDensity("25"), job.assignMaxDensity("280"), job.assignTrim(TrimCode::yes),
        job.assignDecimateCrop(DecimateCropCode::crop),
        job.replaceAnnotation("FOOTER", "Left knee", 3)}) {
    EXPECT_GOOD(result);
  }
  while (job.imageBoxCount() < boxes) {
    const PresentationLut copy = lut;
    addImage(job, &copy);
  }
  return job;
}

/// The job as a spooler has it: read from its Stored Print object.
inline StoredPrintObject reloaded(StoredPrintObject job) {
  StoredPrintObject loaded(0, 0);
  EXPECT_GOOD(loaded.readFromItem(written(job)));
  return loaded;
}

/// A printer's entry in the configuration, as the service user sees it.
struct PrinterTraits {
  bool matchRequired = true;
  bool prefersOwnRendering = false;
  bool supports12Bit = true;
  bool lutInFilmSession = false;
  bool monochrome1 = false;
};

/// Everything before the images.
inline StatusCondition createFilm(StoredPrintObject& job, PrintAssociationClient& client,
                                  PrinterTraits traits = {}) {
  DcmDataset session = fields::datasetOf({{tag::NumberOfCopies, "1"}});
  RETURN_IF_BAD(StoredPrintObject::scuQueryPrinter(client));
  RETURN_IF_BAD(job.scuSendPresentationLut(client, traits.matchRequired, traits.prefersOwnRendering,
                                           traits.supports12Bit));
  RETURN_IF_BAD(job.scuCreateFilmSession(client, session, traits.lutInFilmSession));
  return job.scuCreateFilmBox(client, traits.lutInFilmSession);
}

/// A whole job, with `hardcopy` in every box.
inline StatusCondition printJob(StoredPrintObject& job, PrintAssociationClient& client,
                                ImageBuilder hardcopy, PrinterTraits traits = {}) {
  RETURN_IF_BAD(createFilm(job, client, traits));
  for (size_t index = 0; index < job.imageBoxCount(); ++index) {
    DiPictureHandle image(&hardcopy.dataset(), XS_LittleEndianExplicit);
    RETURN_IF_BAD(job.scuSetImageBox(client, index, image, traits.monochrome1));
  }
  for (size_t index = 0; index < job.annotations().size(); ++index) {
    RETURN_IF_BAD(job.scuSetAnnotationBox(client, index));
  }
  RETURN_IF_BAD(job.scuPrintFilmBox(client));
  return job.scuDeleteObjects(client);
}

}  // namespace zolpren::test
