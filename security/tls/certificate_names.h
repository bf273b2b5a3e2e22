#pragma once

#include "security/sign/crypto_library.h"
#include "support/base/plain_string.h"

namespace zolpren {

/// The DNS names and IP addresses that `certificate` is issued to, as "DNS:a.example, IP
/// Address:127.0.0.1", or its subject when it names none: for telling a user which host the peer
/// proved to be. Characters that a message should not carry become '.', and a long list is cut.
PlainString namesInCertificate(X509* certificate);

}  // namespace zolpren
