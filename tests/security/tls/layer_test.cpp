// The settings of a layer, and whole associations through it.

#include <sys/socket.h>

#include <array>
#include <chrono>
#include <future>
#include <numeric>
#include <thread>

#include "data/dict/tags.h"
#include "data/uid/uids.h"
#include "net/conditions.h"
#include "net/dimse/receive.h"
#include "net/dimse/send.h"
#include "net/transport/tcp.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/loopback_peers.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/tree_transfer.h"
#include "tests/security/tls/tls_testing.h"

namespace zolpren::test {
namespace {

using enum CryptoFileFormat;
using enum TransportStatus;
using Layer = DcmSecureTransportLayer;

constexpr std::string_view kStorageClass = uid::SecondaryCaptureImageStorage;

// The lookup by name is case-sensitive: the same suite in lower case finds nothing. Index 45 still
// has a name, while 46 gives null from both index lookups, so a caller has to test the result
// before using it as text.
TEST(TlsLayer, KnowsTheCipherSuitesByBothNames) {
  EXPECT_STREQ(Layer::lookupOpenSSLCipherName("TLS_RSA_WITH_AES_128_CBC_SHA"), "AES128-SHA");
  EXPECT_EQ(Layer::lookupOpenSSLCipherName("tls_rsa_with_aes_128_cbc_sha"), nullptr);
  EXPECT_STREQ(Layer::cipherSuiteTLSName(45), "TLS_DH_anon_WITH_AES_256_CBC_SHA");
  EXPECT_EQ(Layer::cipherSuiteTLSName(46), nullptr);
  EXPECT_EQ(Layer::cipherSuiteOpenSSLName(46), nullptr);
}

// Runs one layer through failures and successes in turn, since a failed load must leave it usable.
// The key loads once the password fits. The PEM certificate read as DER is refused, so the key
// still has nothing to match; the DER copy of the same certificate then completes the pair.
TEST(TlsLayer, LoadsKeysAndCertificates) {
  const TestAuthority authority;
  const Credentials own = authority.issue("site", {.password = "open sesame"});
  Layer layer(TlsRole::requestor);
  layer.setKeyPassword("");
  EXPECT_EQ(layer.loadPrivateKeyFile(own.key, pem), tlsError);
  layer.setKeyPassword("open sesame");
  EXPECT_EQ(layer.loadPrivateKeyFile(own.key, pem), success);
  EXPECT_EQ(layer.loadCertificateFile(own.certificate, der), tlsError);
  EXPECT_FALSE(layer.keyMatchesCertificate());
  EXPECT_EQ(layer.loadCertificateFile(own.derCertificate, der), success);
  EXPECT_TRUE(layer.keyMatchesCertificate());
  // Even a layer with credentials hands out a plain connection when the second argument is false.
  EXPECT_TRUE(layer.openConnection(kNoSocket, false)->isPlainConnection());
}

// The limit lies between the two groups: 2048 bits pass and 1536 bits do not. A PEM file that
// holds a certificate instead of parameters is refused as well.
TEST(TlsLayer, TakesOnlyStrongDiffieHellmanParameters) {
  const TestAuthority authority;
  Layer layer(TlsRole::acceptor);
  const auto loads = [&](const std::string& group) {
    // The output name is relative, and the file is then looked up in the authority's folder under
    // that same name.
    authority.openssl(
        {"genpkey", "-genparam", "-algorithm", "DH", "-pkeyopt", "group:" + group, "-out", group});
    return layer.loadDHParameterFile(authority.folder().path(group));
  };
  EXPECT_TRUE(loads("ffdhe2048"));
  EXPECT_FALSE(loads("modp_1536"));
  EXPECT_FALSE(layer.loadDHParameterFile(authority.certificate()));
  EXPECT_FALSE(layer.loadDHParameterFile(""));
}

TEST(TlsLayer, NeedsNoSeedFileButCanWriteOne) {
  const TemporaryFolder folder;
  const CapturedConsole console;
  // The folder is fresh, so the seed file does not exist yet; the constructor must accept that
  // without printing an error.
  const Layer layer(TlsRole::both, folder.path("seed"));
  EXPECT_EQ(console.errors(), "");
  // Saving creates a file but no folder, so a path through a missing folder reports false.
  EXPECT_FALSE(layer.saveRandomSeed(folder.path("nowhere/seed")));
  EXPECT_TRUE(layer.saveRandomSeed(folder.path("seed")));
  EXPECT_NE(readFile(folder.path("seed")), "");
}

// Adds TLS to the two loopback ends. Each end needs its own layer, in its own role and with its
// own credentials, and both overloads have to run before the association is negotiated, because
// the handshake comes first on the connection.
class TlsAssociation : public TlsTest {
 protected:
  void secure(LoopbackAcceptor& acceptor) const {
    acceptor.secure = true;
    ASSERT_GOOD(
        ASC_installTransportLayer(acceptor.network(), makeLayer(TlsRole::acceptor, &server)));
  }

