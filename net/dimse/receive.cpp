#include "net/dimse/receive.h"

#include <utility>

#include "data/stream/memory_streams.h"
#include "net/dimse/checks.h"
#include "net/dimse/command_parse.h"
#include "net/dimse/diagnostics.h"
#include "net/dul/upper_layer.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

StatusCondition receiveFailed(const StatusCondition& kind, std::string_view text) {
  return DIMSE_wrapCondition(DimseCondReceiveFailed, StatusCondition::compose(kind, text));
}

/// The arrival of one command set or data set.
struct Reception {
  /// Hands each fragment to `consume`, up to the last one or the first failure.
  StatusCondition forEachPdv(DulPdvType type, const auto& consume) {
    for (DulPdvItem pdv; !pdv.last;) {
      RETURN_IF_BAD(DIMSE_fetchNextPDV(association, mode, timeout, pdv));
      if (pdv.type != type) return DimseCondUnexpectedPdvType;
      if (pdvCount++ == 0) contextID = pdv.contextID;
      byteCount += static_cast<uint32_t>(pdv.data.size());
      RETURN_IF_BAD(consume(pdv));
    }
    return StatusNormal;
  }

  StatusCondition checkFragment(const DulPdvItem& pdv) const {
    if (pdv.contextID != contextID) {
      const char* kind = pdv.type == DulPdvType::command ? "Command" : "Data";
      return receiveFailed(DimseCondInconsistentContextId,
                           concat("DIMSE: Different PIDs inside ", kind, " Set: ", contextID,
                                  " != ", pdv.contextID));
    }
    if (pdv.data.size() % 2 == 0) return StatusNormal;
    return StatusCondition::compose(DimseCondReceiveFailed,
                                    concat("DIMSE: Odd Fragment Length: ", pdv.data.size()));
  }

  /// Hands each checked fragment of a data set to `store`, and reports the progress.
  StatusCondition forEachDataFragment(const DimseProgress& progress, const auto& store) {
    return forEachPdv(DulPdvType::dataSet, [&](const DulPdvItem& pdv) -> StatusCondition {
      if (xfer == XS_Unknown) {
        RETURN_IF_BAD(DIMSE_checkTransferSyntax(*association, contextID, xfer));
      }
      RETURN_IF_BAD(checkFragment(pdv));
      RETURN_IF_BAD(store(pdv));
      if (dimseDebug.get() != 0) {
        printOutputLine("DIMSE receiveFileData: ", pdv.data.size(),
                        " bytes read (last: ", pdv.last ? "YES" : "NO", ")");
      }
      if (progress) progress(byteCount);
      return StatusNormal;
    });
  }

  AscAssociation* association;
  DimseBlockingMode mode;
  int32_t timeout;
  uint8_t contextID = 0;
  DcmXferSyntax xfer = XS_Unknown;
  uint64_t pdvCount = 0;
  uint32_t byteCount = 0;
};

/// Lets a data set read fragments where they lie.
class FragmentReader {
 public:
  FragmentReader(DcmDataset& dataSet, DcmGroupLengthEncoding groupLengths)
      : dataSet_(dataSet), transfer_(dataSet), groupLengths_(groupLengths) {}

  /// Wanting more is a failure once the last fragment has come.
  StatusCondition read(const DulPdvItem& pdv, DcmXferSyntax xfer) {
    if (!pdv.data.empty()) stream_.attachBuffer(pdv.data);
    if (pdv.last) stream_.markEndOfData();
    StatusCondition outcome = dataSet_.read(stream_, xfer, groupLengths_);
    stream_.detachBuffer();
    return outcome == DcmCondStreamSuspended && !pdv.last ? StatusNormal : outcome;
  }

 private:
  DcmDataset& dataSet_;
  ScopedTransfer transfer_;
  DcmGroupLengthEncoding groupLengths_;
  DcmMemoryReadStream stream_;
};

StatusCondition receiveCommandSet(Reception& reception, DcmDataset& commandSet) {
  FragmentReader reader(commandSet, groupLengthRemove);
  StatusCondition outcome =
      reception.forEachPdv(DulPdvType::command, [&](const DulPdvItem& pdv) -> StatusCondition {
        RETURN_IF_BAD(reception.checkFragment(pdv));
        StatusCondition read = reader.read(pdv, XS_LittleEndianImplicit);
        if (read.good()) return read;
        return DIMSE_wrapCondition(
            StatusCondition::compose(DimseCondReceiveFailed,
                                     "DIMSE: receiveCommand: cmdSet->read() Failed"),
            read);
      });
  if (outcome == DimseCondUnexpectedPdvType) {
    return receiveFailed(outcome, "DIMSE: Command PDV Expected");
  }
  if (outcome == DimseCondReadPdvFailed) {
    return DIMSE_wrapCondition(DimseCondReceiveFailed, outcome);
  }
  return outcome;
}

StatusCondition receiveInto(DcmDataset& dataSet, Reception& reception,
                            const DimseProgress& progress) {
  FragmentReader reader(dataSet, groupLengthUnchanged);
  return reception.forEachDataFragment(progress, [&](const DulPdvItem& pdv) -> StatusCondition {
    const StatusCondition read = reader.read(pdv, reception.xfer);
    if (read.good()) return StatusNormal;
    DIMSE_printWarning(
        *reception.association,
        concat("DIMSE_receiveDataSetInMemory: dset->read() Failed (", read.text(), ")"));
    return DimseCondReceiveFailed;
  });
}

