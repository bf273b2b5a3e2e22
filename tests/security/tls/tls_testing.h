#pragma once

#include <gmock/gmock.h>

#include <memory>

#include "security/tls/secure_transport_layer.h"
#include "tests/fixtures/credentials.h"

namespace zolpren::test {

/// An authority that has certified a server and a client.
class TlsTest : public ::testing::Test {
 protected:
  /// A layer that trusts the authority and presents `own`, unless that is null.
  std::unique_ptr<DcmSecureTransportLayer> makeLayer(TlsRole role, const Credentials* own) const {
    constexpr auto kSuccess = TransportStatus::success;
    auto layer = std::make_unique<DcmSecureTransportLayer>(role);
    EXPECT_EQ(layer->addTrustedCertFolder(authority.trustFolder(), CryptoFileFormat::pem),
              kSuccess);
    EXPECT_EQ(layer->setCipherList("AES128-SHA:DES-CBC3-SHA"), kSuccess);
    if (own) {
      EXPECT_EQ(layer->loadPrivateKeyFile(own->key, CryptoFileFormat::pem), kSuccess);
      EXPECT_EQ(layer->loadCertificateFile(own->certificate, CryptoFileFormat::pem), kSuccess);
    }
    return layer;
  }

  TestAuthority authority;
  Credentials server = authority.issue(
      "server", {.serial = "0x0100000000000000000000", .subjectAltName = "IP:127.0.0.1"});
  Credentials client = authority.issue("client");
};

}  // namespace zolpren::test
