// The requests by which a print job reaches a printer.

#include <utility>

#include "data/uid/uids.h"
#include "image/picture/mono_image.h"
#include "image/picture/picture_handle.h"
#include "print/job/references.h"
#include "print/job/stored_print.h"
#include "print/scu/image_item.h"
#include "print/scu/print_client.h"

namespace zolpren {
namespace {

// The action type for printing, the same for a film box and a film session.
constexpr uint16_t kPrintAction = 1;

/// Collects the answer to one request.
struct Answer {
  // Accepts zero and the warnings whose top four bits are 0xB: 0xB600 masked with 0xF000 gives
  // 0xB000 and passes, while 0xC600 gives 0xC000 and fails. Any failure, on the wire or in the
  // status, becomes DcmCondIllegalCall. Callers write the exchange as the argument, so it has
  // finished and filled `status` before this body reads it.
  StatusCondition judge(const StatusCondition& exchange) const {
    constexpr uint16_t kClassMask = 0xF000;
    constexpr uint16_t kWarningClass = 0xB000;
    const bool accepted = status == 0 || (status & kClassMask) == kWarningClass;
    return exchange.good() && accepted ? StatusNormal : DcmCondIllegalCall;
  }

  // Zero also means success, so after a failed exchange this value proves nothing; judge therefore
  // tests the exchange as well.
  uint16_t status = 0;
  std::unique_ptr<DcmDataset> data;
};

/// A failure leaves no `instanceUID`, so that the step can be repeated.
StatusCondition createObject(PrintAssociationClient& client, std::string_view classUID,
                             PlainString& instanceUID, DcmDataset& attributes,
                             std::unique_ptr<DcmDataset>* reply = nullptr) {
  Answer answer;
  // Success does not promise a UID: if the printer was left to choose and named none,
  // `instanceUID` is still empty.
  StatusCondition result = answer.judge(
      client.sendCreate(classUID, instanceUID, &attributes, answer.status, answer.data));
  if (result.bad()) instanceUID.clear();
  // Handed over after a refusal too, and null when no dataset came, so callers must look at the
  // result first.
  if (reply) *reply = std::move(answer.data);
  return result;
}

StatusCondition setObject(PrintAssociationClient& client, std::string_view classUID,
                          std::string_view instanceUID, DcmDataset& modifications) {
  Answer answer;
  return answer.judge(
      client.sendSet(classUID, instanceUID, modifications, answer.status, answer.data));
}

StatusCondition printObject(PrintAssociationClient& client, std::string_view classUID,
                            std::string_view instanceUID) {
  Answer answer;
  return answer.judge(
      client.sendAction(classUID, instanceUID, kPrintAction, nullptr, answer.status, answer.data));
}

StatusCondition deleteObject(PrintAssociationClient& client, std::string_view classUID,
                             PlainString& instanceUID) {
  // An object that was never created counts as deleted, which lets scuDeleteObjects run at any
  // stage of a job.
  if (instanceUID.empty()) return StatusNormal;
  Answer answer;
  // The UID is forgotten whatever the printer answers, so a failed deletion is not tried again.
  // The old value lives in a temporary until the whole expression ends, long enough for the
  // request.
  return answer.judge(client.sendDelete(classUID, std::exchange(instanceUID, {}), answer.status));
}

/// Gives the first boxes of `list` the UIDs of the references, and returns the first failure.
StatusCondition takeInstanceUIDs(auto& list, const DcmSequenceOfItems& references,
                                 std::string_view classUID) {
  // Matching is by position. With three references and two boxes the third reference is ignored;
  // with two references and three boxes the third box is not touched.
  StatusCondition result;
  size_t index = 0;
  for (const DcmItem& reference : references) {
    if (index == list.size()) break;
    const PlainString instanceUID = reference.valueString(tag::ReferencedSOPInstanceUID);
    // A reference of the wrong class is recorded as a failure but still uses up its position, so
    // the later ones reach their own boxes.
    result.keepFirstFailure(reference.valueString(tag::ReferencedSOPClassUID) == classUID
                                ? list.assignInstanceUIDAt(index, instanceUID)
                                : DcmCondIllegalCall);
    ++index;
  }
  return result;
}

}  // namespace

// Tests only that the printer answers. The status and the attributes are dropped, so even a
// response that reports an error counts as success here.
StatusCondition StoredPrintObject::scuQueryPrinter(PrintAssociationClient& client) {
  Answer answer;
  const StatusCondition exchange =
      client.sendGet(uid::PrinterSOPClass, uid::PrinterSOPInstance, {}, answer.status, answer.data);
  return exchange.good() ? StatusNormal : DcmCondIllegalCall;
}

// Decides who applies the presentation LUT and at which depth images are sent. The results, in
// printer_, steer scuSetImageBox and the LUT references of session and film, so this has to come
// before them.
StatusCondition StoredPrintObject::scuSendPresentationLut(PrintAssociationClient& client,
                                                          bool presentationLutMatchRequired,
                                                          bool presentationLutPrefersScpRendering,
                                                          bool supports12Bit) {
  // Start from rendering the LUT here at the best depth the printer takes. The early return below
  // relies on these values.
  printer_.printerAppliesLut = false;
  printer_.transmit12Bit = supports12Bit;
  if (!client.peerAcceptedPresentationLut()) {
    log().print("spooler: warning: printer does not support Presentation LUT SOP Class,\n",
                "  presentation LUT related print job settings will be ignored.");
    return StatusNormal;
  }

  // Rendered into 12 bits a LUT loses little, so then the printer gets it only if it prefers that.
  const PresentationLut* lut =
      luts_.findByUID(imageBoxes_.commonLutInstanceUID(film_.lutReference.text()));
  // An 8-bit printer is offered any usable LUT; a 12-bit printer only when its own rendering is
  // preferred. `lut` may be null when the boxes and the film have no common LUT to be found.
  if (lut && lut->usableForPrint() && (presentationLutPrefersScpRendering || !supports12Bit)) {
    if (!presentationLutMatchRequired || lut->fitsImageDepth(supports12Bit)) {
      printer_.printerAppliesLut = true;
    } else if (lut->fitsImageDepth(/*twelveBit=*/false)) {
      // The LUT has to match the image depth and does so only at 8 bits. On a 12-bit printer the
      // images are therefore reduced to 8 bits to let the printer apply it.
      printer_.printerAppliesLut = true;
      printer_.transmit12Bit = false;
    }
  }

  // When the LUT is rendered here, a default one is sent in its place, so that the printer does
  // not apply the real one a second time.
  const PresentationLut identity;
  const PresentationLut& sent = printer_.printerAppliesLut ? *lut : identity;
  DcmDataset request;
  RETURN_IF_BAD(sent.writeToItem(request, /*withSOPInstance=*/false));
  PlainString& lutUID = printer_.presentationLutInstanceUID;
  StatusCondition result = createObject(client, uid::PresentationLUTSOPClass, lutUID, request);
  // Covers a refusal, after which createObject has cleared the UID, as well as a success without a
  // name. In the second case the result is still good and the job goes on.
  if (lutUID.empty()) {
    // No film can refer to a LUT that the printer has refused or not named, so we render it.
    printer_.printerAppliesLut = false;
    // Undoes a reduction to 8 bits, which served only the LUT that the printer will now not apply.
    printer_.transmit12Bit = supports12Bit;
  }
  return result;
}

// Only one session exists at a time; scuDeleteObjects must run before the next. The LUT reference
// is added to the caller's own `attributes`. With the same flag, scuCreateFilmBox leaves it out,
// so it is sent in one of the two places and not in both.
StatusCondition StoredPrintObject::scuCreateFilmSession(PrintAssociationClient& client,
                                                        DcmDataset& attributes,
                                                        bool presentationLutInFilmSession) {
  if (!printer_.filmSessionInstanceUID.empty()) return DcmCondIllegalCall;
  if (client.peerAcceptedPresentationLut() && presentationLutInFilmSession) {
    RETURN_IF_BAD(putLutReferenceForRequest(attributes));
  }
  return createObject(client, uid::BasicFilmSessionSOPClass, printer_.filmSessionInstanceUID,
                      attributes);
}

// Needs an existing session and no current film box. The reply tells which image and annotation
// boxes the printer made, and their UIDs are what the later set requests address.
StatusCondition StoredPrintObject::scuCreateFilmBox(PrintAssociationClient& client,
                                                    bool presentationLutInFilmSession) {
  PlainString& filmBoxUID = printer_.filmBoxInstanceUID;
  if (printer_.filmSessionInstanceUID.empty() || !filmBoxUID.empty()) return DcmCondIllegalCall;

  DcmDataset request;
  RETURN_IF_BAD(insertCopy(request, film_.displayFormat));
  RETURN_IF_BAD(film_.writeGivenSettings(request));
  if (client.peerAcceptedAnnotationBox()) {
    RETURN_IF_BAD(insertCopyIfSet(request, film_.annotationFormat));
  }
  RETURN_IF_BAD(putReferenceSequence(request, tag::ReferencedFilmSessionSequence,
                                     uid::BasicFilmSessionSOPClass,
                                     printer_.filmSessionInstanceUID));
  if (client.peerAcceptedPresentationLut() && !presentationLutInFilmSession) {
    RETURN_IF_BAD(putLutReferenceForRequest(request));
  }

  std::unique_ptr<DcmDataset> reply;
  RETURN_IF_BAD(createObject(client, uid::BasicFilmBoxSOPClass, filmBoxUID, request, &reply));
  // If takeBoxUIDs fails, the film box UID stays, so scuDeleteObjects can still remove the film
  // box from the printer.
  if (reply) return takeBoxUIDs(*reply);
  // Without a dataset no image box can be addressed. The UID is dropped so that the step can be
  // repeated.
  filmBoxUID.clear();
  return DcmCondIllegalCall;
}

StatusCondition StoredPrintObject::takeBoxUIDs(const DcmItem& reply) {
  // Stands unless the reply lists image boxes. As the first failure is the one kept, annotation
  // boxes that are in order do not hide their absence.
  StatusCondition result = DcmCondTagNotFound;
  if (const auto* boxes = reply.find<DcmSequenceOfItems>(tag::ReferencedImageBoxSequence)) {
    result = takeInstanceUIDs(imageBoxes_, *boxes, uid::BasicGrayscaleImageBoxSOPClass);
  }
  // Cleared first, so that UIDs from an earlier film cannot be used when this reply lists fewer
  // annotation boxes or none.
  annotations_.clearInstanceUIDs();
  if (const auto* boxes =
          reply.find<DcmSequenceOfItems>(tag::ReferencedBasicAnnotationBoxSequence)) {
    result.keepFirstFailure(
        takeInstanceUIDs(annotations_, *boxes, uid::BasicAnnotationBoxSOPClass));
  }
  return result;
}

// Works only after scuCreateFilmBox has given the box at `index` its UID. The LUT and the polarity
// are set on the caller's `image` and stay there after the call.
StatusCondition StoredPrintObject::scuSetImageBox(PrintAssociationClient& client, size_t index,
                                                  DiPictureHandle& image,
                                                  bool asMonochrome1) const {
  const std::string_view boxUID = imageBoxes_.instanceUIDAt(index);
  if (boxUID.empty() || !image.monoImage()) return DcmCondIllegalCall;
  // Comes before the item is written, because the pixels are rendered there and must already
  // include the LUT. If the printer applies the LUT, rendering it here as well would apply it
  // twice.
  if (!printer_.printerAppliesLut) renderLutInto(image, index);

  DcmDataset request;
  DcmItem item;
  RETURN_IF_BAD(imageBoxes_.writeSetAttributesAt(index, request));
  RETURN_IF_BAD(
      writeGrayscaleImageItem(item, *image.image(), printer_.transmit12Bit, asMonochrome1));
  RETURN_IF_BAD(request.setSingleItemSequence(tag::BasicGrayscaleImageSequence, std::move(item)));
  return setObject(client, uid::BasicGrayscaleImageBoxSOPClass, boxUID, request);
}

// A box without a LUT leaves the image as it is. A LUT that cannot be applied does not stop the
// print: the image goes out with the identity shape and a warning.
void StoredPrintObject::renderLutInto(DiPictureHandle& image, size_t index) const {
  const PresentationLut* lut = lutForImageBox(index);
  if (!lut) return;
  if (!lut->applyToImage(&image)) {
    log().print("Warning: unable to activate Presentation LUT, using IDENTITY instead.");
    image.monoImage()->usePresentationShape(DiPresentationShape::Identity);
  } else if (lut->type() == PresentationLutType::table && !printer_.transmit12Bit) {
    // Eight bits hold at most 256 grey levels, so distinct output values of a table can fall
    // together.
    log().print("Warning: rendering Presentation LUT into 8-bit bitmap, ",
                "image quality loss possible.");
  }
}

// Annotations are optional: if the class was not accepted or the printer made too few boxes, the
// text is skipped with a warning and the result is success. With two boxes made, a third
// annotation finds an empty UID and is skipped.
StatusCondition StoredPrintObject::scuSetAnnotationBox(PrintAssociationClient& client,
                                                       size_t index) const {
  if (!client.peerAcceptedAnnotationBox()) {
    log().print("Warning: printer does not support Annotation Box, ignoring annotation.");
    return StatusNormal;
  }
  const std::string_view boxUID = annotations_.instanceUIDTextAt(index);
  if (boxUID.empty()) {
    log().print("Warning: not enough Annotation Boxes created by printer, ignoring annotation.");
    return StatusNormal;
  }
  DcmDataset request;
  RETURN_IF_BAD(annotations_.writeSetAttributesAt(index, request));
  return setObject(client, uid::BasicAnnotationBoxSOPClass, boxUID, request);
}

StatusCondition StoredPrintObject::scuPrintFilmBox(PrintAssociationClient& client) const {
  if (printer_.filmBoxInstanceUID.empty()) return DcmCondIllegalCall;
  return printObject(client, uid::BasicFilmBoxSOPClass, printer_.filmBoxInstanceUID);
}

StatusCondition StoredPrintObject::scuPrintFilmSession(PrintAssociationClient& client) const {
  return printObject(client, uid::BasicFilmSessionSOPClass, printer_.filmSessionInstanceUID);
}

// Deletes in the reverse order of creation, so that no object goes while another still refers to
// it. Each deletion is tried even if an earlier one failed, and the first failure is returned. The
// UIDs are empty afterwards, which is what allows a new session.
StatusCondition StoredPrintObject::scuDeleteObjects(PrintAssociationClient& client) {
  StatusCondition result =
      deleteObject(client, uid::BasicFilmBoxSOPClass, printer_.filmBoxInstanceUID);
  result.keepFirstFailure(
      deleteObject(client, uid::BasicFilmSessionSOPClass, printer_.filmSessionInstanceUID));
  // Without an accepted context the request could not be sent, and the LUT's UID is left alone.
  if (client.peerAcceptedPresentationLut()) {
    result.keepFirstFailure(
        deleteObject(client, uid::PresentationLUTSOPClass, printer_.presentationLutInstanceUID));
  }
  return result;
}

// Illumination and reflected light are copied even when there is no LUT on the printer; only the
// reference depends on its UID.
StatusCondition StoredPrintObject::putLutReferenceForRequest(DcmDataset& dataset) const {
  RETURN_IF_BAD(insertCopies(dataset, film_.illumination, film_.reflectedLight));
  if (printer_.presentationLutInstanceUID.empty()) return StatusNormal;
  return putReferenceSequence(dataset, tag::ReferencedPresentationLUTSequence,
                              uid::PresentationLUTSOPClass, printer_.presentationLutInstanceUID);
}

}  // namespace zolpren
