#include "net/dimse/send.h"

#include <algorithm>
#include <utility>

#include "data/file/file_format.h"
#include "data/stream/memory_streams.h"
#include "net/dimse/checks.h"
#include "net/dimse/command_build.h"
#include "net/dimse/diagnostics.h"
#include "net/dul/upper_layer.h"
#include "support/console/console.h"
#include "support/platform/system_error.h"

namespace zolpren {
namespace {

/// The longest element header must fit into a block, or the writer could not move on.
constexpr int64_t kSmallestBlock = 12;

StatusCondition refuseToSend(const AscAssociation& association, const auto&... warning) {
  DIMSE_printWarning(association, concat(warning...));
  return DimseCondSendFailed;
}

/// The data set that goes with a message: the caller's, or that of a file.
class OutgoingData {
 public:
  StatusCondition choose(const AscAssociation& association, DcmDataset* given,
                         std::optional<std::string_view> fileName, DcmXferSyntax xfer) {
    dataSet_ = given;
    if (given && fileName) {
      DIMSE_printWarning(association,
                         "sendData: both object and file specified (sending object only)");
    } else if (fileName) {
      load(association, *fileName);
    }
    if (!dataSet_) return refuseToSend(association, "sendMessage: no dataset to send\n");
    if (dataSet_->canEncodeIn(xfer)) return StatusNormal;

    return refuseToSend(association, "sendMessage: unable to convert ",
                        given ? PlainString("dataset") : concat("DICOM file '", *fileName, "'"),
                        "\nfrom '",
                        DcmTransferSyntaxInfo(dataSet_->originalTransferSyntax()).xferName(),
                        "' transfer syntax to '", DcmTransferSyntaxInfo(xfer).xferName(), "'.\n");
  }

  DcmDataset* dataSet() const { return dataSet_; }

 private:
  void load(const AscAssociation& association, std::string_view fileName) {
    errno = 0;
    const StatusCondition loaded = file_.emplace().loadFromFile(fileName);
    if (loaded.good()) {
      dataSet_ = &file_->dataset();
      return;
    }
    const PlainString reason = errno != 0 ? systemErrorText() : loaded.text();
    DIMSE_printWarning(association, concat("sendMessage: cannot open dicom file (", fileName,
                                           "): ", reason, '\n'));
  }

