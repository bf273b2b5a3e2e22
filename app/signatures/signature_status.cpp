/*
 * Puts off verifying signatures until somebody asks about them. When the session announces a
 * dataset, only its address is noted in `unchecked_`; `signatureHandler()` hands what is noted to
 * the handler, which then answers from its stored pages and counts. News that a kind has no
 * dataset reaches the handler at once. Apart from this, a user's password is tested by trying to
 * load the private key with it.
 */
#include "app/signatures/signature_status.h"

#include <utility>

#include "app/base/key_files.h"
#include "security/sign/private_key.h"
#include "support/platform/directory.h"

namespace zolpren {

SignatureStatus::SignatureStatus(const ViewerConfiguration& configuration, const ViewerLog& log,
                                 DocumentSession& session)
    : configuration_(configuration), log_(log), session_(session), handler_(configuration) {
  session_.setDocumentObserver(this);
}

// Otherwise the session would be left with a pointer to a destroyed observer.
SignatureStatus::~SignatureStatus() { session_.setDocumentObserver(nullptr); }

SignatureStatusHandler& SignatureStatus::signatureHandler() {
  // The exchange empties the map first, so a noted dataset is verified once and a repeated
  // question finds nothing to do.
  for (const auto& [kind, document] : std::exchange(unchecked_, {})) {
    handler_.renderSignatures(*document.dataset, kind, document.readFromFile);
  }
  return handler_;
}

void SignatureStatus::documentHasDataset(DocumentKind kind, DcmItem& dataset, bool readFromFile) {
  // A later dataset of the same kind replaces the note; the noted one must stay alive until it is
  // checked.
  unchecked_[kind] = {&dataset, readFromFile};
}

void SignatureStatus::documentHasNoDataset(DocumentKind kind) {
  // A note left behind would be verified at the next question and its result would replace the
  // unsigned page.
  unchecked_.erase(kind);
  handler_.renderUnsigned(kind);
}

void SignatureStatus::resetImageSignatureStatus() {
  unchecked_.clear();
  handler_.resetImageAndState();
}

bool SignatureStatus::checkUserPassword(std::string_view userId, std::string_view password) const {
  const char* keyFile = configuration_.userPrivateKeyFile(userId);
  if (!keyFile) {
    log_.logError("Cannot verify user password: Unknown user or undefined private key file.");
    return false;
  }
  const PlainString path = userKeyPath(configuration_, keyFile);
  if (!mayRead(path)) {
    log_.logError("Cannot verify user password: private key file not found.");
    return false;
  }
  initializeCryptoLibrary();
  SigPrivateKey key;
  key.setPassword(password);
  return key.loadFile(path, keyFileFormat(configuration_)).good();
}

int SignatureStatus::pemPasswordCallback(char* buffer, int size, int forWriting, void* password) {
  return SigPrivateKey::passwordCallback(buffer, size, forWriting, password);
}

}  // namespace zolpren
