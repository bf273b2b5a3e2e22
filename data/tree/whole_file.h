#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "data/tree/node.h"

// One whole transfer between a node and a file. An empty name is `StatusIllegalParameter`.

namespace zolpren {

/// Empties `node` once the file is open, and reads it.
StatusCondition readWholeFile(DcmNode& node, std::string_view fileName, DcmXferSyntax xfer,
                              DcmGroupLengthEncoding groupLengths, uint32_t maxReadLength);

/// Has `write` write `node`. The file takes the place of an older one only when all went well.
StatusCondition writeWholeFile(DcmNode& node, std::string_view fileName,
                               const std::function<StatusCondition(DcmWriteStream&)>& write);

}  // namespace zolpren
