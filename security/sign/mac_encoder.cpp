/*
 * Serializes the signed parts of an item into a fixed buffer and passes each filled block to the
 * MAC. `encodeItem` and `encodeSignatureItem` share one walk over the elements and differ only in
 * which they let through to `encodeNode`. The stream lives as long as the encoder, so bytes it
 * still holds carry over from one call to the next, and `finish` must come last to bring them out.
 */
#include "security/sign/mac_encoder.h"

#include <optional>

#include "data/dict/tags.h"
#include "data/tree/item.h"
#include "data/values/numbers/number_elements.h"
#include "security/sign/conditions.h"
#include "security/sign/mac.h"
#include "security/sign/tag_set.h"

namespace zolpren {
namespace {

// The signature is computed from this MAC and the timestamp certifies the signature, so neither
// can be part of the input.
bool isCoveredByOwnSignature(DcmTagId id) {
  return id != tag::CertificateOfSigner && id != tag::Signature &&
         id != tag::CertifiedTimestampType && id != tag::CertifiedTimestamp;
}

}  // namespace

StatusCondition SigMACEncoder::encodeItem(DcmItem& item, SigMAC& mac, DcmXferSyntax xfer,
                                          DcmTagValueElement& signedTags,
                                          const DcmTagValueElement* tagList) {
  // Stays unset without a `tagList`, which lets every element through; a `tagList` that is empty
  // lets none through.
  std::optional<SigTagSet> wanted;
  if (tagList) wanted.emplace(*tagList);
  signedTags.makeEmpty().ignore();

  return encodeSignable(item, mac, xfer, [&](DcmElement& element) -> StatusCondition {
    if (!isTagInList(&element, wanted ? &*wanted : nullptr)) return StatusNormal;
    RETURN_IF_BAD(encodeNode(&element, mac, xfer));
    // Noted only after the element was written: if the third one fails, `signedTags` holds the
    // first two.
    return appendTag(signedTags, element.tag());
  });
}

StatusCondition SigMACEncoder::encodeSignatureItem(DcmItem& signatureItem, SigMAC& mac,
                                                   DcmXferSyntax xfer) {
  return encodeSignable(signatureItem, mac, xfer, [&](DcmElement& element) -> StatusCondition {
    if (!isCoveredByOwnSignature(element.tag())) return StatusNormal;
    return encodeNode(&element, mac, xfer);
  });
}

StatusCondition SigMACEncoder::encodeSignable(
    DcmItem& item, SigMAC& mac, DcmXferSyntax xfer,
    const std::function<StatusCondition(DcmElement&)>& encode) {
  if (!item.canEncodeIn(xfer, XS_Unknown)) return SigCondMacTransferSyntaxUnusable;

  StatusCondition result;
  item.resetTransfer();
  for (DcmElement& element : item) {
    // Elements that fail this test are skipped without an error, even when asked for by tag; their
    // absence from `signedTags` is the only sign.
    if (element.mayBeSigned() && !element.hasUnknownVR()) result = encode(element);
    // Leaves the loop instead of returning, so that `finishTransfer` still runs after a failure.
    if (result.bad()) break;
  }
  item.finishTransfer();

  // Runs after a failed element too, and an error from the MAC then takes precedence over the
  // element's own.
  RETURN_IF_BAD(flushToMac(mac));
  return result;
}

StatusCondition SigMACEncoder::finish(SigMAC& mac) {
  while (!stream_.allFlushed()) {
    stream_.flushPending();
    RETURN_IF_BAD(flushToMac(mac));
  }
  return StatusNormal;
}

StatusCondition SigMACEncoder::encodeNode(DcmNode* node, SigMAC& mac, DcmXferSyntax xfer) {
  if (!node) return DcmCondIllegalCall;
  while (true) {
    // Resumes the same node after each flush. If an encoding of 40000 bytes starts with an empty
    // buffer and fills it each time, it suspends after 16384 and 32768 bytes and leaves 7232 for a
    // later flush.
    StatusCondition result = node->writeForSignature(stream_, xfer, lengthExplicit);
    // A write that is suspended in front of an empty buffer would never get further.
    if (result != DcmCondStreamSuspended || stream_.allFlushed()) return result;
    RETURN_IF_BAD(flushToMac(mac));
  }
}

StatusCondition SigMACEncoder::flushToMac(SigMAC& mac) {
  const std::span<const std::byte> block = stream_.takeFilledBuffer();
  if (block.empty()) return StatusNormal;
  // The result is ignored, so a dump that cannot be written does not stop the MAC.
  if (dumpFile_) std::fwrite(block.data(), 1, block.size(), dumpFile_);
  return mac.addData(block);
}

bool SigMACEncoder::isTagInList(const DcmElement* element, const SigTagSet* tagList) {
  return element != nullptr && (tagList == nullptr || tagList->contains(element->tag()));
}

}  // namespace zolpren
