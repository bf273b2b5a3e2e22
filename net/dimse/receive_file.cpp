// The file into which a data set is received.

#include <array>

#include "data/dict/tags.h"
#include "data/file/meta_info.h"
#include "data/uid/uids.h"
#include "net/dimse/receive.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

/// Tells a file that holds a peer's bytes from one that we encoded.
constexpr std::string_view kReceiverVersionName = "ZARVO_HOLVA_354";
constexpr std::array<uint8_t, 2> kMetaVersion{0x00, 0x01};

StatusCondition fillMetaHeader(DcmMetaInfo& header, const CStoreRQ& request,
                               std::string_view transferSyntax) {
  const std::pair<DcmTagId, std::string_view> texts[] = {
      {tag::MediaStorageSOPClassUID, request.AffectedSOPClassUID},
      {tag::MediaStorageSOPInstanceUID, request.AffectedSOPInstanceUID},
      {tag::TransferSyntaxUID, transferSyntax},
      {tag::ImplementationClassUID, uid::ImplementationClass},
      {tag::ImplementationVersionName, kReceiverVersionName},
  };
  RETURN_IF_BAD(header.setElementArrayU8(tag::FileMetaInformationVersion, kMetaVersion));
  for (const auto& [id, text] : texts) {
    RETURN_IF_BAD(header.setElementText(id, text));
  }
  return header.updateGroupLengthsAndPadding(groupLengthCreate, paddingUnchanged,
                                             XS_LittleEndianExplicit, lengthUndefined);
}

StatusCondition fileFailure(std::string_view what, const PlainString& fileName) {
  return StatusCondition::compose(DimseCondOutOfResources,
                                  concat("DIMSE_createFilestream: ", what, " '", fileName, "'"));
}

}  // namespace

StatusCondition DIMSE_createFilestream(const PlainString& fileName, const CStoreRQ* request,
                                       const AscAssociation* association, uint8_t contextID,
                                       bool writeMetaHeader,
                                       std::unique_ptr<DcmFileWriteStream>& stream) {
  stream.reset();
  if (!request || !association || !association->parameters) return DimseCondNullKey;
  std::string_view transferSyntax;
  RETURN_IF_BAD(
      ASC_findAcceptedTransferSyntax(*association->parameters, contextID, transferSyntax));
  DcmMetaInfo header;
  if (writeMetaHeader) RETURN_IF_BAD(fillMetaHeader(header, *request, transferSyntax));

  auto created = std::make_unique<DcmFileWriteStream>(fileName);
  if (!created->isGood()) return fileFailure("cannot create file", fileName);
  stream = std::move(created);
  if (!writeMetaHeader) return StatusNormal;

  const ScopedTransfer transfer(header);
  const bool written = header.write(*stream, XS_LittleEndianExplicit, lengthExplicit).good();
  stream->flushPending();
  if (!written || !stream->isGood()) {
    return fileFailure("cannot write metaheader to file", fileName);
  }
  return StatusNormal;
}

}  // namespace zolpren
