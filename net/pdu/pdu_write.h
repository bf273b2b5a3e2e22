#pragma once

#include <cstddef>
#include <span>

#include "net/pdu/pdu.h"
#include "support/base/status.h"

/// Turns built PDU records into bytes. `written` receives their number; a buffer that is too short
/// gives `DulCondCodingError`.
namespace zolpren {

/// Needs `pdu.wireSize()` bytes. A PDU without contexts, or with a context that has no transfer
/// syntax, gives `DulCondListError`.
StatusCondition serializeAssociatePDU(const DulAssociatePDU& pdu, std::span<std::byte> buffer,
                                      size_t& written);

StatusCondition streamRejectReleaseAbortPDU(const DulRejectReleaseAbortPDU& pdu,
                                            std::span<std::byte> buffer, size_t& written);

/// Writes what precedes the fragment, so that this can be sent from where it lies.
StatusCondition streamDataPDUHead(const DulDataPDU& pdu, std::span<std::byte> buffer,
                                  size_t& written);

}  // namespace zolpren