  std::optional<DcmFileFormat> file_;
  DcmDataset* dataSet_ = nullptr;
};

StatusCondition moveElements(DcmDataset& source, DcmDataset& target) {
  while (auto element = source.remove(uint32_t{0})) {
    RETURN_IF_BAD(target.insert(std::move(element), /*replaceOld=*/true));
  }
  return StatusNormal;
}

/// Always even, so that an odd fragment has room for its padding. Empty when no block can be made.
std::span<std::byte> blockOf(AscAssociation& association) {
  const int64_t ownLimit = int64_t{dimseMaxOutgoingPduSize.get()} - kDataPduHeadSize;
  const int64_t bufferSize = std::ssize(association.sendBuffer.bytes());
  const int64_t longest = std::min({int64_t{association.sendPDVLength}, bufferSize, ownLimit});
  const int64_t size = longest - longest % 2;
  if (size < kSmallestBlock) return {};
  return association.sendBuffer.bytes().first(static_cast<size_t>(size));
}

StatusCondition sendFragment(AscAssociation& association, const DulPdvItem& pdv) {
  if (dimseDebug.get() != 0) {
    printOutputLine("DIMSE sendDcmDataset: sending ", pdv.data.size(), " bytes");
  }
  const StatusCondition sent = DUL_SendPDVs(association.upperLayer.get(), {&pdv, 1});
  return sent.good() ? sent : DIMSE_wrapCondition(DimseCondSendFailed, sent);
}

}  // namespace

StatusCondition sendMessage(AscAssociation* association, uint8_t contextID, DimseMessage& message,
                            DcmDataset* statusDetail, DcmDataset* dataSet,
                            std::optional<std::string_view> dataFileName,
                            const DimseProgress& progress,
                            std::unique_ptr<DcmDataset>* commandSet) {
  if (commandSet) commandSet->reset();
  RETURN_IF_BAD(checkReadyForMessages(association));
  RETURN_IF_BAD(DIMSE_checkMessageFields(*association, message));
  DcmXferSyntax xfer = XS_Unknown;
  RETURN_IF_BAD(DIMSE_contextSuitsMessage(*association, message, contextID, xfer));
  std::unique_ptr<DcmDataset> command;
  RETURN_IF_BAD(DIMSE_buildCmdObject(message, command));
  if (statusDetail) RETURN_IF_BAD(moveElements(*statusDetail, *command));
  OutgoingData data;
  if (messageHasDataSet(message)) {
    RETURN_IF_BAD(data.choose(*association, dataSet, dataFileName, xfer));
  }

  const bool save = dimseSaveMessagesToFiles.get();
  if (save) DIMSE_debugFileName(command.get(), /*isCommand=*/true, /*isReceive=*/false);
  if (commandSet) *commandSet = std::make_unique<DcmDataset>(*command);
  traceCommandSet("DIMSE Command To Send:", *command);
  RETURN_IF_BAD(sendDcmDataset(*association, *command, contextID, XS_LittleEndianImplicit,
                               DulPdvType::command));

  if (!data.dataSet()) return StatusNormal;
  if (save) DIMSE_debugFileName(data.dataSet(), /*isCommand=*/false, /*isReceive=*/false);
  return sendDcmDataset(*association, *data.dataSet(), contextID, xfer, DulPdvType::dataSet,
                        progress);
}

StatusCondition DIMSE_sendMessageWithDataset(AscAssociation* association, uint8_t contextID,
                                             DimseMessage& message, DcmDataset* statusDetail,
                                             DcmDataset* dataSet, const DimseProgress& progress,
                                             std::unique_ptr<DcmDataset>* commandSet) {
  return sendMessage(association, contextID, message, statusDetail, dataSet, std::nullopt, progress,
                     commandSet);
}

StatusCondition DIMSE_sendMessageWithFile(AscAssociation* association, uint8_t contextID,
                                          DimseMessage& message, DcmDataset* statusDetail,
                                          std::string_view dataFileName,
                                          const DimseProgress& progress,
                                          std::unique_ptr<DcmDataset>* commandSet) {
  return sendMessage(association, contextID, message, statusDetail, nullptr, dataFileName, progress,
                     commandSet);
}

StatusCondition sendDcmDataset(AscAssociation& association, DcmDataset& dataSet, uint8_t contextID,
                               DcmXferSyntax xfer, DulPdvType type, const DimseProgress& progress) {
  const std::span<std::byte> block = blockOf(association);
  if (block.empty()) return DimseCondSendFailed;
  DcmMemoryWriteStream stream(block);
  const ScopedTransfer transfer(dataSet);
  const DcmEncodingType encoding = dimseSendEncodingType.get();
  const auto groupLengths =
      type == DulPdvType::command ? groupLengthCreate : groupLengthRecalculate;

  uint32_t bytesSent = 0;
  bool complete = false;
  for (bool last = false; !last;) {
    StatusCondition written;
    if (!complete) written = dataSet.write(stream, xfer, encoding, groupLengths, paddingRemove);
    complete = written.good();
    if (complete) {
      stream.flushPending();
      written = stream.condition();
    }
    if (written.bad() && written != DcmCondStreamSuspended) {
      return refuseToSend(association, "writeBlock Failed (", written.text(), ")");
    }

    size_t size = stream.takeFilledBuffer().size();
    last = complete && stream.allFlushed();
    if (size == 0 && !last) continue;
    if (size % 2 != 0) {
      if (!last) return withDetail(DimseCondSendFailed, "odd block length encountered");
      block[size++] = std::byte{0};
    }
    RETURN_IF_BAD(sendFragment(association, {contextID, type, last, block.first(size)}));
    bytesSent += static_cast<uint32_t>(size);
    if (progress) progress(bytesSent);
  }
  return StatusNormal;
}

}  // namespace zolpren
