#pragma once

#include <cstdint>
#include <span>

#include "data/tree/dataset.h"
#include "net/dimse/message.h"

/// The single elements of a command set, and the header with which every command begins. An AE
/// title may have 16 characters, any other text 64.
namespace zolpren {

// Putting. Each replaces an element of the same tag; a failure is `DimseCondBuildFailed`.

/// Unless `keepBlanks`, `text` itself loses the white space around it.
StatusCondition addString(DcmDataset& commandSet, DcmTagId tag, PlainString& text,
                          bool keepBlanks = false);
StatusCondition addUS(DcmDataset& commandSet, DcmTagId tag, uint16_t value);
StatusCondition addUL(DcmDataset& commandSet, DcmTagId tag, uint32_t value);
/// `words` are the group and the element of each tag in turn.
StatusCondition addAttributeList(DcmDataset& commandSet, DcmTagId tag,
                                 std::span<const uint16_t> words);

/// The group length that they put is a placeholder; the sender computes it.
StatusCondition DIMSE_putRequestHeader(DcmDataset& commandSet, uint16_t command, uint16_t messageID,
                                       uint16_t dataSetType);
StatusCondition DIMSE_putResponseHeader(DcmDataset& commandSet, uint16_t command,
                                        uint16_t messageIDBeingRespondedTo, uint16_t dataSetType,
                                        uint16_t status);

// Reading. An element that is absent, unreadable or too long gives `DimseCondParseFailed`.

StatusCondition DIMSE_readUSElement(const DcmDataset& commandSet, DcmTagId tag, uint16_t& value);
StatusCondition DIMSE_readULElement(const DcmDataset& commandSet, DcmTagId tag, uint32_t& value);
/// Trims the text. `padded` is told whether it ended in a blank before that.
StatusCondition getString(const DcmDataset& commandSet, DcmTagId tag, PlainString& text,
                          bool* padded = nullptr);
/// An empty element gives no list.
StatusCondition getAttributeList(const DcmDataset& commandSet, DcmTagId tag,
                                 DimseAttributeList& list);

StatusCondition deleteElem(DcmDataset& commandSet, DcmTagId tag);

// Reading and then removing; an element that cannot be read stays. The failure of a required
// element names it, while that of an optional one, which is no fault, is passed on as it is.

StatusCondition getAndDeleteUS(DcmDataset& commandSet, DcmTagId tag, uint16_t& value);
StatusCondition getAndDeleteString(DcmDataset& commandSet, DcmTagId tag, PlainString& text,
                                   bool* padded = nullptr);

StatusCondition getAndDeleteUSOpt(DcmDataset& commandSet, DcmTagId tag, uint16_t& value);
StatusCondition getAndDeleteULOpt(DcmDataset& commandSet, DcmTagId tag, uint32_t& value);
StatusCondition getAndDeleteStringOpt(DcmDataset& commandSet, DcmTagId tag, PlainString& text,
                                      bool* padded = nullptr);
StatusCondition getAndDeleteAttributeList(DcmDataset& commandSet, DcmTagId tag,
                                          DimseAttributeList& list);

StatusCondition DIMSE_parseRequestHeader(DcmDataset& commandSet, uint16_t& command,
                                         uint16_t& messageID, uint16_t& dataSetType);
StatusCondition DIMSE_parseResponseHeader(DcmDataset& commandSet, uint16_t& command,
                                          uint16_t& messageIDBeingRespondedTo,
                                          uint16_t& dataSetType, uint16_t& status);

}  // namespace zolpren
