#pragma once

#include "config/viewer_configuration.h"
#include "support/base/status.h"

/// Asking a server to end, by proposing the private shutdown SOP class to it.
///
/// A server need not accept, or even run: a request that cannot be set up is a failure, and that
/// is `DcmCondIllegalCall`. A server that takes the connection but does not answer within 30
/// seconds, in the TLS handshake or to the request, gives `DulCondReadTimeout`; after the handshake
/// it is sent an A-ABORT. An accepted association is aborted at once.
namespace zolpren {

/// To the query/retrieve server on this machine.
StatusCondition requestQueryRetrieveShutdown(const ViewerConfiguration& configuration);

/// To a peer, which needs a host name and an AE title. Over TLS, if its entry says so, the peer has
/// to show a trusted certificate.
StatusCondition requestPeerShutdown(const ViewerConfiguration& configuration, const char* peerId);

}  // namespace zolpren
