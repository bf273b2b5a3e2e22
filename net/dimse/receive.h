#pragma once

#include <cstdint>
#include <memory>

#include "data/stream/file_streams.h"
#include "data/tree/dataset.h"
#include "net/assoc/association.h"
#include "net/dimse/message.h"
#include "net/dimse/transfer.h"

/// Receiving DIMSE messages. After a command that announces a data set, one of the three data set
/// calls must take that before the next command can be received.
///
/// Every call gives `DulCondPeerRequestedRelease` and `DulCondPeerAborted` as they are, so that the
/// caller can answer. After any other failure but a time-out before the first fragment, the place
/// in the conversation is lost and the association should be aborted.
namespace zolpren {

/// Without blocking, each wait for a PDU lasts at most the time-out, in seconds, and then gives
/// `DimseCondNoDataAvailable`, in the middle of a message too. A PDU that has begun has the
/// network's time-out to complete.
enum class DimseBlockingMode : int32_t { DimseBlocking = 0, DimseNonBlocking = 1 };
using enum DimseBlockingMode;

/// `statusDetail` receives the elements that are no field of the message, or null when there are
/// none; `commandSet` a copy of all elements.
StatusCondition receiveCommand(AscAssociation* association, DimseBlockingMode mode, int32_t timeout,
                               uint8_t& contextID, DimseMessage& message,
                               std::unique_ptr<DcmDataset>* statusDetail = nullptr,
                               std::unique_ptr<DcmDataset>* commandSet = nullptr);

/// Reads into `dataSet`, which is made on success when it is null. A data set that is damaged or
/// ends early gives `DimseCondReceiveFailed`.
StatusCondition DIMSE_receiveDataSetInMemory(AscAssociation* association, DimseBlockingMode mode,
                                             int32_t timeout, uint8_t& contextID,
                                             std::unique_ptr<DcmDataset>& dataSet,
                                             const DimseProgress& progress = {});

/// Writes the data set to `stream` as it arrives, unparsed, and flushes. When that fails the result
/// is `DimseCondOutOfResources`, and the association is ready for the response.
StatusCondition DIMSE_receiveDataSetInFile(AscAssociation* association, DimseBlockingMode mode,
                                           int32_t timeout, uint8_t& contextID,
                                           DcmWriteStream* stream,
                                           const DimseProgress& progress = {});

/// Creates or empties the file for the data set of `request`, and begins it with a meta header if
/// asked to. Fails with `DimseCondOutOfResources`; `stream` is null when the file was not made.
StatusCondition DIMSE_createFilestream(const PlainString& fileName, const CStoreRQ* request,
                                       const AscAssociation* association, uint8_t contextID,
                                       bool writeMetaHeader,
                                       std::unique_ptr<DcmFileWriteStream>& stream);

/// Drops the data set, or the rest of it, and adds what it dropped to the two counts.
StatusCondition DIMSE_discardDataSet(AscAssociation* association, DimseBlockingMode mode,
                                     int32_t timeout, uint32_t& byteCount, uint32_t& pdvCount);

/// The next PDV of the PDU at hand, or the first of the next one.
StatusCondition DIMSE_fetchNextPDV(AscAssociation* association, DimseBlockingMode mode,
                                   int32_t timeout, DulPdvItem& pdv);

}  // namespace zolpren
