#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "app/documents/document_session.h"
#include "app/signatures/signature_status_handler.h"

namespace zolpren {

/// What the signatures of the open documents say, and whether a user knows the password of a key.
///
/// Each signature costs a pass over all that it covers, and a file may bring any number. So the
/// image and its state are checked at the first question: a program that only prints never pays for
/// it.
class SignatureStatus : private DocumentObserver {
 public:
  SignatureStatus(const ViewerConfiguration& configuration, const ViewerLog& log,
                  DocumentSession& session);
  SignatureStatus(const SignatureStatus&) = delete;
  SignatureStatus& operator=(const SignatureStatus&) = delete;
  virtual ~SignatureStatus();

  /// Up to date until the next image or state is loaded or written.
  SignatureStatusHandler& signatureHandler();

  /// Whole HTML documents. They last until a document is loaded, written or signed.
  std::string_view signatureStatusPage(DocumentKind kind) {
    return signatureHandler().pageOf(kind);
  }
  std::string_view signatureOverviewPage() { return signatureHandler().overviewPage(); }

  SignatureVerdict signatureStatus(DocumentKind kind) { return signatureHandler().statusOf(kind); }
  SignatureVerdict imageAndStateSignatureStatus() {
    return signatureHandler().imageAndStateStatus();
  }
  uint32_t correctSignatureCount(DocumentKind kind) {
    return signatureHandler().correctCount(kind);
  }
  uint32_t untrustworthySignatureCount(DocumentKind kind) {
    return signatureHandler().untrustworthyCount(kind);
  }
  uint32_t corruptSignatureCount(DocumentKind kind) {
    return signatureHandler().corruptCount(kind);
  }

  /// For a viewer that no longer shows the image and its state.
  void resetImageSignatureStatus();

  /// Whether the password opens the user's private key. A key that is not encrypted, and so every
  /// DER file, opens with any.
  bool checkUserPassword(std::string_view userId, std::string_view password) const;

  /// As `SigPrivateKey::passwordCallback`.
  static int pemPasswordCallback(char* buffer, int size, int forWriting, void* password);

 private:
  struct UncheckedDocument {
    DcmItem* dataset = nullptr;
    bool readFromFile = false;
  };

  void documentHasDataset(DocumentKind kind, DcmItem& dataset, bool readFromFile) override;
  void documentHasNoDataset(DocumentKind kind) override;

  const ViewerConfiguration& configuration_;
  const ViewerLog& log_;
  DocumentSession& session_;
  SignatureStatusHandler handler_;
  /// The current image and state, until they have been checked.
  std::map<DocumentKind, UncheckedDocument> unchecked_;
};

}  // namespace zolpren
