#pragma once

#include <iosfwd>

#include "net/assoc/contexts.h"
#include "net/assoc/parameters.h"

/// The negotiation as text, for diagnostics. Those without a stream write to the console.
namespace zolpren {

/// The extended negotiation items go to the console, whatever `out` is.
void ASC_printParameters(const AscParameters& parameters, std::ostream& out);
void ASC_printPresentationContext(const AscPresentationContext& context, std::ostream& out);

void DUL_printParameters(const DulServiceParameters& parameters);
void printContextList(const DulContextList& contexts);
void printExtNegList(const DulExtNegList& items);

}  // namespace zolpren
