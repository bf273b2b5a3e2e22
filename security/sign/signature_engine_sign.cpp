// Making a signature. Both of its items are complete before either joins the attached item.

#include <span>
#include <string_view>
#include <utility>

#include "data/dict/tags.h"
#include "data/tree/item.h"
#include "data/uid/uid_generator.h"
#include "data/values/numbers/number_elements.h"
#include "data/values/text/date_time_elements.h"
#include "security/sign/signature_engine.h"
#include "security/sign/timestamp.h"

namespace zolpren {
namespace {

std::string_view uidOf(DcmXferSyntax xfer) { return DcmTransferSyntaxInfo(xfer).xferUID(); }

// The MAC, the key type and the transfer syntax are put to the profile in that order, and the
// first refusal decides which condition the caller sees.
StatusCondition checkChoices(const SigSecurityProfile& profile, const SigPrivateKey& key,
                             const SigMAC& mac, DcmXferSyntax xfer) {
  if (!profile.acceptsMac(mac)) return SigCondMacNotAllowed;
  if (!profile.acceptsKeyType(key.keyType())) return SigCondAlgorithmNotAllowed;
  if (!profile.acceptsTransferSyntax(xfer)) return SigCondTransferSyntaxNotAllowed;
  // Nobody could verify a signature that cannot name its transfer syntax.
  return uidOf(xfer).empty() ? SigCondMacTransferSyntaxUnusable : StatusNormal;
}

/// What a signature item holds before the signature, which covers most of it.
StatusCondition beginSignatureItem(DcmItem& item, uint16_t macId,
                                   const SigCertificate& certificate) {
  PlainString now;
  SigSignatureEngine::currentDateTime(now);
  // The same number later goes into the parameters item; it is the only link between the two, so
  // both must be given the same `macId`.
  RETURN_IF_BAD(item.setElementU16(tag::MACIDNumber, macId));
  RETURN_IF_BAD(item.setElementString(tag::DigitalSignatureUID, createUniqueUID()));
  RETURN_IF_BAD(item.setElementString(tag::DigitalSignatureDateTime, now));
  return certificate.writeToItem(item);
}

// Runs after the digest is made, so neither the Signature element nor the timestamp elements
// written here can be part of what that digest covers.
StatusCondition completeSignatureItem(DcmItem& item, const SigAlgorithm& algorithm,
                                      std::span<const uint8_t> digest, SigMacType macType,
                                      SigTimestamp* timestamp) {
  Buffer room;
  RETURN_IF_BAD(room.allocate(algorithm.signatureLength()));
  uint32_t length = 0;
  RETURN_IF_BAD(algorithm.signDigest(digest, macType, room.as<uint8_t>(), length));
  // `signatureLength()` only sizes the buffer, while `signDigest` reports what it really wrote:
  // with room for 72 bytes and a `length` of 70, just the first 70 are stored and stamped. The
  // span points into `room`, so it must not be kept after this function returns.
  const std::span<const uint8_t> signature = room.as<uint8_t>().first(length);

  RETURN_IF_BAD(item.setElementArrayU8(DcmTagDescriptor(tag::Signature, EVR_OB), signature));
  if (!timestamp) return StatusNormal;
  // The stamp is obtained over the finished signature bytes before it is written. If either step
  // fails, the whole signature is given up, because the caller returns before appending anything.
  RETURN_IF_BAD(timestamp->stampSignature(signature));
  return timestamp->writeToItem(item);
}

// Stores what a verifier needs to repeat the calculation: the transfer syntax, the MAC name and
// the list of signed tags. It needs `signedTags` as `computeMac` left it, and stores a copy
// because the original is a local of the caller.
StatusCondition fillMacParameters(DcmItem& item, uint16_t macId, DcmXferSyntax xfer,
                                  const SigMAC& mac, const DcmTagValueElement& signedTags) {
  RETURN_IF_BAD(item.setElementU16(tag::MACIDNumber, macId));
  RETURN_IF_BAD(item.setElementString(tag::MACCalculationTransferSyntaxUID, uidOf(xfer)));
  RETURN_IF_BAD(item.setElementString(tag::MACAlgorithm, mac.macName()));
  return item.insertCopy(signedTags);
}

}  // namespace

StatusCondition SigSignatureEngine::addSignature(const SigPrivateKey& key,
                                                 const SigCertificate& certificate, SigMAC& mac,
                                                 const SigSecurityProfile& profile,
                                                 DcmXferSyntax xfer,
                                                 const DcmTagValueElement* tagList,
                                                 SigTimestamp* timestamp) {
  if (!item_) return DcmCondIllegalCall;
  if (!key.fitsCertificate(certificate)) return SigCondKeyCertificateMismatch;
  RETURN_IF_BAD(checkChoices(profile, key, mac, xfer));
  // A signature could join such a sequence only by replacing what it holds.
  if (holdsUnreadableSequence()) return SigCondSignaturesUnreadable;

  // The profile completes a copy, so the caller's list stays as it was. Without a list this stays
  // null, the profile's completion step is skipped, and `computeMac` is given null.
  std::unique_ptr<DcmTagValueElement> tagsToSign;
  if (tagList) {
    tagsToSign = duplicateOf(*tagList);
    RETURN_IF_BAD(profile.completeSignedTagList(*item_, *tagsToSign));
  }

  uint16_t macId = 0;
  RETURN_IF_BAD(allocateMacId(macId));
  auto signature = std::make_unique<DcmItem>();
  // The number, UID, date and certificate must be in the item before `computeMac`, which digests
  // this item too. Changing a covered element afterwards would make a later verification compute a
  // different digest.
  RETURN_IF_BAD(beginSignatureItem(*signature, macId, certificate));

  const std::unique_ptr<SigAlgorithm> algorithm = key.makeAlgorithm();
  if (!algorithm) return StatusMemoryExhausted;
  DcmTagValueElement signedTags(tag::DataElementsSigned);
  Buffer digest;
  RETURN_IF_BAD(computeMac(*signature, mac, xfer, tagsToSign.get(), signedTags, digest));
  // The kind of MAC goes along with the digest; verification passes the kind of its own MAC to
  // `verifyDigest`, so the two have to agree.
  RETURN_IF_BAD(completeSignatureItem(*signature, *algorithm, digest.as<uint8_t>(), mac.macKind(),
                                      timestamp));

  auto parameters = std::make_unique<DcmItem>();
  RETURN_IF_BAD(fillMacParameters(*parameters, macId, xfer, mac, signedTags));
  return appendSignature(std::move(signature), std::move(parameters));
}

void SigSignatureEngine::currentDateTime(PlainString& text) {
  DcmDateTimeElement::currentDateTimeText(text, /*seconds=*/true, /*fraction=*/true,
                                          /*timeZone=*/true)
      .ignore();
}

}  // namespace zolpren
