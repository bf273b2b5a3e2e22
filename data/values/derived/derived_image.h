#pragma once

#include "data/tree/item.h"

// What a dataset needs when its image was made from another one, as by lossy compression. A null
// item or dataset is `DcmCondIllegalCall`.

namespace zolpren {

/// Adds the element unless the item has it. Null `text` makes it empty.
StatusCondition addStringIfAbsent(DcmItem* item, DcmTagId id, const char* text);

/// Sets the SOP class to Secondary Capture, and adds the attributes of that class that are missing.
StatusCondition makeSecondaryCapture(DcmItem* dataset);

/// Replaces the sequence by one that holds this code alone. A null text is `DcmCondIllegalCall`.
StatusCondition addCodeItem(DcmItem* item, DcmTagId sequenceId, const char* designator,
                            const char* value, const char* meaning);

/// Gives the dataset a new SOP Instance UID and, if it had a class and an instance, names them in
/// the Source Image Sequence: with a purpose of reference when the whole code is given.
StatusCondition assignNewSOPInstance(DcmItem* dataset, const char* designator = nullptr,
                                     const char* value = nullptr, const char* meaning = nullptr);

/// Makes "DERIVED" the first value of Image Type, and keeps the others.
StatusCondition setImageTypeDerived(DcmItem* dataset);

}  // namespace zolpren
