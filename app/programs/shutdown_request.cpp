/*
 * Asks a DICOM server to end by requesting an association that proposes the private shutdown SOP
 * class; the association request itself carries the message. Both entry points gather the server's
 * address in a `Server` and pass it through `requestShutdown` to `sendRequest`, with a TLS layer
 * built from the peer's entry if that entry asks for TLS. `sendRequest` tells set-up failures from
 * the outcome of the request, and `requestShutdown` maps them to the conditions that callers see.
 * Nothing is kept between calls: network, parameters, association and TLS layer live for one
 * request.
 */
#include "app/programs/shutdown_request.h"

#include <memory>
#include <string_view>

#include "app/base/key_files.h"
#include "data/base/conditions.h"
#include "data/uid/uids.h"
#include "net/assoc/association.h"
#include "net/conditions.h"
#include "net/transport/tcp.h"
#include "security/tls/secure_transport_layer.h"

namespace zolpren {
namespace {

constexpr int32_t kTimeoutSeconds = 30;
// DICOM allows only odd context IDs, from 1 to 255. One context is proposed, so the first ID will
// do.
constexpr uint8_t kContextID = 1;
constexpr std::string_view kTransferSyntaxes[] = {uid::LittleEndianImplicit};
constexpr const char* kDefaultCipherList = "AES128-SHA:DES-CBC3-SHA";

// Holds views only: the texts behind `aeTitle` and `host` must outlive the request.
struct Server {
  std::string_view aeTitle;
  std::string_view host;
  uint16_t port = 0;
};

/// `secureLayer` is null for plain TCP. Only a server that takes the connection and lets the
/// time-out pass without an answer gives a result of its own: it is still running.
StatusCondition sendRequest(std::string_view ownAETitle, const Server& server,
                            DcmTransportLayer* secureLayer) {
  std::unique_ptr<AscNetwork> network;
  std::unique_ptr<AscParameters> parameters;
  RETURN_IF_BAD(ASC_openNetwork(AscNetworkRole::requestor, 0, kTimeoutSeconds, network));
  RETURN_IF_BAD(ASC_createAssociationParameters(parameters, kDefaultMaxPdu));
  // The two steps belong together: the network gets the layer, and the parameters ask for its use.
  // The caller keeps ownership, so its layer has to outlive `network`.
  if (secureLayer) {
    RETURN_IF_BAD(ASC_installTransportLayer(network.get(), secureLayer));
    RETURN_IF_BAD(ASC_setUseSecureTransport(parameters.get(), true));
  }
  const PlainString address = concat(server.host, ':', server.port);
  RETURN_IF_BAD(ASC_setApplicationTitles(*parameters, ownAETitle, server.aeTitle));
  RETURN_IF_BAD(ASC_setPeerAddresses(*parameters, localHostName().view(), address.view()));
  RETURN_IF_BAD(ASC_proposePresentationContext(*parameters, kContextID,
                                               uid::PrivateShutdownSOPClass, kTransferSyntaxes));

  // Declared last and so destroyed first, before the network it was opened on.
  std::unique_ptr<AscAssociation> association;
  const StatusCondition answer = ASC_requestAssociation(network.get(), parameters, association);
  if (answer.good()) ASC_sendAbort(association.get()).ignore();
  // A refused connection or a rejected association also ends here as `StatusNormal`, because no
  // acceptance is needed. Other bad codes come only from the set-up steps above, before the
  // request is made.
  return answer == DulCondReadTimeout ? answer : StatusNormal;
}

StatusCondition requestShutdown(const ViewerConfiguration& configuration, const Server& server,
                                DcmTransportLayer* secureLayer) {
  const StatusCondition outcome = sendRequest(configuration.ownAETitle(), server, secureLayer);
  if (outcome == DulCondReadTimeout) {
    return StatusCondition::compose(
        DulCondReadTimeout,
        concat("DUL network read timeout: ", server.aeTitle, " at ", server.host, ':', server.port,
               " did not answer the shutdown "
               "request within ",
               kTimeoutSeconds, " seconds"));
  }
  // Whichever set-up step failed, the caller sees one code; the detail in `outcome` is dropped.
  return outcome.good() ? StatusNormal : DcmCondIllegalCall;
}

/// The peer's cipher suites under the library's names, without those that it has no name for.
PlainString cipherListOf(const ViewerConfiguration& configuration, const char* peerId) {
  const uint32_t count = configuration.peerCipherSuiteCount(peerId);
  // The default is only for a peer that lists no suites. If suites are listed but none has a name,
  // the result is an empty list instead.
  if (count == 0) return kDefaultCipherList;

  PlainString list;
  for (uint32_t index = 0; index < count; ++index) {
    PlainString suite;
    configuration.peerCipherSuite(peerId, index, suite);
    const char* name = DcmSecureTransportLayer::lookupOpenSSLCipherName(suite);
    // Testing the list, not the index, avoids a leading colon: of the suites A, B and C, with no
    // name for A, the result is "B:C".
    if (name) list += concat(list.empty() ? "" : ":", name);
  }
  return list;
}

/// Null when any of the peer's settings is refused.
std::unique_ptr<DcmTransportLayer> makeSecureLayer(const ViewerConfiguration& configuration,
                                                   const char* peerId) {
  // Replaces null only; an entry that is present but empty is kept.
  const auto orElse = [](const char* entry, const char* absent) { return entry ? entry : absent; };
  const auto path = [&](const char* name) {
    return concat(orElse(configuration.tlsDirectory(), "."), kPathSeparator, name);
  };
  const PlainString seed = path(orElse(configuration.peerRandomSeedFile(peerId), "siteseed.bin"));
  const PlainString key = path(orElse(configuration.peerPrivateKeyFile(peerId), "sitekey.pem"));
  const PlainString certificate =
      path(orElse(configuration.peerCertificateFile(peerId), "sitecert.pem"));
  // Taken as configured, unlike the seed, key, certificate and DH files, which `path` puts below
  // the TLS directory.
  const char* trusted = orElse(configuration.caCertificateDirectory(), ".");
  const char* parameters = configuration.peerDhParametersFile(peerId);
  const CryptoFileFormat format = keyFileFormat(configuration);

  auto layer = std::make_unique<DcmSecureTransportLayer>(TlsRole::requestor, seed);
  // Has to precede loading the private key, whose file may be encrypted with this password.
  layer->setKeyPassword(textOrEmpty(configuration.peerPrivateKeyPassword(peerId)));
  layer->setPeerVerification(TlsPeerVerification::require);
  constexpr TransportStatus kAccepted = TransportStatus::success;
  // Stops at the first step that fails. The key and the certificate must both be loaded before
  // they can be compared. DH parameters are optional: without an entry, that step counts as
  // passed.
  const bool ready = layer->addTrustedCertFolder(trusted, format) == kAccepted &&
                     (!parameters || layer->loadDHParameterFile(path(parameters))) &&
                     layer->loadPrivateKeyFile(key, format) == kAccepted &&
                     layer->loadCertificateFile(certificate, format) == kAccepted &&
                     layer->keyMatchesCertificate() &&
                     layer->setCipherList(cipherListOf(configuration, peerId).view()) == kAccepted;
  if (!ready) return nullptr;
  return layer;
}

}  // namespace

StatusCondition requestQueryRetrieveShutdown(const ViewerConfiguration& configuration) {
  const Server server{configuration.queryRetrieveAETitle(), "localhost",
                      configuration.queryRetrievePort()};
  return requestShutdown(configuration, server, nullptr);
}

StatusCondition requestPeerShutdown(const ViewerConfiguration& configuration, const char* peerId) {
  // `textOrEmpty` turns an absent entry into an empty text, so that the check below covers both
  // cases.
  const Server server{textOrEmpty(configuration.peerAETitle(peerId)),
                      textOrEmpty(configuration.peerHostName(peerId)),
                      configuration.peerPort(peerId)};
  if (server.aeTitle.empty() || server.host.empty()) return DcmCondIllegalCall;
  if (!configuration.peerUseTls(peerId)) return requestShutdown(configuration, server, nullptr);

  // Held here until the request is over, since `requestShutdown` gets a bare pointer. A null layer
  // fails the call before any connection is tried.
  const auto layer = makeSecureLayer(configuration, peerId);
  return layer ? requestShutdown(configuration, server, layer.get()) : DcmCondIllegalCall;
}

}  // namespace zolpren
