#pragma once

#include <string_view>

#include "data/tree/item.h"
#include "pstate/common/log_settings.h"

/// The sequences through which the objects of a print job refer to each other.
namespace zolpren {

class StoredPrintPresentationLutList;

/// The normalised first value of one of the item's own elements; empty when there is none.
PlainString valueStringIn(const DcmItem& item, DcmTagId id);

/// Gives the item a ReferencedSOPClassUID and a ReferencedSOPInstanceUID.
StatusCondition putSopReference(DcmItem& item, std::string_view classUID,
                                std::string_view instanceUID);

/// Inserts a sequence of one such item.
StatusCondition putReferenceSequence(DcmItem& parent, DcmTagId sequenceTag,
                                     std::string_view classUID, std::string_view instanceUID);

/// Writes a ReferencedPresentationLUTSequence as a Stored Print object has it, without a class UID.
/// An empty reference writes nothing.
StatusCondition writeStoredLutReference(DcmItem& parent, const DcmElement& reference);

/// Reads such a sequence, if there is one, and checks that it names one of `luts`. Messages call
/// the parent an item of `parentName`.
StatusCondition readStoredLutReference(const DcmItem& parent, DcmElement& reference,
                                       const StoredPrintPresentationLutList& luts,
                                       const LogSettings& log, std::string_view parentName);

}  // namespace zolpren
