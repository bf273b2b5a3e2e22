/*
 * Reads PDUs from a connection in resumable steps. The progress lives in `association.input`: how
 * many bytes of header and body have arrived, the parsed header, and whether the body is to be
 * dropped. `fetchPDUHead` is the entry to the rest: it first clears away a body marked for
 * dropping, then reads a header unless one is pending. `fetchPDUBody` and `readWholePDU` build on
 * it, and `receiveBytesTCP` does the reading for them all. Since the counters advance with the
 * bytes received, a call that timed out can be repeated.
 */
#include "net/dul/pdu_input.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "net/conditions.h"
#include "net/dul/transport_connection.h"
#include "net/pdu/pdu_bytes.h"
#include "support/console/console.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

// Without a value the read may block for good. If the ARTIM timer is running, the time counts from
// its start: a time-out of 30 seconds with a timer started 10 seconds ago leaves 20, and repeated
// calls do not extend it. Without the timer each call gets the full period.
std::optional<Deadline> deadlineFor(const DulAssociation& association, DulBlockMode mode,
                                    int32_t timeout) {
  if (mode == DulBlockMode::blocking) return std::nullopt;
  const int32_t seconds = timeout == kAssociationTimeout ? association.readTimeout : timeout;
  return Deadline(seconds, association.artimStart.value_or(Deadline::Clock::now()));
}

// On a live connection this has to wait until the whole body has been taken off the stream, or its
// remaining bytes would be read as the next header.
void awaitNextHeader(DulPduInput& input) {
  input.headerBytesRead = 0;
  input.bodyBytesRead = 0;
  input.dropsBody = false;
}

// `filled` belongs to the caller and grows with each partial read, so bytes that came before a
// time-out or an interruption still count.
StatusCondition fill(DcmSocketConnection& connection, std::optional<Deadline> deadline,
                     std::span<std::byte> buffer, size_t& filled) {
  while (filled < buffer.size()) {
    if (deadline && !connection.isDataAvailable(deadline->secondsLeft())) return DulCondReadTimeout;
    // A read that fails without setting `errno` would otherwise be judged by an old value, and a
    // stale EINTR would keep the loop going.
    errno = 0;
    const int32_t count = connection.readBytes(buffer.subspan(filled));
    if (count > 0) {
      filled += static_cast<size_t>(count);
    } else if (connection.missedReadDeadline()) {
      return DulCondReadTimeout;
    } else if (count == 0 || errno != EINTR) {
      return DulCondNetworkClosed;
    }
  }
  return StatusNormal;
}

StatusCondition readPDUTCPHead(DulAssociation& association, std::optional<Deadline> deadline) {
  DulPduInput& input = association.input;
  RETURN_IF_BAD(receiveBytesTCP(association.connection.get(), deadline, input.headerBytes,
                                input.headerBytesRead));
  // The header is parsed only once all its bytes are there; after a time-out the next call goes on
  // at `headerBytesRead`.
  input.header = PduReader(input.headerBytes).readPduHeader();
  input.dropsBody = false;
  const DulPduType type = input.header.type;
  if (type >= DulPduType::associateRQ && type <= DulPduType::abort) return StatusNormal;
  // Its length still frames it, so its body is dropped by the next read, not taken for PDUs.
  input.dropsBody = true;
  return withDetail(DulCondUnrecognizedPdu, formatText("%2x", toUnderlying(type)));
}

/// Reads what is left of the pending body into scratch space, in pieces, and then awaits the next
/// header. A time-out keeps the count, so that a later call goes on.
StatusCondition skipBody(DulAssociation& association, std::optional<Deadline> deadline) {
  DulPduInput& input = association.input;
  std::array<std::byte, 1024> scratch;
  size_t& skipped = input.bodyBytesRead;
  while (skipped < input.header.length) {
    const auto piece =
        std::span(scratch).first(std::min(scratch.size(), input.header.length - skipped));
    size_t filled = 0;
    StatusCondition outcome =
        receiveBytesTCP(association.connection.get(), deadline, piece, filled);
    // The count is updated before the outcome is looked at, so a partly read piece is not lost. A
    // body of 3000 bytes is read as 1024, 1024 and 952; if time runs out 100 bytes into the second
    // piece, the count stands at 1124 and 1876 remain.
    skipped += filled;
    if (outcome.bad()) return outcome;
  }
  awaitNextHeader(input);
  return StatusNormal;
}

StatusCondition readPDUTCPBody(DulAssociation& association, DulBlockMode mode, int32_t timeout,
                               std::span<std::byte> buffer, DulPduHeader& header) {
  RETURN_IF_BAD(fetchPDUHead(association, mode, timeout, header));
  if (header.length > buffer.size()) {
    association.input.dropsBody = true;
    return DulCondIllegalPduLength;
  }
  // The buffer is cut to the announced length, so that no byte of the following PDU is taken.
  // Reading starts at `bodyBytesRead`, which is why a repeated call needs the same buffer.
  return receiveBytesTCP(association.connection.get(), deadlineFor(association, mode, timeout),
                         buffer.first(header.length), association.input.bodyBytesRead);
}

}  // namespace