StatusCondition writeFragment(DcmWriteStream& stream, const DulPdvItem& pdv,
                              const Reception& reception) {
  const bool taken = stream.writeBytes(pdv.data) == pdv.data.size();
  if (pdv.last) stream.flushPending();
  if (taken && stream.isGood()) return StatusNormal;

  if (!pdv.last) {
    uint32_t byteCount = 0;
    uint32_t pdvCount = 0;
    RETURN_IF_BAD(DIMSE_discardDataSet(reception.association, reception.mode, reception.timeout,
                                       byteCount, pdvCount));
  }
  return StatusCondition::compose(DimseCondOutOfResources,
                                  "DIMSE_receiveDataSetInFile: Cannot write to file");
}

}  // namespace

StatusCondition DIMSE_fetchNextPDV(AscAssociation* association, DimseBlockingMode mode,
                                   int32_t timeout, DulPdvItem& pdv) {
  DulAssociation* upperLayer = association ? association->upperLayer.get() : nullptr;
  if (checkAssociationKey(upperLayer).bad()) return DimseCondIllegalAssociation;
  if (DUL_AdvancePDV(upperLayer, pdv).good()) return StatusNormal;

  const bool blocking = mode == DimseBlocking;
  if (!blocking && upperLayer->connection && !ASC_hasPendingData(association, timeout)) {
    return DimseCondNoDataAvailable;
  }
  StatusCondition outcome =
      DUL_ReceivePDVs(upperLayer, blocking ? DulBlockMode::blocking : DulBlockMode::timed, timeout);
  if (outcome == DulCondPDataArrived) {
    outcome = DUL_AdvancePDV(upperLayer, pdv);
    if (outcome.good()) return outcome;
  }
  if (outcome == DulCondNullKey) return DimseCondIllegalAssociation;
  // Ends of the association, which the caller answers or cleans up after.
  if (outcome == DulCondPeerRequestedRelease || outcome == DulCondPeerConfirmedRelease ||
      outcome == DulCondPeerAborted) {
    return outcome;
  }
  return DIMSE_wrapCondition(DimseCondReadPdvFailed, outcome);
}

StatusCondition receiveCommand(AscAssociation* association, DimseBlockingMode mode, int32_t timeout,
                               uint8_t& contextID, DimseMessage& message,
                               std::unique_ptr<DcmDataset>* statusDetail,
                               std::unique_ptr<DcmDataset>* commandSet) {
  if (statusDetail) statusDetail->reset();
  if (commandSet) commandSet->reset();
  const bool trace = dimseDebug.get() != 0;
  if (trace) printOutputLine("DIMSE receiveCommand");
  RETURN_IF_BAD(checkReadyForMessages(association));

  DcmDataset command;
  Reception reception{association, mode, timeout};
  RETURN_IF_BAD(receiveCommandSet(reception, command));
  if (trace) {
    printOutputLine("DIMSE receiveCommand: ", reception.pdvCount, " pdv's (", reception.byteCount,
                    " bytes), presID=", reception.contextID);
  }
  RETURN_IF_BAD(DIMSE_checkTransferSyntax(*association, reception.contextID, reception.xfer));
  if (dimseSaveMessagesToFiles.get()) {
    DIMSE_debugFileName(&command, /*isCommand=*/true, /*isReceive=*/true);
  }
  if (commandSet) *commandSet = std::make_unique<DcmDataset>(command);
  traceCommandSet("DIMSE Command Received:", command);

  contextID = reception.contextID;
  RETURN_IF_BAD(DIMSE_parseCmdObject(message, command));
  RETURN_IF_BAD(DIMSE_checkMessageFields(*association, message));
  if (statusDetail && commandElementCount(command) > 0) {
    *statusDetail = std::make_unique<DcmDataset>(std::move(command));
  }
  return StatusNormal;
}

StatusCondition DIMSE_receiveDataSetInMemory(AscAssociation* association, DimseBlockingMode mode,
                                             int32_t timeout, uint8_t& contextID,
                                             std::unique_ptr<DcmDataset>& dataSet,
                                             const DimseProgress& progress) {
  RETURN_IF_BAD(checkReadyForMessages(association));
  auto created = dataSet ? nullptr : std::make_unique<DcmDataset>();
  Reception reception{association, mode, timeout};
  RETURN_IF_BAD(receiveInto(created ? *created : *dataSet, reception, progress));

  if (created) dataSet = std::move(created);
  if (dimseSaveMessagesToFiles.get()) {
    DIMSE_debugFileName(dataSet.get(), /*isCommand=*/false, /*isReceive=*/true);
  }
  contextID = reception.contextID;
  return StatusNormal;
}

StatusCondition DIMSE_receiveDataSetInFile(AscAssociation* association, DimseBlockingMode mode,
                                           int32_t timeout, uint8_t& contextID,
                                           DcmWriteStream* stream, const DimseProgress& progress) {
  if (!association || !association->parameters || !stream) return DimseCondNullKey;
  Reception reception{association, mode, timeout};
  StatusCondition outcome = reception.forEachDataFragment(
      progress, [&](const DulPdvItem& pdv) { return writeFragment(*stream, pdv, reception); });
  contextID = reception.contextID;
  return outcome;
}

StatusCondition DIMSE_discardDataSet(AscAssociation* association, DimseBlockingMode mode,
                                     int32_t timeout, uint32_t& byteCount, uint32_t& pdvCount) {
  Reception reception{association, mode, timeout};
  StatusCondition outcome = reception.forEachPdv(
      DulPdvType::dataSet, [](const DulPdvItem& /*pdv*/) { return StatusCondition(); });
  byteCount += reception.byteCount;
  pdvCount += static_cast<uint32_t>(reception.pdvCount);
  return outcome;
}

}  // namespace zolpren
