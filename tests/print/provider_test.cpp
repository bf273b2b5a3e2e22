/*
 * Drives the provider's side of film boxes, image boxes and presentation LUTs directly, without an
 * association, and checks what it accepts, fills in and refuses. The tests share a fixture whose
 * helpers build a request, replace the response and call the object, which leaves its status in
 * the response and its attributes in the reply. A film box has to be created before it or its
 * image boxes can be updated. The printer name picks a configuration: "FULL" offers settings that
 * "BARE" lacks. Tables of single faults, partly shared between kinds of request, pair a bad
 * attribute with its status and message.
 */
#include <gmock/gmock.h>

#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/print_requests.h"
#include "tests/fixtures/test_printer.h"
#include "tests/fixtures/tree_transfer.h"
#include "tests/print/sample_jobs.h"

namespace zolpren::test {
namespace {

using namespace fields;

constexpr uint16_t kNoSuchAttribute = 0x0105;
constexpr uint16_t kInvalidValue = 0x0106;
constexpr uint16_t kFailure = 0x0110;
constexpr uint16_t kMissing = 0x0120;

// These must equal the UIDs that the Provider constructor forms from "1.2.999.8." and the number
// of entries.
constexpr const char* kEightBitLut = "1.2.999.8.256";
constexpr const char* kTwelveBitLut = "1.2.999.8.4096";

/// "BARE" has no Presentation LUT class.
struct BadRequest {
  std::string printer;
  // Laid over a request that is otherwise acceptable, so that it is the only fault. Film box
  // updates send it alone.
  Field change;
  uint16_t status;
  std::string reason;
};

// Dumps the field by way of a dataset that holds nothing else, hence element 0.
std::string dumpOf(const Field& field) { return dumpTextOf(*datasetOf({field}).elementAt(0)); }

/// A reason that ends in the dump of an element.
std::string showing(const std::string& reason, const Field& field) {
  // The dump ends in a line break, which is dropped because expectRefusal adds one to each reason.
  const std::string dump = dumpOf(field);
  return reason + '\n' + dump.substr(0, dump.size() - 1);
}

// GoogleTest makes a new fixture for each test, so the LUT list and the film start afresh there.
// Within a test they carry over from one loop pass to the next.
class Provider : public testing::Test {
 protected:
  // Puts two LUTs in the list, with 256 entries for 8-bit images and 4096 for 12-bit ones.
  // Failures are reported by EXPECT, since the ASSERT macros return from the function and cannot
  // be used in a constructor.
  Provider() {
    for (const uint32_t entries : {256U, 4096U}) {
      auto lut = std::make_unique<PresentationLut>(rampLut(entries));
      EXPECT_GOOD(lut->assignInstanceUID(concat("1.2.999.8.", entries)));
      luts.adoptLut(std::move(lut));
    }
  }

  // Creates a film box from an acceptable request with the changes laid over it, and tells whether
  // it was accepted. The film is reset first, so that one test can create box after box; images
  // and LUT settings given to the earlier box have to be given again.
  bool createFilmBox(const std::string& printer, const Fields& changes = {}) {
    DcmUIDElement study(tag::StudyInstanceUID);
    DcmUIDElement series(tag::SeriesInstanceUID);
    EXPECT_GOOD(study.setValueText(kStudy));
    EXPECT_GOOD(series.setValueText(kSeries));
    const DcmDataset request = datasetOf(with(filmBoxRequest(), changes));
    film.resetAll();
    film.attachLog(nullptr, true, false);
    response = NCreateRSP{.AffectedSOPInstanceUID = "1.2.999.7.2"};
    return film.scpCreateFilmBox(printerConfiguration(), printer, &request, response, reply,
                                 printer != "BARE", luts, kFilmSession, study, series, series);
  }

  // Sends just the given fields, unlike the other two helpers, which start from a full request. It
  // needs a film box from createFilmBox.
  bool updateFilmBox(const std::string& printer, const Fields& fields) {
    const DcmDataset request = datasetOf(fields);
    response = NSetRSP();
    return film.scpUpdateFilmBox(printerConfiguration(), printer, &request, response, reply,
                                 printer != "BARE", luts);
  }

