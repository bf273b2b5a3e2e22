#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "data/file/file_format.h"
#include "data/tree/item.h"
#include "data/tree/sequence.h"

/// Chores on DICOM objects that presentation states, print jobs and the application share.
namespace zolpren {

/// Today as a DA value, and now as a TM value with seconds. Without a clock they are "19000101" and
/// "000000".
void putCurrentDate(PlainString& text);
void putCurrentTime(PlainString& text);

/// Loads a file, leaving its long values on disk until they are used. A failure makes `file` null.
StatusCondition openDicomFile(std::string_view fileName, std::unique_ptr<DcmFileFormat>& file);

/// Saves a file in explicit or implicit VR little endian, with explicit lengths and no padding. It
/// may replace the file that was loaded; a failure leaves an existing file as it was.
StatusCondition storeDicomFile(std::string_view fileName, DcmFileFormat& file, bool explicitVR);

/// Puts an element of the tag's dictionary VR into `item`, in place of any of that tag. A VR that
/// is not a string, or is UT, is `DcmCondIllegalCall`.
StatusCondition putStringElement(DcmItem& item, DcmTagId id, std::string_view text);

/// The same for a US element, whatever the dictionary says.
StatusCondition putUnsignedShortElement(DcmItem& item, DcmTagId id, uint16_t value);

/// While `status` is good, gives an empty element the default, and `status` the outcome.
void putDefaultIfEmpty(StatusCondition& status, DcmElement& element, std::string_view text);

/// Gives the item a ReferencedSOPClassUID and a ReferencedSOPInstanceUID.
StatusCondition putSopReference(DcmItem& item, std::string_view classUID,
                                std::string_view instanceUID);

/// Whether an item of the sequence has that ReferencedSOPClassUID. False for an empty UID.
bool hasReferencedSopClass(const DcmSequenceOfItems& sequence, std::string_view classUID);

/// Appends an item with only that ReferencedSOPClassUID. An empty UID is `DcmCondIllegalCall`.
StatusCondition appendReferencedSopItem(DcmSequenceOfItems& sequence, std::string_view classUID);

}  // namespace zolpren
