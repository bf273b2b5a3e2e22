#pragma once

#include <cstdio>
#include <iosfwd>

#include "net/dimse/message.h"

namespace zolpren {

class DcmDataset;

/// One labelled line for each field, then the dump of `dataSet` if there is one.
void DIMSE_describeMessage(std::ostream& out, const DimseMessage& message,
                           const DcmDataset* dataSet = nullptr);

/// A more compact form, without the fields that are absent.
void DIMSE_printCommand(std::FILE* file, const DimseMessage& message);

}  // namespace zolpren
