#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>

#include "data/base/transfer_syntax.h"
#include "data/stream/memory_streams.h"
#include "support/base/status.h"

namespace zolpren {

class DcmElement;
class DcmItem;
class DcmNode;
class DcmTagValueElement;
class SigMAC;
class SigTagSet;

/// Feeds a MAC the byte stream that a signature covers (PS3.3 C.12.1.1.3.1.2), block by block, so
/// that the stream is never held whole. Call `encodeItem`, `encodeSignatureItem` and `finish`.
///
/// An item that cannot be written in the transfer syntax gives `SigCondMacTransferSyntaxUnusable`
/// before any of it is fed.
class SigMACEncoder {
 public:
  SigMACEncoder() : stream_(buffer_) {}
  virtual ~SigMACEncoder() = default;

  /// Every block also goes to `file`, which is borrowed; null for none.
  void setDumpFile(std::FILE* file) { dumpFile_ = file; }

  /// Encodes those of the item's own elements that may be signed and that `tagList` names, or all
  /// of them for null, and leaves their tags in `signedTags`. A sequence is taken whole, with any
  /// signatures of its items.
  StatusCondition encodeItem(DcmItem& item, SigMAC& mac, DcmXferSyntax xfer,
                             DcmTagValueElement& signedTags,
                             const DcmTagValueElement* tagList = nullptr);

  /// Encodes all of the item but the certificate, the signature itself and the timestamp.
  StatusCondition encodeSignatureItem(DcmItem& signatureItem, SigMAC& mac, DcmXferSyntax xfer);

  /// Feeds whatever the stream still holds.
  StatusCondition finish(SigMAC& mac);

  /// The node's transfer must have been reset. Null is `DcmCondIllegalCall`.
  StatusCondition encodeNode(DcmNode* node, SigMAC& mac, DcmXferSyntax xfer);

  /// Feeds the filled part of the buffer, which empties it.
  StatusCondition flushToMac(SigMAC& mac);

  /// No element is in no list; every element is in the null list.
  static bool isTagInList(const DcmElement* element, const SigTagSet* tagList);

 private:
  static constexpr size_t kBlockSize = 16384;

  /// One transfer of `item`, in which `encode` sees each element that may be signed.
  StatusCondition encodeSignable(DcmItem& item, SigMAC& mac, DcmXferSyntax xfer,
                                 const std::function<StatusCondition(DcmElement&)>& encode);

  std::array<std::byte, kBlockSize> buffer_{};
  DcmMemoryWriteStream stream_;
  std::FILE* dumpFile_ = nullptr;
};

}  // namespace zolpren
