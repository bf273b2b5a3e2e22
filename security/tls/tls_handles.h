#pragma once

#include <memory>

// OpenSSL's own names, declared here so that its headers stay out of ours.
using SSL = struct ssl_st;
using SSL_CTX = struct ssl_ctx_st;

namespace zolpren {

struct TlsDeleter {
  void operator()(SSL* session) const;
  void operator()(SSL_CTX* context) const;
};

/// An owned object of the TLS library.
template <typename T>
using TlsPtr = std::unique_ptr<T, TlsDeleter>;

}  // namespace zolpren
