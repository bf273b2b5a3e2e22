#pragma once

#include <memory>

#include "data/tree/dataset.h"
#include "net/dimse/message.h"

namespace zolpren {

/// Puts the elements of `message` into `commandSet`, which is made when it is null. The texts of
/// the message lose the white space around them on the way.
///
/// An unknown command gives `DimseCondBadCommandType`; a text that is too long, or a list of an
/// odd number of words, `DimseCondBuildFailed`. After a failure `commandSet` is null.
StatusCondition DIMSE_buildCmdObject(DimseMessage& message,
                                     std::unique_ptr<DcmDataset>& commandSet);

}  // namespace zolpren
