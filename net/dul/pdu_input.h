#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "net/dul/records.h"
#include "support/base/buffer.h"
#include "support/base/status.h"

/// Takes PDUs off an association's connection: first the header, which then stays pending, later
/// the body. The end of the stream gives `DulCondNetworkClosed`. `DulCondReadTimeout` loses
/// nothing: the same call, with the same buffer, goes on where it stopped.
namespace zolpren {

/// The longest PDU that `readWholePDU` takes; 128 contexts of the greatest size need half of it.
inline constexpr uint32_t kLongestAssociatePdu = 16 << 20;

/// Makes sure that a header is pending and gives its type. Fails as `fetchPDUHead` does.
StatusCondition nextPDUEvent(DulAssociation& association, DulBlockMode mode, int32_t timeout,
                             DulPduType& type);

/// Gives the pending header, reading one if there is none. An unknown type gives
/// `DulCondUnrecognizedPdu`, and the next call drops its body; a P-DATA-TF beyond the receive limit
/// stays pending and gives `DulCondIllegalPduLength` each time.
StatusCondition fetchPDUHead(DulAssociation& association, DulBlockMode mode, int32_t timeout,
                             DulPduHeader& header);

/// Reads the body of the pending PDU into the front of `buffer`; one that does not fit gives
/// `DulCondIllegalPduLength`, and the next call drops it. Unless the time ran out, the PDU is no
/// longer pending afterwards.
StatusCondition fetchPDUBody(DulAssociation& association, DulBlockMode mode, int32_t timeout,
                             std::span<std::byte> buffer, DulPduHeader& header);

/// Reads header and body into a new buffer. This is the one read that cannot go on after a time-out
/// in the body, so it then drops the connection.
StatusCondition readWholePDU(DulAssociation& association, DulBlockMode mode, int32_t timeout,
                             Buffer& pdu, DulPduHeader& header);

/// Drops what is left of the next PDU, within the association's time-out.
StatusCondition skipPDU(DulAssociation& association);

/// Fills `buffer` from position `filled` on, and advances that. Without a connection the result is
/// `DulCondNullKey`.
StatusCondition receiveBytesTCP(DcmSocketConnection* connection, std::optional<Deadline> deadline,
                                std::span<std::byte> buffer, size_t& filled);

/// Writes the first 512 bytes of a whole PDU to the console, in hexadecimal.
void dumpPDUBytes(std::string_view name, std::span<const std::byte> pdu);

}  // namespace zolpren
