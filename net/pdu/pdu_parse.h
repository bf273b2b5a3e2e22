#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "net/pdu/pdu.h"
#include "net/pdu/pdu_bytes.h"
#include "support/base/status.h"

namespace zolpren {

/// The items and sub-items of one PDU: twice what 128 contexts hold that are full of the longest
/// UIDs. An empty item takes four bytes on the wire and over thirty times that in memory.
inline constexpr size_t kMostAssociateItems = 1 << 18;

/// Decodes a whole A-ASSOCIATE-RQ or -AC, header included. Items may come in any order, and those
/// of unknown type are skipped. Gives `DulCondUnsupportedPeerProtocol` when the peer does not speak
/// version 1, and `DulCondIllegalPdu` when an item does not fit what encloses it, a text is too
/// long or the items are too many. A refused context comes out without transfer syntaxes, whatever
/// it carried.
StatusCondition parseAssociate(std::span<const std::byte> bytes, DulAssociatePDU& pdu);

/// Takes the next PDV from the body of a P-DATA-TF; nothing when its length is impossible.
std::optional<DulPdvItem> decodePdvItem(PduReader& body);

}  // namespace zolpren
