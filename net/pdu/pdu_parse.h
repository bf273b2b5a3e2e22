#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "net/pdu/pdu.h"
#include "net/pdu/pdu_bytes.h"
#include "support/base/status.h"

namespace zolpren {

/// Decodes a whole A-ASSOCIATE-RQ or -AC, header included. Items may come in any order, and those
/// of unknown type are skipped. Gives `DulCondUnsupportedPeerProtocol` when the peer does not speak
/// version 1, and `DulCondIllegalPdu` when an item does not fit what encloses it or a text is too
/// long. A refused context comes out without transfer syntaxes, whatever it carried.
StatusCondition parseAssociate(std::span<const std::byte> bytes, DulAssociatePDU& pdu);

/// Takes the next PDV from the body of a P-DATA-TF; nothing when its length is impossible.
std::optional<DulPdvItem> decodePdvItem(PduReader& body);

}  // namespace zolpren
