// The provider's N-CREATE and N-SET of a Basic Film Box (PS3.4 H.4.2).

#include <utility>
#include <vector>

#include "data/tree/dataset.h"
#include "data/uid/uids.h"
#include "net/dimse/message.h"
#include "print/job/references.h"
#include "print/job/stored_print.h"
#include "print/scp/printer_settings.h"

namespace zolpren {
namespace {

using enum PrintRefusal;

constexpr DcmPrintFlags kFullDump = 0;

/// The position of an image box is a US.
constexpr uint64_t kMostImageBoxes = UINT16_MAX;

// Stored when an N-CREATE leaves film_.illumination without a value, which matters only if the
// Presentation LUT class was negotiated; an N-SET applies no default.
constexpr uint16_t kDefaultIllumination = 2000;
constexpr uint16_t kDefaultReflectedLight = 10;

// Both N-CREATE and N-SET accept these. N-CREATE adds the display format, orientation, film size
// and resolution, so an N-SET that carries one of those four is refused with noSuchAttribute.
constexpr DcmTagId kAlwaysAllowed[] = {
    tag::MagnificationType,
    tag::SmoothingType,
    tag::BorderDensity,
    tag::EmptyImageDensity,
    tag::MinDensity,
    tag::MaxDensity,
    tag::Trim,
    tag::ConfigurationInformation,
    tag::ReferencedFilmSessionSequence,
};

/// These need the Presentation LUT class.
constexpr UnwantedAttribute kLutAttributes[] = {
    {tag::Illumination, "illumination received:"},
    {tag::ReflectedAmbientLight, "reflected ambient light received:"},
    {tag::ReferencedPresentationLUTSequence, "referenced presentation LUT sequence received:"},
};

bool scanAttributes(RequestCheck& check, bool lutNegotiated, std::vector<DcmTagId> allowed = {}) {
  allowed.insert(allowed.end(), std::begin(kAlwaysAllowed), std::end(kAlwaysAllowed));
  if (lutNegotiated) {
    for (const UnwantedAttribute& attribute : kLutAttributes) {
      allowed.push_back(attribute.id);
    }
  }
  // The table of LUT attributes can be passed in both cases, since allowOnly looks at the allowed
  // list first. Without negotiation it only changes the wording: an Illumination is then reported
  // as "illumination received:" instead of with the general complaint.
  return check.allowOnly(allowed, kLutAttributes);
}

// On landscape film a configured format also matches with columns and rows exchanged: an offered 2
// columns by 3 rows then admits a request for 3 columns by 2 rows, which it would not on portrait
// film.
bool offersLayout(const PrinterEntry& printer, FilmLayout layout, bool landscape) {
  const auto& [configuration, id] = printer;
  const uint32_t count = configuration.peerDisplayFormatCount(id);
  const FilmLayout turned{layout.rows, layout.columns};
  for (uint32_t index = 0; index < count; ++index) {
    const FilmLayout offered{configuration.peerDisplayFormatColumns(id, index),
                             configuration.peerDisplayFormatRows(id, index)};
    if (offered == layout || (landscape && offered == turned)) return true;
  }
  // A printer with no configured formats accepts any layout; as soon as one is listed, the layout
  // must match.
  return count == 0;
}

/// `classElement` is null when the item of the sequence `name` has none.
bool checkReferencedClass(RequestCheck& check, const DcmElement* classElement,
                          std::string_view classUID, std::string_view name) {
  if (!classElement) return check.refuse(invalidValue, "no referenced SOP class UID in ", name);
  return classElement->valueString() == classUID ||
         check.refuseWithDump(invalidValue,
                              concat("referenced SOP class UID in ", name, " incorrect:"),
                              *classElement);
}

bool checkFilmSessionReference(RequestCheck& check, std::string_view filmSessionUID) {
  constexpr std::string_view kName = "referenced film session sequence";
  // onlyItemOf also returns null for an absent sequence, so this test has to come first to tell
  // missingAttribute from the invalidValue of a sequence with no item or several.
  if (!check.find(tag::ReferencedFilmSessionSequence)) {
    return check.refuse(missingAttribute, kName, " absent");
  }
  const DcmItem* item = check.onlyItemOf(tag::ReferencedFilmSessionSequence);
  if (!item) return check.refuse(invalidValue, kName, " number of items != 1");

  const DcmElement* instance = item->find(tag::ReferencedSOPInstanceUID);
  if (!instance) return check.refuse(invalidValue, "no referenced SOP instance UID in ", kName);
  if (instance->valueString() != filmSessionUID) {
    return check.refuse(invalidValue, "referenced film session instance UID incorrect");
  }
  return checkReferencedClass(check, item->find(tag::ReferencedSOPClassUID),
                              uid::BasicFilmSessionSOPClass, kName);
}

// When the request lacks the attribute, take leaves the member alone. The fallback is therefore
// stored both for an attribute sent empty and for one left out while the member is empty.
bool takeOrDefault(RequestCheck& check, DcmElement& member, uint16_t fallback) {
  return check.take(member) &&
         (!member.isEmpty() || check.succeeded(assignOnlyValue(member, fallback)));
}

}  // namespace

// Takes the request into film_ and printer_ step by step, then builds the reply and creates the
// image boxes. The caller's responseData receives the reply only at the very end, so it is null
// after a false result. The first check that fails decides the status.
bool StoredPrintObject::scpCreateFilmBox(
    const ViewerConfiguration& configuration, std::string_view printerId, const DcmDataset* request,
    DimseMessage& response, std::unique_ptr<DcmDataset>& responseData,
    bool presentationLutNegotiated, StoredPrintPresentationLutList& providerLuts,
    std::string_view filmSessionUID, const DcmUIDElement& studyUID, const DcmUIDElement& seriesUID,
    const DcmUIDElement& hardcopySeriesUID) {
  responseData.reset();
  auto* fields = response.as<NCreateRSP>();
  if (!fields) return false;
  identity_.studyUID = studyUID;
  identity_.seriesUID = seriesUID;
  identity_.hardcopySeriesUID = hardcopySeriesUID;
  printer_.filmBoxInstanceUID = fields->AffectedSOPInstanceUID;

  RequestCheck check(request, fields->Status, log(), "create Basic Film Box", kFullDump);
  if (!takeNewFilmSettings(check, {configuration, printerId})) return false;
  if (presentationLutNegotiated && !takeNewLutContext(check, providerLuts)) return false;
  if (!checkFilmSessionReference(check, filmSessionUID)) return false;
  if (!scanAttributes(check, presentationLutNegotiated,
                      {tag::ImageDisplayFormat, tag::FilmOrientation, tag::FilmSizeID,
                       tag::RequestedResolutionID})) {
    return false;
  }

  auto reply = std::make_unique<DcmDataset>();
  // The dereference relies on checkFilmSessionReference, which refuses a null request and one
  // without this sequence.
  StatusCondition built = reply->insertCopy(*check.find(tag::ReferencedFilmSessionSequence));
  // The settings are written after the defaults were filled in. A failure here does not stop the
  // steps below; built carries it to the common test before the image boxes are created.
  built.keepFirstFailure(film_.writeSettings(*reply));
  if (presentationLutNegotiated) {
    // An N-CREATE without a LUT reference gets the default LUT. This has to happen before the
    // reference is written to the reply.
    if (film_.lutReference.isEmpty()) built.keepFirstFailure(referToDefaultLut(providerLuts));
    built.keepFirstFailure(putLutReferenceForRequest(*reply));
  }
  if (built.bad() ||
      !imageBoxes_.scpCreateImageBoxes(splitDisplayFormat().boxCount(), studyUID, hardcopySeriesUID,
                                       configuration.ownAETitle())) {
    return check.refuseSilently(processingFailure);
  }
  if (!check.succeeded(imageBoxes_.scpWriteReferencedImageBoxes(*reply))) return false;

  fields->DataSetType = DataSetPresent;
  responseData = std::move(reply);
  return true;
}

bool StoredPrintObject::takeNewFilmSettings(RequestCheck& check, const PrinterEntry& printer) {
  // The orientation is settled first, default included, because the check of the layout below
  // depends on it.
  if (!takeNewSettings(check, printer, {&film_.orientation})) return false;

  if (!check.take(film_.displayFormat)) return false;
  if (film_.displayFormat.isEmpty()) {
    return check.refuse(missingAttribute, "image display format missing or empty");
  }
  const FilmLayout layout = splitDisplayFormat();
  // A count of 65535 still passes and 65536 is refused, because the last image box could not be
  // numbered.
  if (!layout.isValid() || layout.boxCount() > kMostImageBoxes) {
    return check.refuseValue("illegal image display format", film_.displayFormat);
  }
  if (!offersLayout(printer, layout, film_.orientation.valueString() == "LANDSCAPE")) {
    return check.refuseValue("unsupported image display format", film_.displayFormat);
  }

  return takeNewSettings(check, printer,
                         {&film_.filmSize, &film_.magnification, &film_.smoothing,
                          &film_.borderDensity, &film_.emptyImageDensity, &film_.maxDensity,
                          &film_.minDensity, &film_.trim, &film_.configInfo, &film_.resolution});
}

bool StoredPrintObject::takeNewLutContext(RequestCheck& check,
                                          const StoredPrintPresentationLutList& providerLuts) {
  if (!takeOrDefault(check, film_.illumination, kDefaultIllumination)) return false;
  if (!takeOrDefault(check, film_.reflectedLight, kDefaultReflectedLight)) return false;
  if (!check.find(tag::ReferencedPresentationLUTSequence)) return true;
  if (!takeLutReference(check, providerLuts)) return false;
  printer_.presentationLutInstanceUID = film_.lutReference.text();
  return true;
}

// Serves N-CREATE and N-SET. It stores the reference in film_ and the table's depth kind in
// printer_, but leaves printer_.presentationLutInstanceUID to the callers, since N-SET has one
// more check to make.
bool StoredPrintObject::takeLutReference(RequestCheck& check,
                                         const StoredPrintPresentationLutList& providerLuts) {
  constexpr std::string_view kName = "referenced presentation LUT sequence";
  const DcmItem* item = check.onlyItemOf(tag::ReferencedPresentationLUTSequence);
  if (!item) return check.refuse(invalidValue, kName, " number of items != 1");

  // Without this, an item that lacks the UID could leave the reference of an earlier request in
  // place, and that would pass as the new one.
  makeAllEmpty(film_.lutReference);
  if (!check.succeeded(readAttribute(*item, film_.lutReference))) return false;
  if (film_.lutReference.isEmpty()) {
    return check.refuse(invalidValue, "no referenced SOP instance UID in ", kName);
  }
  const PresentationLut* lut = providerLuts.findByUID(film_.lutReference.text());
  if (!lut) return check.refuse(invalidValue, "presentation LUT reference cannot be resolved");

  const bool hasClass = item->containsTagWithValue(tag::ReferencedSOPClassUID);
  if (!checkReferencedClass(check, hasClass ? item->find(tag::ReferencedSOPClassUID) : nullptr,
                            uid::PresentationLUTSOPClass, kName)) {
    return false;
  }
  printer_.filmBoxLutDepthKind = lut->tableDepthKind();
  return true;
}

// Adds the default LUT to the provider's list when a film box first needs it; later ones find it
// there. An error while its UID is assigned returns before the list is changed.
StatusCondition StoredPrintObject::referToDefaultLut(StoredPrintPresentationLutList& providerLuts) {
  constexpr std::string_view kLutUID = uid::DefaultPresentationLUTInstance;
  if (!providerLuts.findByUID(kLutUID)) {
    auto identity = std::make_unique<PresentationLut>();
    RETURN_IF_BAD(identity->assignInstanceUID(kLutUID));
    providerLuts.adoptLut(std::move(identity));
  }
  // The list holds the LUT by now, from before or just adopted, so the result is not tested for
  // null.
  printer_.filmBoxLutDepthKind = providerLuts.findByUID(kLutUID)->tableDepthKind();
  return film_.lutReference.setValueText(kLutUID);
}

bool StoredPrintObject::scpUpdateFilmBox(const ViewerConfiguration& configuration,
                                         std::string_view printerId, const DcmDataset* request,
                                         DimseMessage& response,
                                         std::unique_ptr<DcmDataset>& responseData,
                                         bool presentationLutNegotiated,
                                         const StoredPrintPresentationLutList& providerLuts) {
  responseData.reset();
  auto* fields = response.as<NSetRSP>();
  if (!fields) return false;
  RequestCheck check(request, fields->Status, log(), "update Basic Film Box", kFullDump);
  if (!request) return check.refuseSilently(processingFailure);

  const PrinterEntry printer{configuration, printerId};
  // Layout, orientation, film size and resolution are not among these: a request can give them
  // only at creation, and scanAttributes refuses them below.
  const SettingList settings = {
      &film_.magnification, &film_.smoothing,  &film_.borderDensity, &film_.emptyImageDensity,
      &film_.maxDensity,    &film_.minDensity, &film_.trim,          &film_.configInfo};
  auto reply = std::make_unique<DcmDataset>();
  if (!updateSettings(check, printer, settings, *reply)) return false;
  if (presentationLutNegotiated && !updateLutContext(check, printer, providerLuts, *reply)) {
    return false;
  }
  if (!scanAttributes(check, presentationLutNegotiated)) return false;

  fields->DataSetType = DataSetPresent;
  responseData = std::move(reply);
  return true;
}

bool StoredPrintObject::updateLutContext(RequestCheck& check, const PrinterEntry& printer,
                                         const StoredPrintPresentationLutList& providerLuts,
                                         DcmItem& reply) {
  // A light value that the request lacks stays as it is and out of the reply. One sent empty is
  // stored empty, as N-SET applies no default.
  for (DcmElement* light : {&film_.illumination, &film_.reflectedLight}) {
    if (!check.find(light->tag().id())) continue;
    if (!check.take(*light) || !check.succeeded(insertCopy(reply, *light))) return false;
  }

  const DcmElement* sequence = check.find(tag::ReferencedPresentationLUTSequence);
  if (!sequence) return true;
  if (!takeLutReference(check, providerLuts)) return false;
  // The image boxes may already hold images, so a new LUT has to suit those. Images that arrive
  // later can be compared with the LUT in scpStoreHardcopyImage.
  if (printer.configuration.peerPresentationLutMatchRequired(printer.id) &&
      !imageBoxes_.allMatchLutDepth(printer_.filmBoxLutDepthKind)) {
    return check.refuse(
        invalidValue,
        "referenced presentation LUT number of entries does not match image bit depth.");
  }
  printer_.presentationLutInstanceUID = film_.lutReference.text();
  return check.succeeded(reply.insertCopy(*sequence));
}

bool StoredPrintObject::filmBoxReferencesLut(std::string_view lutUID) const {
  // A film box without a LUT has an empty reference text, which an empty lutUID would otherwise
  // match.
  return !lutUID.empty() && film_.lutReference.text() == lutUID;
}

// Leaves luts_ with one LUT at most. It is a copy, so it outlasts the provider's own entry, which
// an N-DELETE can remove.
void StoredPrintObject::adoptReferencedLut(const StoredPrintPresentationLutList& providerLuts) {
  luts_.clear();
  if (film_.lutReference.isEmpty()) return;
  if (const PresentationLut* lut = providerLuts.findByUID(film_.lutReference.text())) {
    luts_.adoptLut(std::make_unique<PresentationLut>(*lut));
    return;
  }
  // The provider does not have the LUT, so both places that name it are cleared; otherwise they
  // would refer to something that luts_ lacks.
  makeAllEmpty(film_.lutReference);
  printer_.presentationLutInstanceUID.clear();
}

// Replaces the LUT context as a whole. Nothing is checked here: the caller has to pass the depth
// kind that belongs to lutReference.
void StoredPrintObject::assignFilmBoxLutContext(const DcmUShortElement& illumination,
                                                const DcmUShortElement& reflectedLight,
                                                const DcmUIDElement& lutReference,
                                                LutDepthKind depthKind) {
  film_.illumination = illumination;
  film_.reflectedLight = reflectedLight;
  film_.lutReference = lutReference;
  printer_.presentationLutInstanceUID = lutReference.text();
  printer_.filmBoxLutDepthKind = depthKind;
}

}  // namespace zolpren