StatusCondition nextPDUEvent(DulAssociation& association, DulBlockMode mode, int32_t timeout,
                             DulPduType& type) {
  DulPduHeader header;
  RETURN_IF_BAD(fetchPDUHead(association, mode, timeout, header));
  type = header.type;
  return StatusNormal;
}

StatusCondition fetchPDUHead(DulAssociation& association, DulBlockMode mode, int32_t timeout,
                             DulPduHeader& header) {
  DulPduInput& input = association.input;
  input.mode = mode;
  const auto deadline = deadlineFor(association, mode, timeout);
  // Dropping the old body ends its pending state, so the next line then reads a new header. Both
  // share one deadline.
  if (input.isPending() && input.dropsBody) RETURN_IF_BAD(skipBody(association, deadline));
  if (!input.isPending()) RETURN_IF_BAD(readPDUTCPHead(association, deadline));
  header = input.header;
  if (header.type == DulPduType::data && header.length > association.receiveLimit) {
    return StatusCondition::compose(DulCondIllegalPduLength,
                                    concat("DUL Illegal PDU Length ", header.length,
                                           ".  Max expected ", association.receiveLimit));
  }
  return StatusNormal;
}

StatusCondition fetchPDUBody(DulAssociation& association, DulBlockMode mode, int32_t timeout,
                             std::span<std::byte> buffer, DulPduHeader& header) {
  StatusCondition outcome = readPDUTCPBody(association, mode, timeout, buffer, header);
  // A body that was refused unread is still framed by its length, and the next read drops it.
  if (outcome != DulCondReadTimeout && !association.input.dropsBody) {
    awaitNextHeader(association.input);
  }
  return outcome;
}

StatusCondition readWholePDU(DulAssociation& association, DulBlockMode mode, int32_t timeout,
                             Buffer& pdu, DulPduHeader& header) {
  pdu.reset();
  RETURN_IF_BAD(fetchPDUHead(association, mode, timeout, header));
  // The length comes from the peer, so it is checked before memory is allocated for it. The header
  // stays pending.
  if (header.length > kLongestAssociatePdu) return DulCondIllegalPduLength;
  RETURN_IF_BAD(pdu.allocate(header.wireSize()));
  std::ranges::copy(association.input.headerBytes, pdu.data());

  const auto body = pdu.bytes().subspan(kPduHeaderSize);
  // The header is already pending, so this call reads body bytes only. They land behind the header
  // copied above, which makes the PDU contiguous.
  StatusCondition outcome = fetchPDUBody(association, mode, timeout, body, header);
  // A later call would start with an empty buffer while `bodyBytesRead` still counted the bytes
  // lost with the old one.
  if (outcome == DulCondReadTimeout) dropTransportConnection(association);
  return outcome;
}

StatusCondition skipPDU(DulAssociation& association) {
  DulPduHeader header;
  RETURN_IF_BAD(fetchPDUHead(association, DulBlockMode::timed, kAssociationTimeout, header));
  return skipBody(association, deadlineFor(association, DulBlockMode::timed, kAssociationTimeout));
}

StatusCondition receiveBytesTCP(DcmSocketConnection* connection, std::optional<Deadline> deadline,
                                std::span<std::byte> buffer, size_t& filled) {
  if (!connection) return DulCondNullKey;
  // A readable socket may hold only part of a TLS record, so the read itself is bounded too.
  connection->setReadDeadline(deadline);
  StatusCondition outcome = fill(*connection, deadline, buffer, filled);
  // The deadline is lifted on success and failure alike, so it does not carry over to later reads
  // on this connection.
  connection->setReadDeadline(std::nullopt);
  return outcome;
}

void dumpPDUBytes(std::string_view name, std::span<const std::byte> pdu) {
  constexpr size_t kLongestDump = 512;
  constexpr size_t kBytesPerLine = 16;
  // The PDU must be at least as long as its header, because the subtraction is unsigned. The
  // length is taken before the dump is shortened: for 600 bytes the text says 594, followed by 32
  // lines of 16 bytes.
  PlainString text = concat("PDU Type: ", name, ", PDU Length: ", pdu.size() - kPduHeaderSize,
                            " + 6 bytes PDU header\n");
  if (pdu.size() > kLongestDump) {
    text += "Only dumping 512 bytes.\n";
    pdu = pdu.first(kLongestDump);
  }
  for (size_t i = 0; i < pdu.size(); ++i) {
    text += formatText("  %02x", std::to_integer<unsigned>(pdu[i]));
    if ((i + 1) % kBytesPerLine == 0) text += '\n';
  }
  printOutputLine(text);
}

}  // namespace zolpren