  // Updates the first image box of the current film box. The film box's LUT depth goes in with the
  // request, so the same image can be accepted or refused depending on the LUT chosen before. An
  // accepted image is described in hardcopy.
  bool updateImageBox(const std::string& printer, const Fields& changes = {}) {
    const DcmDataset request = datasetOf(with(imageBoxRequest(), changes));
    response = NSetRSP();
    return film.imageBoxes().boxAt(0)->scpUpdateImageBox(
        printerConfiguration(), printer, &request, response, reply, hardcopy,
        film.filmBoxLutDepthKind(), printer != "BARE");
  }

  // A response that is not from a creation is read as one from an update, so a deletion's status
  // has to be read directly, as DeletesALutOnce does.
  uint16_t status() const {
    const auto* created = response.as<NCreateRSP>();
    return created ? created->Status : response.as<NSetRSP>()->Status;
  }

  // Checks that a refusal leaves its status and one line in the log, but no data. The reply must
  // be empty even where an earlier step of the test had filled it. As the whole log is compared,
  // the accepted steps before the refusal must have logged no error; clearing it makes room for
  // the next case.
  void expectRefusal(const std::string& action, uint16_t expected, const std::string& reason) {
    EXPECT_EQ(status(), expected) << reason;
    EXPECT_EQ(console.errors(), "cannot " + action + ": " + reason + "\n");
    EXPECT_EQ(reply, nullptr) << reason;
    EXPECT_FALSE(messageHasDataSet(response)) << reason;
    console.clear();
  }

