#pragma once

#include <optional>

#include "config/viewer_configuration.h"

namespace zolpren {

/// The configuration file, as `DcmQRConfigFile` reads it, of a query/retrieve server that offers
/// our database folder for reading and knows our storage peers.
///
/// Nothing when that syntax cannot say one of the values, such as a folder with both a blank and a
/// parenthesis in its name.
std::optional<PlainString> composeQueryRetrieveConfig(const ViewerConfiguration& configuration);

}  // namespace zolpren
