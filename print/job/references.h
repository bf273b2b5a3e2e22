#pragma once

#include <string_view>

#include "data/tree/item.h"
#include "pstate/common/log_settings.h"

/// The sequences through which the objects of a print job refer to each other.
namespace zolpren {

class StoredPrintPresentationLutList;

/// Inserts a sequence of one item, which `putSopReference` fills.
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
