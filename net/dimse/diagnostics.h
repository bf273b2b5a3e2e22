#pragma once

#include <cstdint>
#include <string_view>

#include "data/tree/dataset.h"
#include "net/assoc/association.h"
#include "support/platform/locks.h"

/// Warnings, traces and dump files of DIMSE, for both directions.
namespace zolpren {

/// When not 0, commands and fragments are traced on the console's output stream.
inline constinit LockedGlobal<int32_t> dimseDebug{0};
inline void DIMSE_setDebug(int32_t level) { dimseDebug.set(level); }

/// Saves every command set and data set in the working folder, as `DIMSE_debugFileName` does.
inline constinit LockedGlobal<bool> dimseSaveMessagesToFiles{false};

/// Writes `message` to the console's error stream, behind the titles of the association.
void DIMSE_printWarning(const AscAssociation& association, std::string_view message);

/// Counts a command set or data set and, unless it is null, saves it without a meta header under a
/// name like "dimse-cmd-snd-0001.dcm" or "dimse-dat-rcv-0001.dcm". A failure goes unreported.
void DIMSE_debugFileName(DcmDataset* dataSet, bool isCommand, bool isReceive);

/// Under `dimseDebug`, writes `heading` and the dump of the command set.
void traceCommandSet(std::string_view heading, const DcmDataset& commandSet);

}  // namespace zolpren
