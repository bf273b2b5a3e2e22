// The provider's N-CREATE and N-DELETE of a presentation LUT (PS3.4 H.4.9).

#include <utility>

#include "data/tree/dataset.h"
#include "net/dimse/message.h"
#include "print/job/lut_list.h"
#include "print/scp/request_check.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

constexpr DcmTagId kLutAttributes[] = {tag::PresentationLUTShape, tag::PresentationLUTSequence};

// A LUT of the 12-bit kind is of use only if the printer takes 12-bit images; of the remaining
// kinds, just "other" is turned down.
bool suitsSomeImage(LutDepthKind kind, bool supports12Bit) {
  return kind == LutDepthKind::twelveBit ? supports12Bit : kind != LutDepthKind::other;
}

}  // namespace

bool PresentationLut::scpCreateLut(const DcmDataset* request, DimseMessage& response,
                                   std::unique_ptr<DcmDataset>& responseData, bool matchRequired,
                                   bool supports12Bit) {
  responseData.reset();
  auto* fields = response.as<NCreateRSP>();
  if (!fields) return false;
  RequestCheck check(request, fields->Status, log(), "create Presentation LUT", printShortenValues);

  // A null request counts as unreadable, like one whose attributes cannot be read.
  const bool read = request && readFromItem(*request, /*withSOPInstance=*/false).good();
  // The refusal does not return yet: the instance UID is still assigned, and the test of read ends
  // the handling after that. If the assignment fails as well, processingFailure replaces the
  // status.
  if (!read) check.refuse(PrintRefusal::noSuchAttribute, "attribute list error.");
  if (!check.succeeded(assignInstanceUID(fields->AffectedSOPInstanceUID)) || !read) return false;
  if (!check.allowOnly(kLutAttributes)) return false;
  if (matchRequired && !suitsSomeImage(tableDepthKind(), supports12Bit)) {
    return check.refuse(PrintRefusal::noSuchAttribute,
                        "Mismatch between LUT entries and image pixel depth.");
  }

  auto reply = std::make_unique<DcmDataset>();
  if (!check.succeeded(writeToItem(*reply, /*withSOPInstance=*/false))) return false;
  responseData = std::move(reply);
  fields->PresenceFlags |= presence::AffectedSOPClassUID;
  return true;
}

void StoredPrintPresentationLutList::removeByUID(const DimseMessage& request,
                                                 DimseMessage& response) {
  const auto* asked = request.as<NDeleteRQ>();
  auto* answer = response.as<NDeleteRSP>();
  if (!asked || !answer) return;

  // If the LUT is found, the status of the response is left untouched; an unknown UID sets
  // noSuchInstance.
  if (const PresentationLut* lut = findByUID(asked->RequestedSOPInstanceUID)) {
    // Compares addresses, so exactly the entry that was found goes. The pointer must not be used
    // after this, as the LUT is no longer in the list.
    removeIf([lut](const PresentationLut& listed) { return &listed == lut; });
    rebuildIndex();
    return;
  }
  log().print("error: cannot delete presentation LUT with instance UID '",
              asked->RequestedSOPInstanceUID, "': object does not exist.");
  answer->Status = toUnderlying(PrintRefusal::noSuchInstance);
}

}  // namespace zolpren
