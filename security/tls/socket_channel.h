#pragma once

#include "security/sign/crypto_library.h"

namespace zolpren {

class DcmSocketConnection;

/// A channel for the TLS library over the socket of `connection`, which must outlive it. Unlike the
/// library's own, it keeps the connection's read deadline and write time-out and never raises
/// SIGPIPE. A transfer that was interrupted or ran out of time asks to be repeated. Null on
/// failure.
CryptoPtr<BIO> makeSocketChannel(DcmSocketConnection& connection);

}  // namespace zolpren
