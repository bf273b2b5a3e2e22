// Reading and verifying the selected signature.

#include <span>
#include <string_view>

#include "data/dict/tags.h"
#include "data/tree/item.h"
#include "data/values/numbers/number_elements.h"
#include "security/sign/signature_engine.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

// A sequence found under `id` gives null just as a missing element does, so callers report both in
// the same way.
const DcmElement* findLeaf(const DcmItem& item, DcmTagId id) {
  const DcmElement* element = item.find(id);
  return element && element->isLeafNode() ? element : nullptr;
}

/// The first value of an attribute of `item`; `whenMissing` when that cannot be had.
StatusCondition readFirstValue(const DcmItem* item, DcmTagId id, PlainString& text,
                               const StatusConstant& whenMissing) {
  // Cleared ahead of the null check, so that a call without a selection does not leave an earlier
  // result in `text`.
  text.clear();
  if (!item) return DcmCondIllegalCall;
  const DcmElement* element = findLeaf(*item, id);
  return element && element->getValueString(text).good() ? StatusNormal : whenMissing;
}

// `uid` is a view of the element's text, not a copy, and holds only while the parameters item
// keeps that element unchanged. An empty UID still gives `StatusNormal` here; `syntaxWithUID` then
// turns it into `XS_Unknown`.
StatusCondition readSyntaxUID(const DcmItem& macParameters, std::string_view& uid) {
  const DcmElement* element = findLeaf(macParameters, tag::MACCalculationTransferSyntaxUID);
  const char* text = nullptr;
  if (!element || element->getRawText(text).bad()) return SigCondMacParametersMissing;
  uid = textOrEmpty(text);
  return StatusNormal;
}

/// Unlike the table's own look-up, this takes neither a name nor the empty text.
DcmXferSyntax syntaxWithUID(std::string_view uid) {
  const DcmTransferSyntaxInfo syntax(uid);
  // Comparing with the UID of the entry found is what rejects a name: "1.2.840.10008.1.2.1" equals
  // its entry's UID, but a syntax's name does not. The empty text needs its own test, since an
  // entry's UID can itself be empty and would then match.
  return !uid.empty() && uid == syntax.xferUID() ? syntax.xferID() : XS_Unknown;
}

}  // namespace

// Rebuilds the digest from the stored parameters and lets the certificate's algorithm compare it
// with the stored signature. Missing or unusable parts are mostly looked for first, so that each
// gets its own condition before the item is digested.
StatusCondition SigSignatureEngine::verifySelectedSignature() {
  if (!selectedSignature_) return DcmCondIllegalCall;
  if (!selectedMacParameters_) return SigCondMacParametersMissing;
  // The dereference relies on `selectedCertificate_` being set whenever a signature is selected; a
  // certificate that could not be read shows up as key type `none`.
  if (selectedCertificate_->keyType() == SigKeyType::none) return SigCondCertificateMissing;

  std::string_view syntaxUID;
  RETURN_IF_BAD(readSyntaxUID(*selectedMacParameters_, syntaxUID));
  const DcmXferSyntax xfer = syntaxWithUID(syntaxUID);
  if (xfer == XS_Unknown) return SigCondMacTransferSyntaxUnusable;

  PlainString macName;
  RETURN_IF_BAD(selectedMacAlgorithm(macName));
  const std::unique_ptr<SigMAC> mac = makeMacNamed(macName);
  if (!mac) return SigCondMacNotSupported;

  // Null when the parameters hold no list. It is passed on as null, which makes `computeMac` take
  // every signable element, as it does when signing without a list.
  const auto* tagList = selectedMacParameters_->find<DcmTagValueElement>(tag::DataElementsSigned);
  const DcmElement* signatureElement = findLeaf(*selectedSignature_, tag::Signature);
  if (!signatureElement) return SigCondSignatureItemIncomplete;

  DcmTagValueElement signedTags(tag::DataElementsSigned);
  Buffer digest;
  // `signedTags` is an output that only signing stores; here it is dropped after the call.
  RETURN_IF_BAD(computeMac(*selectedSignature_, *mac, xfer, tagList, signedTags, digest));

  const std::unique_ptr<SigAlgorithm> algorithm = selectedCertificate_->makeAlgorithm();
  if (!algorithm) return SigCondCertificateMissing;
  std::span<const uint8_t> signature;
  if (signatureElement->getArrayU8(signature).bad() || signature.empty()) {
    return SigCondSignatureItemIncomplete;
  }
  bool valid = false;
  // The status tells whether the check could be carried out, and `valid` tells its outcome. A
  // mismatch therefore arrives as a good status with `valid` false and becomes
  // `SigCondSignatureInvalid`.
  RETURN_IF_BAD(algorithm->verifyDigest(digest.as<uint8_t>(), mac->macKind(), signature, valid));
  return valid ? StatusNormal : SigCondSignatureInvalid;
}

StatusCondition SigSignatureEngine::selectedMacId(uint16_t& macId) const {
  if (!selectedSignature_) return DcmCondIllegalCall;
  // A signature item without a number yields 0 and still `StatusNormal`.
  macId = readMacId(*selectedSignature_);
  return StatusNormal;
}

StatusCondition SigSignatureEngine::selectedMacTransferSyntax(PlainString& text) const {
  text.clear();
  if (!selectedMacParameters_) return DcmCondIllegalCall;
  std::string_view uid;
  RETURN_IF_BAD(readSyntaxUID(*selectedMacParameters_, uid));
  const DcmTransferSyntaxInfo syntax(syntaxWithUID(uid));
  // The "=" tells a name from a UID. A UID that the table does not know, such as "1.2.3", is
  // returned as it stands with `StatusNormal`, although `verifySelectedSignature` would refuse it.
  text = syntax.xferID() == XS_Unknown ? PlainString(uid) : concat('=', syntax.xferName());
  return StatusNormal;
}

// With a signature selected but no parameters found for it, this gives `DcmCondIllegalCall`;
// `verifySelectedSignature` tests for that case beforehand and so reports
// `SigCondMacParametersMissing`.
StatusCondition SigSignatureEngine::selectedMacAlgorithm(PlainString& text) const {
  return readFirstValue(selectedMacParameters_, tag::MACAlgorithm, text,
                        SigCondMacParametersMissing);
}

StatusCondition SigSignatureEngine::selectedSignatureUID(PlainString& text) const {
  return readFirstValue(selectedSignature_, tag::DigitalSignatureUID, text,
                        SigCondSignatureItemIncomplete);
}

StatusCondition SigSignatureEngine::selectedSignatureDateTime(PlainString& text) const {
  return readFirstValue(selectedSignature_, tag::DigitalSignatureDateTime, text,
                        SigCondSignatureItemIncomplete);
}

StatusCondition SigSignatureEngine::selectedSignedTags(DcmTagValueElement& tags) const {
  tags.makeEmpty().ignore();
  if (!selectedMacParameters_) return DcmCondIllegalCall;
  const auto* list = selectedMacParameters_->find<DcmTagValueElement>(tag::DataElementsSigned);
  if (!list) return SigCondMacParametersMissing;
  return tags.assignFrom(*list);
}

// The pointer leads into the engine's own optional, so it must not be used once the selection
// changes or the engine is gone.
const SigCertificate* SigSignatureEngine::selectedCertificate() const {
  return selectedCertificate_ ? &*selectedCertificate_ : nullptr;
}

}  // namespace zolpren
