#pragma once

#include <cstdint>
#include <string_view>

#include "data/tree/item.h"
#include "net/pdu/service_parameters.h"
#include "support/base/plain_string.h"

/// Single values of data sets and files, as the users of DIMSE need them. A getter prefers the
/// item's own element to one in a sequence, and leaves its result alone when it gives false.
namespace zolpren {

/// These remove white space in place, and return `text`.
PlainString& DIMSE_trimLeadingSpaces(PlainString& text);
PlainString& DIMSE_trimTrailingSpaces(PlainString& text);
PlainString& DIMSE_trimSpaces(PlainString& text);

/// The whole text of an element; false when it has more than `longest` characters.
bool DIMSE_getStringValue(const DcmItem& item, DcmTagId tag, PlainString& text,
                          uint32_t longest = kLongestUidText);
bool DIMSE_getUShortValue(const DcmItem& item, DcmTagId tag, uint16_t& value);

/// Both replace an element of the same tag.
bool DIMSE_putStringValue(DcmItem& item, DcmTagId tag, std::string_view text);
bool DIMSE_putUShortValue(DcmItem& item, DcmTagId tag, uint16_t value);

/// True when both UIDs were found. `stripPadding` takes one trailing blank from each.
bool DIMSE_getSOPReferenceOfDataset(const DcmItem& item, PlainString& sopClassUID,
                                    PlainString& sopInstanceUID, bool stripPadding = false);
bool DIMSE_getSOPReferenceOfFile(std::string_view fileName, PlainString& sopClassUID,
                                 PlainString& sopInstanceUID, bool stripPadding = false);

/// 0 when the size cannot be had; the greatest value for a file beyond 32 bits.
uint32_t DIMSE_fileSizeOf(std::string_view fileName);

}  // namespace zolpren