  void secure(LoopbackRequestor& requestor) const {
    // Two settings work together here: the parameters ask for a secure association, and the
    // network receives the layer that can open one.
    ASSERT_GOOD(ASC_setUseSecureTransport(requestor.parameters.get(), true));
    ASSERT_GOOD(
        ASC_installTransportLayer(requestor.network.get(), makeLayer(TlsRole::requestor, &client)));
  }
};

TEST_F(TlsAssociation, CarriesAStore) {
  // Declared before the acceptor, so that it is destroyed after it: the handler fills this
  // variable through a reference.
  std::unique_ptr<DcmDataset> received;
  LoopbackAcceptor acceptor;
  acceptor.maxPDU = 65536;
  secure(acceptor);
  acceptor.serve({kStorageClass}, [&](AscAssociation& association) {
    // The acceptor holds the client's certificate in DER form, so its length equals the size of
    // the client's DER file. This shows that the client was asked for its certificate and sent it.
    EXPECT_EQ(ASC_peerCertificateLength(&association), readFile(client.derCertificate).size());
    uint8_t context = 0;
    DimseMessage request;
    ASSERT_GOOD(receiveCommand(&association, DimseNonBlocking, 60, context, request));
    ASSERT_GOOD(
        DIMSE_receiveDataSetInMemory(&association, DimseNonBlocking, 60, context, received));
    // Answers the request by its MessageID, which is 7 on the other side.
    DimseMessage response(CStoreRSP{.MessageIDBeingRespondedTo = 7});
    ASSERT_GOOD(DIMSE_sendMessageWithDataset(&association, context, response));
    // No further command is expected. The requestor's release surfaces as a condition from this
    // receive, and only then may the handler confirm it.
    EXPECT_EQ(receiveCommand(&association, DimseBlocking, 0, context, request),
              DulCondPeerRequestedRelease);
    EXPECT_GOOD(ASC_confirmRelease(&association));
  });

  // 500,000 values make 1,000,000 bytes, which need at least 16 PDUs of 65,536 bytes. The counter
  // wraps to 0 after 65,535, so neighbouring PDUs stay distinguishable from a block of zeros, and
  // lost or shifted bytes show in the comparison.
  std::vector<uint16_t> pixels(500'000);
  std::iota(pixels.begin(), pixels.end(), uint16_t{0});
  DcmDataset image;
  ASSERT_GOOD(image.setElementArrayU16(tag::PixelData, pixels));

  LoopbackRequestor requestor(acceptor.port());
  secure(requestor);
  ASSERT_GOOD(requestor.request({kStorageClass}));
  AscAssociation* association = requestor.association.get();
  DimseMessage message(CStoreRQ{.MessageID = 7,
                                .AffectedSOPClassUID = kStorageClass,
                                .DataSetType = DataSetPresent,
                                .AffectedSOPInstanceUID = "1.2.3"});
  // A variable and not a literal, because the receive below writes the context of the response
  // into it.
  uint8_t context = 1;
  ASSERT_GOOD(DIMSE_sendMessageWithDataset(association, context, message, nullptr, &image));
  ASSERT_GOOD(receiveCommand(association, DimseNonBlocking, 60, context, message));
  EXPECT_GOOD(ASC_requestRelease(association));
  // The raw pointer taken above is dangling from here on. Joining the acceptor then ensures that
  // its handler has finished with the received dataset before the checks read it.
  requestor.association.reset();
  acceptor.join();

  ASSERT_NE(received, nullptr);
  // Compared as a plain truth value: EXPECT_EQ would print both megabyte-long sequences on a
  // mismatch.
  EXPECT_TRUE(bytesWrittenBy(*received) == bytesWrittenBy(image));
}

TEST_F(TlsAssociation, ASlowButSteadyAcceptorTakesALargeStore) {
  // Small buffers on both ends, so that the kernel cannot take a whole PDU of 128 KB at once. The
  // acceptor takes 2 KB every 50 ms: a TLS record of 16 KB in well under the time-out of 1 second,
  // the whole PDU of 120 KB in about three.
  const ScopedEnvironment buffers("TCP_BUFFER_LENGTH", "4096");
  // Reads straight from the socket, past the layer, so with TLS it drains encrypted records
  // without decoding them. It sends nothing back; the loop ends when the requestor closes the
  // connection.
  const auto steadyReader = [](AscAssociation& association) {
    const int socket = association.upperLayer->connection->socket();
    std::array<char, 2048> piece{};
    while (::recv(socket, piece.data(), piece.size(), 0) > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  };
  // 60,000 values are 120,000 bytes, or about 59 pieces of 2,048 bytes. At 50 ms each that takes
  // nearly 3 seconds, so a time-out of 1 second must measure lack of progress and not the whole
  // transfer.
  DcmDataset image;
  ASSERT_GOOD(image.setElementArrayU16(tag::PixelData, std::vector<uint16_t>(60'000)));

  for (const bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "TLS" : "TCP");
    LoopbackAcceptor acceptor;
    acceptor.maxPDU = 131072;
    if (tls) secure(acceptor);
    acceptor.serve({kStorageClass}, steadyReader);

    LoopbackRequestor requestor(acceptor.port(), kDefaultMaxPdu, 1);
    if (tls) secure(requestor);
    ASSERT_GOOD(requestor.request({kStorageClass}));
    DimseMessage message(CStoreRQ{.MessageID = 7,
                                  .AffectedSOPClassUID = kStorageClass,
                                  .DataSetType = DataSetPresent,
                                  .AffectedSOPInstanceUID = "1.2.3"});
    EXPECT_GOOD(
        DIMSE_sendMessageWithDataset(requestor.association.get(), 1, message, nullptr, &image));
    // The reader would never answer a release request, so the association is closed directly. That
    // ends the reader's loop and lets the join return.
    EXPECT_GOOD(ASC_closeAssociation(requestor.association.get()));
    acceptor.join();
  }
}

TEST_F(TlsAssociation, TheRequestorWantsTheCertificateToNameTheHostThatItCalled) {
  using enum TlsPeerVerification;
  const Credentials named = authority.issue("named", {.subjectAltName = "DNS:localhost"});
  const Credentials numbered = authority.issue("numbered", {.subjectAltName = "IP:127.0.0.1"});
  const Credentials evil = authority.issue("evil", {.subjectAltName = "DNS:evil.example"});
  struct Case {
    const Credentials& acceptor;
    std::string host;
    TlsPeerVerification mode;
    /// What the refusal says that the certificate names; empty when the call gets through.
    std::string refusal;
  };
  const Case cases[] = {
      {named, "localhost", require, ""},
      {named, "127.0.0.1", require, "DNS:localhost"},
      {numbered, "127.0.0.1", require, ""},
      {numbered, "localhost", require, "IP Address:127.0.0.1"},
      {evil, "127.0.0.1", require, "DNS:evil.example"},
      {evil, "localhost", verify, "DNS:evil.example"},
      {evil, "127.0.0.1", ignore, ""},
  };
  for (const Case& given : cases) {
    SCOPED_TRACE(given.host + " " + given.refusal);
    LoopbackAcceptor acceptor;
    acceptor.secure = true;
    ASSERT_GOOD(ASC_installTransportLayer(acceptor.network(),
                                          makeLayer(TlsRole::acceptor, &given.acceptor)));
    // Waiting for the call blocks, so it runs beside the requestor. The future is declared after
    // the acceptor, and its destructor waits for the task, so the task cannot outlive the acceptor
    // it refers to.
    std::future<StatusCondition> accepted = std::async(std::launch::async, [&acceptor] {
      std::unique_ptr<AscAssociation> association;
      RETURN_IF_BAD(acceptor.await(association));
      constexpr AscRejectParameters kBusy{AscRejectResult::transient, AscRejectSource::serviceUser,
                                          AscRejectReason::userNoReason};
      return ASC_refuseAssociation(association.get(), kBusy);
    });

    LoopbackRequestor requestor(acceptor.port());
    ASSERT_GOOD(ASC_setUseSecureTransport(requestor.parameters.get(), true));
    auto layer = makeLayer(TlsRole::requestor, &client);
    layer->setPeerVerification(given.mode);
    ASSERT_GOOD(ASC_installTransportLayer(requestor.network.get(), std::move(layer)));
    const std::string address = given.host + ':' + std::to_string(acceptor.port());
    // Replaces the called address with the host of this case; the port stays that of the acceptor.
    // It has to happen before the request, which checks the certificate against this host.
    ASSERT_GOOD(ASC_setPeerAddresses(*requestor.parameters, "localhost", address));
    const StatusCondition requested = requestor.request({kStorageClass});

    if (given.refusal.empty()) {
      // A rejection is the good outcome here: the refusal is an association message, so it can
      // only arrive once the handshake has succeeded.
      EXPECT_EQ(requested, DulCondAssociationRejected);
      EXPECT_GOOD(accepted.get());
      continue;
    }
    EXPECT_THAT(requested.text(), ::testing::HasSubstr("DUL secure transport layer"));
    EXPECT_THAT(requested.text(), ::testing::HasSubstr(given.host));
    EXPECT_THAT(requested.text(), ::testing::HasSubstr(given.refusal));
    // The requestor breaks off the handshake, so the acceptor sees a TLS error and never gets as
    // far as refusing.
    EXPECT_EQ(accepted.get(), DulCondTlsError);
  }
}

TEST_F(TlsAssociation, ASilentPeerEndsInTheTimeOut) {
  LoopbackAcceptor acceptor(1);
  secure(acceptor);
  // Stays open until the end of the test, so the acceptor meets silence and not the end of the
  // stream.
  Socket silent;
  ASSERT_GOOD(connectToHost("127.0.0.1", acceptor.port(), -1, silent));
  // The first two bytes of a TLS handshake record. The record header has five, so the acceptor is
  // left waiting in the middle of it.
  ASSERT_TRUE(silent.write(bytesOf("\x16\x03")));
  std::unique_ptr<AscAssociation> association;
  EXPECT_EQ(acceptor.await(association), DulCondReadTimeout);

  // The system accepts the connection, but nobody answers it.
  LoopbackRequestor requestor(acceptor.port(), kDefaultMaxPdu, 1);
  secure(requestor);
  const StatusCondition requested = requestor.request({kStorageClass});
  EXPECT_EQ(requested, DulCondReadTimeout);
  EXPECT_STREQ(requested.text(),
               "DUL network read timeout: the TLS handshake did not end within 1 seconds");
}

}  // namespace
}  // namespace zolpren::test
