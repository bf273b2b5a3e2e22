#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "app/signatures/signature_pages.h"
#include "config/viewer_configuration.h"
#include "security/sign/certificate_verifier.h"
#include "security/sign/security_profile.h"
#include "security/sign/tag_set.h"

namespace zolpren {

/// Lets a signature cover everything but the attributes of a list.
class AttributeListProfile final : public SigDefaultProfile {
 public:
  explicit AttributeListProfile(const DcmTagValueElement& leftOut) : leftOut_(leftOut) {}

  bool forbidsAttribute(DcmTagId id) const override { return leftOut_.contains(id); }

 private:
  SigTagSet leftOut_;
};

/// Verifies the signatures of the open report, image and presentation state, keeps an HTML page for
/// each and an overview of all three, and signs on behalf of a user.
///
/// The crypto library is started, and the trusted certificates are looked up, only when the first
/// signature is met. A kind that is none of the three has no page and no signatures, counts as
/// corrupt, and is never changed.
class SignatureStatusHandler {
 public:
  explicit SignatureStatusHandler(const ViewerConfiguration& configuration);
  virtual ~SignatureStatusHandler() = default;

  // Each of these renews the overview.

  /// Verifies and describes every signature, at any depth. `readFromFile` makes no difference.
  void renderSignatures(DcmItem& dataset, DocumentKind kind, bool readFromFile);
  void renderUnsigned(DocumentKind kind);
  /// Says that neither is open.
  void resetImageAndState();
  void renderOverview();

  void setPage(DocumentKind kind, std::string_view text);
  /// The texts last until the next change.
  std::string_view pageOf(DocumentKind kind) const;
  std::string_view overviewPage() const { return overview_; }

  SignatureVerdict statusOf(DocumentKind kind) const;
  /// The worse of the two; correct only when both are.
  SignatureVerdict imageAndStateStatus() const;
  uint32_t correctCount(DocumentKind kind) const { return countsOf(kind).correct; }
  uint32_t corruptCount(DocumentKind kind) const { return countsOf(kind).corrupt; }
  uint32_t untrustworthyCount(DocumentKind kind) const { return countsOf(kind).untrustworthy; }

  /// See `signature_pages::location`.
  static void locationText(const DcmNodeStack& path, std::ostream& out);

  /// Whether a signature claims to cover any of the attributes, or an item in one. None is
  /// verified.
  static bool attributesSigned(DcmItem& dataset, const DcmTagValueElement& attributes);

  /// Signs the items and datasets of `items`, from the top, with the user's key. `target`, if it is
  /// among them, is signed without the attributes `leftOut`; all others are signed whole.
  ///
  /// Without a password the library may ask for one on the terminal. Every failure is
  /// `DcmCondIllegalCall`, and the signatures made until then stay.
  StatusCondition signDataset(const DcmItem& target, DcmNodeStack items,
                              const DcmTagValueElement& leftOut, std::string_view userId,
                              std::optional<std::string_view> password) const;

 private:
  static bool isKnown(DocumentKind kind) { return indexOf(kind) < kDocumentKindCount; }
  static size_t indexOf(DocumentKind kind) { return static_cast<uint32_t>(kind); }

  SignatureCounts countsOf(DocumentKind kind) const;
  void replaceStatus(DocumentKind kind, PlainString page, SignatureCounts counts = {});
  SignatureFinding checkSelectedSignature(SigSignatureEngine& engine);
  SigCertificateVerifier& verifier();

  const ViewerConfiguration& configuration_;
  std::array<PlainString, kDocumentKindCount> pages_;
  std::array<SignatureCounts, kDocumentKindCount> counts_;
  PlainString overview_;
  std::optional<SigCertificateVerifier> verifier_;
};

}  // namespace zolpren
