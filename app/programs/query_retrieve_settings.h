#pragma once

#include "config/viewer_configuration.h"
#include "support/base/status.h"

namespace zolpren {

/// Puts into `text` the configuration file, as `DcmQRConfigFile` reads it, of a query/retrieve
/// server that offers our database folder for reading and knows our storage peers.
///
/// `DcmCondIllegalCall`, with a text that names the value, when that syntax cannot say one of the
/// values, such as a folder with both a blank and a parenthesis in its name or an AE title with a
/// comma in it. `text` is then left as it was.
StatusCondition composeQueryRetrieveConfig(const ViewerConfiguration& configuration,
                                           PlainString& text);

}  // namespace zolpren
