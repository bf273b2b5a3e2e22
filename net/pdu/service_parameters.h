#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "net/pdu/context_item.h"
#include "support/base/linked_list.h"
#include "support/base/plain_string.h"

namespace zolpren {

inline constexpr uint32_t kLongestUidText = 64;
inline constexpr uint32_t kLongestTitle = 16;
inline constexpr uint32_t kLongestVersionName = 16;
inline constexpr uint32_t kLongestAddress = 63;

/// The range in which our own maximum PDU length must lie, and its usual value.
inline constexpr int32_t kSmallestMaxPdu = 4096;
inline constexpr int32_t kLargestMaxPdu = 131072;
inline constexpr int32_t kDefaultMaxPdu = 16384;

/// The PDU header and the PDV header, which stand before a fragment in a P-DATA-TF.
inline constexpr int32_t kDataPduHeadSize = 12;

/// A SOP class extended negotiation sub-item (PS3.7 D.3.3.5).
struct DulExtNegItem {
  PlainString sopClassUID;
  std::vector<std::byte> serviceClassAppInfo;
  uint8_t reserved = 0;
};

using DulExtNegList = LinkedList<DulExtNegItem>;

/// Appends the items of `source` to `destination`.
void copyExtNegList(const DulExtNegList& source, DulExtNegList& destination);
void freeExtNegList(DulExtNegList& list);

/// The parameters of the A-ASSOCIATE service: what one side asks for and the other answers.
struct DulServiceParameters {
  PlainString applicationContextName;
  PlainString callingAPTitle;
  PlainString calledAPTitle;
  PlainString respondingAPTitle;
  /// The largest PDU that this side accepts.
  uint32_t maxPDU = 0;

  /// From an A-ASSOCIATE-RJ.
  uint16_t result = 0;
  uint16_t resultSource = 0;
  uint16_t diagnostic = 0;

  PlainString callingPresentationAddress;
  /// "host:port".
  PlainString calledPresentationAddress;

  DulContextList requestedContexts;
  /// The answers, refusals included.
  DulContextList acceptedContexts;

  uint16_t maximumOperationsInvoked = 0;
  uint16_t maximumOperationsPerformed = 0;

  PlainString callingImplementationClassUID;
  PlainString callingImplementationVersionName;
  PlainString calledImplementationClassUID;
  PlainString calledImplementationVersionName;

  /// The largest PDU that the peer accepts; 0 when it sets no limit.
  uint32_t peerMaxPDU = 0;

  /// Null when there is none. Shared with whoever set or read them.
  std::shared_ptr<DulExtNegList> requestedExtNegList;
  std::shared_ptr<DulExtNegList> acceptedExtNegList;

  bool useSecureLayer = false;
};

/// Asks for port 104 of this host, with placeholders as titles and without contexts.
void DUL_loadDefaultParameters(DulServiceParameters& parameters);

/// Forgets what an earlier request or rejection left. The maximum PDU lengths, the called
/// implementation and the choice of transport stay.
void clearServiceParameters(DulServiceParameters& parameters);

/// Empties the context lists and the extended negotiation lists, and lets go of the latter.
StatusCondition DUL_FreeServiceParameters(DulServiceParameters& parameters);

}  // namespace zolpren
