#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "app/documents/document_observer.h"
#include "support/base/plain_string.h"
#include "support/base/status.h"

/// The HTML that tells a user about signatures. Whatever comes from a file is escaped.
namespace zolpren {

class DcmNodeStack;
class SigSignatureEngine;

/// What the signatures of a document, or one of them, amount to.
enum class SignatureVerdict : int32_t {
  notSigned = 0,
  correct = 1,
  untrustworthy = 2,  ///< Intact, but the signer's certificate could not be verified.
  corrupt = 3,
};

/// How many of a document's signatures have each verdict.
struct SignatureCounts {
  void add(SignatureVerdict verdict);
  uint32_t total() const { return correct + corrupt + untrustworthy; }
  /// That of the worst signature.
  SignatureVerdict verdict() const;

  uint32_t correct = 0;
  uint32_t corrupt = 0;
  uint32_t untrustworthy = 0;
};

/// The outcome of checking one signature.
struct SignatureFinding {
  SignatureVerdict verdict = SignatureVerdict::correct;
  /// Why it is not correct.
  PlainString reason;
};

inline constexpr size_t kDocumentKindCount = 3;

/// Every `kind` below must be one of the three.
namespace signature_pages {

PlainString withoutDocument(DocumentKind kind);
PlainString withoutSignatures(DocumentKind kind);

/// The page around the tables of a document's signatures, of which there may be none.
PlainString verification(DocumentKind kind, std::string_view tables);

/// Describes the engine's selected signature, the document's `number`th, whose item is at `path`.
PlainString table(uint32_t number, const SigSignatureEngine& engine, const DcmNodeStack& path,
                  const SignatureFinding& finding);

/// Plain text: "Main Dataset", or as in "ContentSequence[0]. ContentSequence[2]". `path` is that of
/// the walk over the signed items.
PlainString location(const DcmNodeStack& path);

/// `counts` go by `DocumentKind`.
PlainString overview(std::span<const SignatureCounts, kDocumentKindCount> counts);

}  // namespace signature_pages
}  // namespace zolpren