  CapturedConsole console;
  StoredPrintPresentationLutList luts;
  StoredPrintObject film{0, 0};
  DimseMessage response;
  std::unique_ptr<DcmDataset> reply;
  DcmDataset hardcopy;
};

/// Refused alike for film boxes and image boxes.
std::vector<BadRequest> badSettings() {
  // Neither kind of box takes this attribute. More generally, a setting that the printer does not
  // offer gives kNoSuchAttribute, and a value outside its choice gives kInvalidValue. SHARP shows
  // the difference: it is FULL's own default, yet BARE refuses the attribute. Magnification is
  // known to both, so there even BARE answers with kInvalidValue.
  const Field stranger{tag::AnnotationDisplayFormatID, "FOOTER"};
  return {
      {"FULL",
       {tag::MagnificationType, "cubic"},
       kInvalidValue,
       "illegal magnification type: 'cubic'"},
      {"BARE",
       {tag::MagnificationType, "CUBIC"},
       kInvalidValue,
       "illegal magnification type: 'CUBIC'"},
      {"FULL", {tag::SmoothingType, "SOFT"}, kInvalidValue, "illegal smoothing type: 'SOFT'"},
      {"BARE",
       {tag::SmoothingType, "SHARP"},
       kNoSuchAttribute,
       "smoothing type requested but not supported."},
      {"FULL",
       {tag::ConfigurationInformation, "G"},
       kInvalidValue,
       "illegal configuration information: 'G'"},
      {"BARE",
       {tag::ConfigurationInformation, "G"},
       kNoSuchAttribute,
       "configuration information requested but not supported."},
      {"FULL", stranger, kNoSuchAttribute, showing("unsupported attribute received:", stranger)},
  };
}

std::vector<BadRequest> join(std::vector<BadRequest> first, const std::vector<BadRequest>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

/// Refused alike when a film box is created and when it is updated.
std::vector<BadRequest> badFilmSettings() {
  const std::string ofLut = "referenced presentation LUT sequence";
  // Used with a LUT that is in the list, so that the class is at fault and not the instance.
  const Field wrongClass{tag::ReferencedSOPClassUID, "1.2.3"};
  // This and the ambient light below are the values FULL gives by default, so BARE refuses the
  // attributes and not the numbers.
  const Field illumination{tag::Illumination, "2000"};
  const Field ambient{tag::ReflectedAmbientLight, "10"};
  return join(
      badSettings(),
      {
          {"FULL", {tag::BorderDensity, "GREY"}, kInvalidValue, "illegal border density: 'GREY'"},
          {"BARE",
           {tag::BorderDensity, "BLACK"},
           kNoSuchAttribute,
           "border density requested but not supported."},
          {"FULL",
           {tag::EmptyImageDensity, "150"},
           kInvalidValue,
           "illegal empty image density: '150'"},
          {"BARE",
           {tag::EmptyImageDensity, "BLACK"},
           kNoSuchAttribute,
           "empty image density requested but not supported."},
          {"BARE",
           {tag::MinDensity, "20"},
           kNoSuchAttribute,
           "min density requested but not supported."},
          {"FULL", {tag::Trim, "MAYBE"}, kInvalidValue, "illegal trim: 'MAYBE'"},
          {"BARE", {tag::Trim, "NO"}, kNoSuchAttribute, "trim requested but not supported."},
          {"BARE", illumination, kNoSuchAttribute, showing("illumination received:", illumination)},
          {"BARE", ambient, kNoSuchAttribute,
           showing("reflected ambient light received:", ambient)},
          {"BARE", lutReference("1.2"), kNoSuchAttribute,
           showing(ofLut + " received:", lutReference("1.2"))},
          {"FULL", sequence(tag::ReferencedPresentationLUTSequence, {}), kInvalidValue,
           ofLut + " number of items != 1"},
          {"FULL", lutReference("", {absent(tag::ReferencedSOPInstanceUID)}), kInvalidValue,
           "no referenced SOP instance UID in " + ofLut},
          {"FULL", lutReference("1.2.3"), kInvalidValue,
           "presentation LUT reference cannot be resolved"},
          {"FULL", lutReference(kEightBitLut, {{tag::ReferencedSOPClassUID, ""}}), kInvalidValue,
           "no referenced SOP class UID in " + ofLut},
          {"FULL", lutReference(kEightBitLut, {wrongClass}), kInvalidValue,
           showing("referenced SOP class UID in " + ofLut + " incorrect:", wrongClass)},
      });
}

TEST_F(Provider, RefusesBadFilmBoxes) {
  const std::string ofSession = "referenced film session sequence";
  const Field wrongClass{tag::ReferencedSOPClassUID, "1.2.3"};
  // A format of 2,0 has no image boxes and one of 256,256 would have 65536; both are illegal. The
  // format 2,3 is well formed but not offered by FULL in portrait, so it is called unsupported
  // instead; AcceptsWhatThePrinterOffers gets it accepted in landscape.
  const std::vector<BadRequest> requests = {
      {"FULL", {tag::FilmOrientation, "UP"}, kInvalidValue, "illegal film orientation: 'UP'"},
      {"FULL", {tag::ImageDisplayFormat, ""}, kMissing, "image display format missing or empty"},
      {"BARE",
       {tag::ImageDisplayFormat, R"(STANDARD\2,0)"},
       kInvalidValue,
       R"(illegal image display format: 'STANDARD\2,0')"},
      {"BARE",
       {tag::ImageDisplayFormat, R"(STANDARD\256,256)"},
       kInvalidValue,
       R"(illegal image display format: 'STANDARD\256,256')"},
      {"FULL",
       {tag::ImageDisplayFormat, R"(STANDARD\2,3)"},
       kInvalidValue,
       R"(unsupported image display format: 'STANDARD\2,3')"},
      {"BARE", {tag::FilmSizeID, "A4"}, kInvalidValue, "illegal film size ID: 'A4'"},
      {"FULL",
       {tag::RequestedResolutionID, "LOW"},
       kInvalidValue,
       "illegal requested resolution ID: 'LOW'"},
      {"BARE",
       {tag::RequestedResolutionID, "HIGH"},
       kNoSuchAttribute,
       "requested resolution ID present but not supported."},
      {"FULL", absent(tag::ReferencedFilmSessionSequence), kMissing, ofSession + " absent"},
      {"FULL", sequence(tag::ReferencedFilmSessionSequence, {{}, {}}), kInvalidValue,
       ofSession + " number of items != 1"},
      {"FULL", filmSessionReference({absent(tag::ReferencedSOPInstanceUID)}), kInvalidValue,
       "no referenced SOP instance UID in " + ofSession},
      {"FULL", filmSessionReference({{tag::ReferencedSOPInstanceUID, "1.2"}}), kInvalidValue,
       "referenced film session instance UID incorrect"},
      {"FULL", filmSessionReference({absent(tag::ReferencedSOPClassUID)}), kInvalidValue,
       "no referenced SOP class UID in " + ofSession},
      {"FULL", filmSessionReference({wrongClass}), kInvalidValue,
       showing("referenced SOP class UID in " + ofSession + " incorrect:", wrongClass)},
  };
  // The shared cases must be refused in the same words here and in RefusesBadFilmBoxUpdates, apart
  // from the action's name.
  for (const BadRequest& bad : join(requests, badFilmSettings())) {
    EXPECT_FALSE(createFilmBox(bad.printer, {bad.change}));
    expectRefusal("create Basic Film Box", bad.status, bad.reason);
  }
}

TEST_F(Provider, RefusesBadFilmBoxUpdates) {
  // FULL's default size is this very one, yet an update may not name it: the attribute itself is
  // refused, whether or not it would change anything.
  const Field size{tag::FilmSizeID, "8INX10IN"};
  const std::vector<BadRequest> requests = {
      {"FULL", size, kNoSuchAttribute, showing("unsupported attribute received:", size)},
      {"FULL", {tag::Trim, ""}, kInvalidValue, "illegal trim: ''"},
      {"FULL", lutReference(kTwelveBitLut), kInvalidValue,
       "referenced presentation LUT number of entries does not match image bit depth."},
  };
  for (const BadRequest& bad : join(requests, badFilmSettings())) {
    // Both steps are repeated for each case, since createFilmBox resets the film. The case with
    // the twelve-bit LUT needs the image: without its 8 bits there would be no pixel depth for the
    // 4096 entries to disagree with.
    ASSERT_TRUE(createFilmBox(bad.printer));
    ASSERT_TRUE(updateImageBox(bad.printer));
    EXPECT_FALSE(updateFilmBox(bad.printer, {bad.change}));
    expectRefusal("update Basic Film Box", bad.status, bad.reason);
  }
}

TEST_F(Provider, RefusesBadImageBoxes) {
  const std::string inImage = " missing in basic grayscale image sequence";
  const Field stranger{tag::NumberOfFrames, "1"};
  // A consistent description of 12-bit pixels. FULL accepts the numbers and fails only at the
  // pixel data, while BARE refuses 12 bits from the numbers alone.
  const Fields twelveBit = {
      {tag::BitsAllocated, "16"}, {tag::BitsStored, "12"}, {tag::HighBit, "11"}};
  // Pixel attributes are checked against each other, so the message can name another attribute
  // than the one changed. BitsStored 12 is legal in itself, and what is reported is the 8 bits
  // allocated that do not go with it. A HighBit of 11 is illegal beside 8 stored bits but passes
  // beside 12, as twelveBit shows.
  const std::vector<BadRequest> requests = {
      {"FULL", absent(tag::ImageBoxPosition), kMissing,
       "attribute (2020,0010) Image Position missing."},
      {"FULL", {tag::Polarity, "INVERTED"}, kInvalidValue, "illegal polarity: 'INVERTED'"},
      {"BARE",
       {tag::RequestedImageSize, "100"},
       kNoSuchAttribute,
       "requested image size not supported."},
      {"BARE",
       {tag::RequestedDecimateCropBehavior, "CROP"},
       kNoSuchAttribute,
       "requested decimate/crop behaviour not supported."},
      {"FULL",
       {tag::RequestedDecimateCropBehavior, "SHRINK"},
       kInvalidValue,
       "illegal decimate/crop behaviour: 'SHRINK'"},
      {"FULL", absent(tag::BasicGrayscaleImageSequence), kMissing,
       "basic grayscale image sequence missing."},
      {"FULL", sequence(tag::BasicGrayscaleImageSequence, {}), kInvalidValue,
       "basic grayscale image sequence number of items != 1"},
      {"FULL", grayscaleImage({{tag::SamplesPerPixel, "3"}}), kInvalidValue,
       "illegal samples per pixel value: 3"},
      {"FULL", grayscaleImage({absent(tag::Rows)}), kMissing, "rows" + inImage},
      {"FULL", grayscaleImage({{tag::Columns, "0"}}), kInvalidValue, "illegal columns value: 0"},
      {"FULL", grayscaleImage({{tag::BitsStored, "10"}}), kInvalidValue,
       "illegal bits stored value: 10"},
      {"FULL", grayscaleImage({{tag::BitsStored, "12"}}), kInvalidValue,
       "illegal bits allocated value: 8"},
      {"FULL", grayscaleImage({{tag::HighBit, "11"}}), kInvalidValue, "illegal high bit value: 11"},
      {"FULL", grayscaleImage({{tag::PixelRepresentation, "1"}}), kInvalidValue,
       "illegal pixel representation value: 1"},
      {"FULL", grayscaleImage({{tag::PhotometricInterpretation, "RGB"}}), kInvalidValue,
       "illegal photometric interpretation: 'RGB'"},
      {"FULL", grayscaleImage({{tag::PixelAspectRatio, "1"}}), kInvalidValue,
       "illegal pixel aspect ratio, VM=: '1"},
      {"FULL", grayscaleImage({absent(tag::PixelData)}), kMissing, "pixel data" + inImage},
      {"FULL", grayscaleImage({{tag::Rows, "2"}}), kFailure, "cannot access pixel data"},
      {"FULL", grayscaleImage(twelveBit), kFailure, "cannot access pixel data"},
      {"BARE", grayscaleImage(twelveBit), kInvalidValue,
       "image transmission with 12 bits/pixel not supported."},
      {"FULL", grayscaleImage({stranger}), kNoSuchAttribute,
       showing("unsupported attribute in basic grayscale image sequence:", stranger)},
  };
  const std::string action = "update Basic Grayscale Image Box";
  for (const BadRequest& bad : join(requests, badSettings())) {
    ASSERT_TRUE(createFilmBox(bad.printer));
    EXPECT_FALSE(updateImageBox(bad.printer, {bad.change}));
    expectRefusal(action, bad.status, bad.reason);
  }

  // The reverse order of the LUT case in RefusesBadFilmBoxUpdates: here the LUT is in place first
  // and the 8-bit image comes after it.
  ASSERT_TRUE(createFilmBox("FULL", {lutReference(kTwelveBitLut)}));
  EXPECT_FALSE(updateImageBox("FULL"));
  expectRefusal(
      action, kInvalidValue,
      "image data with 8 bits/pixel does not match characteristics of active Presentation LUT.");
}

TEST_F(Provider, GivesAFilmBoxThePrintersDefaults) {
  // The text "(absent)" stands for an attribute that the reply lacks. BARE's reply leaves out the
  // optional settings it does not support instead of giving them a value.
  const struct {
    DcmTagId id;
    std::string full;
    std::string bare;
  } defaults[] = {
      {tag::FilmOrientation, "PORTRAIT", "PORTRAIT"},
      {tag::FilmSizeID, "8INX10IN", "DEFAULT"},
      {tag::MagnificationType, "REPLICATE", "DEFAULT"},
      {tag::SmoothingType, "SHARP", "(absent)"},
      {tag::BorderDensity, "BLACK", "(absent)"},
      {tag::EmptyImageDensity, "WHITE", "(absent)"},
      {tag::MaxDensity, "320", ""},
      {tag::MinDensity, "15", "(absent)"},
      {tag::Trim, "NO", "(absent)"},
      {tag::ConfigurationInformation, "", ""},
      {tag::RequestedResolutionID, "STANDARD", "(absent)"},
      {tag::Illumination, "2000", "(absent)"},
      {tag::ReflectedAmbientLight, "10", "(absent)"},
  };
  for (const std::string printer : {"BARE", "FULL"}) {
    // A group length in the request must not be taken for an unsupported attribute.
    ASSERT_TRUE(createFilmBox(printer, {{tag::FilmBoxGroupLength, "0"}}));
    EXPECT_TRUE(messageHasDataSet(response));
    EXPECT_EQ(itemsOf(*reply, tag::ReferencedImageBoxSequence).size(), 4U);
    for (const auto& [id, full, bare] : defaults) {
      EXPECT_EQ(valuesOf(*reply, id), printer == "FULL" ? full : bare) << printer << id;
    }
  }
  // This and the checks below look at the film box of the last pass, so FULL, which has the LUT
  // class, must stay last in the loop. A box that named no LUT refers to the default one, which
  // the list now holds although the fixture did not put it there.
  EXPECT_TRUE(film.filmBoxReferencesLut(uid::DefaultPresentationLUTInstance));
  EXPECT_EQ(luts.findByUID(uid::DefaultPresentationLUTInstance)->type(),
            PresentationLutType::identity);
  EXPECT_EQ(film.filmBoxLutDepthKind(), LutDepthKind::shape);
}

TEST_F(Provider, AcceptsWhatThePrinterOffers) {
  // The layout has to suit the orientation: 3,2 is offered in portrait and 2,3 in landscape.
  ASSERT_TRUE(createFilmBox("FULL", {{tag::ImageDisplayFormat, R"(STANDARD\3,2)"}}));
  ASSERT_TRUE(createFilmBox(
      "FULL", {{tag::ImageDisplayFormat, R"(STANDARD\2,3)"}, {tag::FilmOrientation, "LANDSCAPE"}}));
  EXPECT_EQ(film.imageBoxCount(), 6U);

  const Fields changes = {{tag::BorderDensity, "150"},
                          {tag::MaxDensity, "999"},
                          {tag::Illumination, "1500"},
                          lutReference(kEightBitLut)};
  ASSERT_TRUE(updateFilmBox("FULL", changes));
  // The reply to an update repeats the changed attributes and no others.
  EXPECT_EQ(dumpTextOf(*reply), dumpTextOf(datasetOf(changes)));
  EXPECT_EQ(film.filmBoxLutDepthKind(), LutDepthKind::eightBit);

  ASSERT_TRUE(updateImageBox("FULL", {{tag::Polarity, "REVERSE"}}));
  EXPECT_EQ(reply->count(), 2U);
  std::string_view study;
  std::string_view series;
  std::string_view imageUID;
  // The film box's reference and the hardcopy object must carry the same instance UID, or the
  // stored image could not be found from the film box.
  ASSERT_GOOD(film.imageBoxReference(0, study, series, imageUID));
  EXPECT_EQ(study, kStudy);
  EXPECT_EQ(valuesOf(hardcopy, tag::SOPInstanceUID), imageUID);
  EXPECT_EQ(valuesOf(hardcopy, tag::SOPClassUID), "1.2.840.10008.5.1.1.29");
  EXPECT_EQ(valuesOf(hardcopy, tag::HardcopyDeviceSoftwareVersion), "ZARVO_PLARO_354");

  // Adopting looks up the referenced LUT in the list it is given. From a list that has it the
  // image box gets the LUT; from an empty one the film box loses its reference.
  film.adoptReferencedLut(luts);
  EXPECT_EQ(film.lutForImageBox(0)->instanceUIDText(), kEightBitLut);
  film.adoptReferencedLut(StoredPrintPresentationLutList());
  EXPECT_FALSE(film.filmBoxReferencesLut(kEightBitLut));
}

TEST_F(Provider, TakesTheLutOfAFilmSession) {
  DcmUShortElement illumination(tag::Illumination);
  DcmUShortElement ambient(tag::ReflectedAmbientLight);
  DcmUIDElement reference(tag::ReferencedSOPInstanceUID);
  ASSERT_GOOD(assignOnlyValue(illumination, 1500));
  ASSERT_GOOD(assignOnlyValue(ambient, 7));
  ASSERT_GOOD(reference.setValueText(kTwelveBitLut));
  ASSERT_TRUE(createFilmBox("FULL"));
  // Must come after createFilmBox, which resets the film. From here on images are checked against
  // the twelve-bit depth, so the usual 8-bit image is refused at the end.
  film.assignFilmBoxLutContext(illumination, ambient, reference, LutDepthKind::twelveBit);

  DcmDataset context;
  ASSERT_GOOD(film.putLutReferenceForRequest(context));
  EXPECT_EQ(dumpTextOf(context), dumpTextOf(datasetOf({{tag::Illumination, "1500"},
                                                       {tag::ReflectedAmbientLight, "7"},
                                                       lutReference(kTwelveBitLut)})));
  EXPECT_TRUE(film.filmBoxReferencesLut(kTwelveBitLut));
  EXPECT_FALSE(updateImageBox("FULL")) << "8 bits do not suit 4096 entries";
}

TEST_F(Provider, CreatesOnlyLutsThatItsImagesCouldUse) {
  PresentationLut lut;
  // Starts each attempt from an identity LUT, so that a table from an earlier one cannot carry
  // over. The LUT takes its instance UID from the response prepared here, as the check for "1.2.3"
  // shows.
  const auto create = [&](const DcmDataset& request, bool supports12Bit,
                          const char* instanceUID = "1.2.3") {
    lut.resetToIdentity();
    lut.attachLog(nullptr, true, false);
    response = NCreateRSP{.AffectedSOPInstanceUID = instanceUID,
                          .PresenceFlags = presence::AffectedSOPInstanceUID};
    return lut.scpCreateLut(&request, response, reply, true, supports12Bit);
  };
  const std::string action = "create Presentation LUT";
  const std::string mismatch = "Mismatch between LUT entries and image pixel depth.";
  const Field shape{tag::PresentationLUTShape, "LIN OD"};
  const Field stranger{tag::ImageBoxPosition, "1"};

  // A table of 4096 entries needs 12-bit support. One of 16 suits neither pixel depth and is
  // refused even with that support.
  EXPECT_FALSE(create(rampAttributes(4096), false));
  expectRefusal(action, kNoSuchAttribute, mismatch);
  EXPECT_FALSE(create(rampAttributes(16), true));
  expectRefusal(action, kNoSuchAttribute, mismatch);
  EXPECT_FALSE(create(datasetOf({shape, stranger}), true));
  expectRefusal(action, kNoSuchAttribute, showing("unsupported attribute received:", stranger));
  // Called directly, because create always passes a dataset. The LUT and the response are those
  // left by the attempt before.
  EXPECT_FALSE(lut.scpCreateLut(nullptr, response, reply, true, true));
  expectRefusal(action, kNoSuchAttribute, "attribute list error.");
  EXPECT_FALSE(create(datasetOf({shape}), true, ""));
  EXPECT_EQ(status(), kFailure);

  EXPECT_TRUE(create(rampAttributes(4096), true));
  // A shape has no table whose length could disagree with the pixels, so it is accepted without
  // 12-bit support.
  ASSERT_TRUE(create(datasetOf({shape}), false));
  EXPECT_EQ(valuesOf(*reply, tag::PresentationLUTShape), "LIN OD");
  EXPECT_EQ(lut.instanceUIDText(), "1.2.3");
  EXPECT_EQ(response.as<NCreateRSP>()->PresenceFlags, 0x03U);
}

TEST_F(Provider, DeletesALutOnce) {
  luts.attachLog(nullptr, true, false);
  // The first pass removes the LUT; the second finds none and answers 0x0112, no such SOP
  // instance. Only the second may log an error, and the other LUT must stay in the list.
  for (const int expected : {0, 0x0112}) {
    response = NDeleteRSP();
    luts.removeByUID(NDeleteRQ{.RequestedSOPInstanceUID = kEightBitLut}, response);
    EXPECT_EQ(response.as<NDeleteRSP>()->Status, expected);
  }
  EXPECT_EQ(luts.findByUID(kTwelveBitLut)->tableDepthKind(), LutDepthKind::twelveBit);
  EXPECT_EQ(console.errors(),
            "error: cannot delete presentation LUT with instance UID '1.2.999.8.256': "
            "object does not exist.\n");
}

}  // namespace
}  // namespace zolpren::test
