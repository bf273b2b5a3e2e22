/*
 * Frees TLS sessions and contexts, keeping the library's headers out of ours.
 */
#include "security/tls/tls_handles.h"

#include <openssl/ssl.h>

namespace zolpren {

void TlsDeleter::operator()(SSL* session) const { SSL_free(session); }
void TlsDeleter::operator()(SSL_CTX* context) const { SSL_CTX_free(context); }

}  // namespace zolpren
