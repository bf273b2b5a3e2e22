#pragma once

#include <cstdint>

#include "net/dimse/message.h"
#include "support/base/plain_string.h"

namespace zolpren {

/// The short name of a response's status, or "Unknown Status: " and its number. The first serves
/// C-ECHO too; the last, for C-GET, knows no names at all.
PlainString DIMSE_storeStatusText(uint16_t status);
PlainString DIMSE_findStatusText(uint16_t status);
PlainString DIMSE_moveStatusText(uint16_t status);
PlainString DIMSE_getStatusText(uint16_t status);

/// The number and what it means in this kind of response: "0x0000: Success".
PlainString DIMSE_describeStatus(DimseCommandField response, uint16_t status);

}  // namespace zolpren
