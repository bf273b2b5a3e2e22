#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "data/tree/dataset.h"
#include "net/assoc/association.h"
#include "net/dimse/message.h"
#include "net/dimse/transfer.h"
#include "support/platform/locks.h"

namespace zolpren {

/// Whether sequences and items are sent with their lengths.
inline constinit LockedGlobal<DcmEncodingType> dimseSendEncodingType{lengthExplicit};

/// Our own limit on the P-DATA-TF PDUs that we send, beside the peer's. Below 24 nothing can be.
inline constinit LockedGlobal<uint32_t> dimseMaxOutgoingPduSize{UINT32_MAX};

/// Sends a command and, if it announces one, a data set: `dataSet`, or else the one in the file.
///
/// The texts of `message` are trimmed. The elements of `statusDetail` move into the command, where
/// they replace those of the same tag. `commandSet` receives a copy of what was sent, or null.
///
/// Nothing is sent when the message breaks a rule of `DIMSE_checkMessageFields`, the context is not
/// usable, or the data set is missing or cannot be had in the context's transfer syntax. The last
/// two, and a failure on the way, give `DimseCondSendFailed`.
StatusCondition sendMessage(AscAssociation* association, uint8_t contextID, DimseMessage& message,
                            DcmDataset* statusDetail, DcmDataset* dataSet,
                            std::optional<std::string_view> dataFileName,
                            const DimseProgress& progress = {},
                            std::unique_ptr<DcmDataset>* commandSet = nullptr);

StatusCondition DIMSE_sendMessageWithDataset(AscAssociation* association, uint8_t contextID,
                                             DimseMessage& message,
                                             DcmDataset* statusDetail = nullptr,
                                             DcmDataset* dataSet = nullptr,
                                             const DimseProgress& progress = {},
                                             std::unique_ptr<DcmDataset>* commandSet = nullptr);

StatusCondition DIMSE_sendMessageWithFile(AscAssociation* association, uint8_t contextID,
                                          DimseMessage& message, DcmDataset* statusDetail,
                                          std::string_view dataFileName,
                                          const DimseProgress& progress = {},
                                          std::unique_ptr<DcmDataset>* commandSet = nullptr);

/// Encodes a command set or a data set into the association's send buffer, one block at a time,
/// and sends each block as a PDV. Its group lengths are brought up to date and its padding removed.
StatusCondition sendDcmDataset(AscAssociation& association, DcmDataset& dataSet, uint8_t contextID,
                               DcmXferSyntax xfer, DulPdvType type,
                               const DimseProgress& progress = {});

}  // namespace zolpren
