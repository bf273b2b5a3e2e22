// Completing the meta header from the dataset, before a file is written.

#include <array>

#include "data/dict/tags.h"
#include "data/file/file_format.h"
#include "data/uid/uid_generator.h"
#include "data/uid/uids.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

using Version = std::array<uint8_t, 2>;
constexpr Version kSupportedVersion = {0x00, 0x01};

/// The element that is to be completed, created if it is missing. Null for one of another VR, which
/// is left alone.
DcmElement* obtainElement(DcmMetaInfo& header, DcmTagId id, DcmVRKind vr) {
  // This fails only when the element exists.
  header.addEmptyElement(DcmTagDescriptor(id, vr), /*replaceOld=*/false).ignore();
  DcmElement* element = header.find(id);
  return element->kind() == vr ? element : nullptr;
}

/// The version is a bit field, to which the bits of ours are added (PS3.10 7.1).
StatusCondition completeVersion(DcmMetaInfo& header) {
  DcmElement* element = obtainElement(header, tag::FileMetaInformationVersion, EVR_OB);
  if (element == nullptr) return StatusNormal;
  if (element->isEmpty()) return element->setArrayU8(kSupportedVersion);

  std::span<const uint8_t> stored;
  RETURN_IF_BAD(element->getArrayU8(stored));
  const Version found = {stored[0], stored.size() > 1 ? stored[1] : uint8_t{0}};
  const Version merged = {static_cast<uint8_t>(found[0] | kSupportedVersion[0]),
                          static_cast<uint8_t>(found[1] | kSupportedVersion[1])};
  if (merged == found) return StatusNormal;

  printErrorLine("Warning: DcmFileFormat: unknown Version of MetaHeader detected: 0x",
                 formatText("%02x%02x", found[1], found[0]), " supported: 0x",
                 formatText("%02x%02x", kSupportedVersion[1], kSupportedVersion[0]));
  return element->setArrayU8(merged);
}

/// Fills an empty UID of the header from the first `source` in the dataset, or from `fallback`.
StatusCondition completeUID(DcmMetaInfo& header, DcmTagId target, const DcmDataset& dataset,
                            DcmTagId source, PlainString (*fallback)()) {
  DcmElement* element = obtainElement(header, target, EVR_UI);
  if (element == nullptr || !element->isEmpty()) return StatusNormal;

  const DcmElement* found = nullptr;
  if (dataset.findElement(source, found, /*intoSub=*/true).good())
    return element->setValueText(found->text());
  return element->setValueText(fallback());
}

}  // namespace

StatusCondition DcmFileFormat::validateMetaInfo(DcmXferSyntax xfer) {
  DcmMetaInfo& header = metaHeader();
  RETURN_IF_BAD(completeVersion(header));
  RETURN_IF_BAD(completeUID(header, tag::MediaStorageSOPClassUID, dataset(), tag::SOPClassUID,
                            [] { return PlainString(uid::PrivateGenericFileSOPClass); }));
  RETURN_IF_BAD(completeUID(header, tag::MediaStorageSOPInstanceUID, dataset(), tag::SOPInstanceUID,
                            [] { return createUniqueUID(); }));

  // These describe the file being written, so whatever was there goes, in whatever VR.
  RETURN_IF_BAD(header.setElementString({tag::TransferSyntaxUID, EVR_UI},
                                        DcmTransferSyntaxInfo(xfer).xferUID()));
  RETURN_IF_BAD(
      header.setElementString({tag::ImplementationClassUID, EVR_UI}, uid::ImplementationClass));
  RETURN_IF_BAD(header.setElementString({tag::ImplementationVersionName, EVR_SH},
                                        kImplementationVersionName));

  const StatusCondition lengths = header.updateGroupLengthsAndPadding(
      groupLengthCreate, paddingRemove, XS_LittleEndianExplicit, lengthExplicit);
  if (lengths.bad()) {
    printErrorLine("Error: DcmFileFormat::validateMetaInfo(): ",
                   "group length of Meta Information Header not adapted.");
  }
  return StatusNormal;
}

}  // namespace zolpren
