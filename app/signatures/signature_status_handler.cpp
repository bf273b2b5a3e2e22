/*
 * Verifies the signatures in a dataset, turns the results into pages and counts, and makes new
 * signatures. `renderSignatures()` walks the signed items, judges each signature with
 * `checkSelectedSignature()` and stores page and counts through `replaceStatus()`; the overview is
 * then made anew from the counts. Questions about a kind are answered from these stored results
 * without verifying again. Signing takes a separate path: `signDataset()` loads a `Signatory` and
 * has it sign the items of a stack one after another.
 */
#include "app/signatures/signature_status_handler.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "app/base/key_files.h"
#include "data/dict/tags.h"
#include "data/tree/item.h"
#include "data/values/numbers/number_elements.h"
#include "security/sign/signature_engine.h"

namespace zolpren {
namespace {

/// Signatures can share one long list of tags, so that a small file could ask for a page of many
/// gigabytes. Those beyond this size are verified and counted, but not described.
constexpr size_t kMaxPageSize = size_t{8} << 20;

/// Whether a signature of the item itself lists one of the attributes, or lists none at all.
bool ownSignaturesCover(DcmItem& item, const SigTagSet& attributes) {
  SigSignatureEngine engine;
  engine.attachToItem(&item);
  DcmTagValueElement signedTags(tag::DataElementsSigned);
  for (uint32_t index = 0; index < engine.signatureCount(); ++index) {
    if (engine.selectSignatureAt(index).bad()) continue;
    // A signature whose list of tags cannot be had is taken to cover everything, so in doubt the
    // answer is yes.
    if (engine.selectedSignedTags(signedTags).bad()) return true;
    for (uint32_t position = 0; position < signedTags.valueMultiplicity(); ++position) {
      DcmTagId id;
      if (signedTags.getValueTag(id, position).good() && attributes.contains(id)) return true;
    }
  }
  return false;
}

/// A user's key and certificate.
class Signatory {
 public:
  // Succeeds only if both files are configured and can be loaded, and the key belongs to the
  // certificate.
  bool load(const ViewerConfiguration& configuration, std::string_view userId,
            std::optional<std::string_view> password) {
    const char* keyFile = configuration.userPrivateKeyFile(userId);
    const char* certificateFile = configuration.userCertificateFile(userId);
    if (!keyFile || !certificateFile) return false;

    initializeCryptoLibrary();
    if (password) key_.setPassword(*password);
    const CryptoFileFormat format = keyFileFormat(configuration);
    return key_.loadFile(userKeyPath(configuration, keyFile), format).good() &&
           certificate_.loadFile(userKeyPath(configuration, certificateFile), format).good() &&
           key_.fitsCertificate(certificate_);
  }

  StatusCondition signWhole(DcmItem& item) const {
    return sign(item, SigDefaultProfile(), nullptr);
  }

  // The list names every element directly in the item, those of `leftOut` too; it is the profile
  // that keeps the latter out of the signature.
  StatusCondition signWithout(DcmItem& item, const DcmTagValueElement& leftOut) const {
    DcmTagValueElement allTags(tag::DataElementsSigned);
    for (const DcmElement& element : item) {
      RETURN_IF_BAD(appendTag(allTags, element.tag()));
    }
    return sign(item, AttributeListProfile(leftOut), &allTags);
  }

 private:
  StatusCondition sign(DcmItem& item, const SigSecurityProfile& profile,
                       const DcmTagValueElement* tags) const {
    SigRIPEMD160MAC mac;
    SigSignatureEngine engine;
    engine.attachToItem(&item);
    return engine.addSignature(key_, certificate_, mac, profile, XS_LittleEndianExplicit, tags);
  }

  SigPrivateKey key_;
  SigCertificate certificate_;
};

}  // namespace

SignatureStatusHandler::SignatureStatusHandler(const ViewerConfiguration& configuration)
    : configuration_(configuration) {
  // The call that follows fills the other two pages and the overview.
  replaceStatus(DocumentKind::report, signature_pages::withoutDocument(DocumentKind::report));
  resetImageAndState();
}

void SignatureStatusHandler::renderSignatures(DcmItem& dataset, DocumentKind kind,
                                              bool /*readFromFile*/) {
  if (!isKnown(kind)) return renderOverview();

  SignatureCounts counts;
  PlainString tables;
  SigSignatureEngine engine;
  DcmNodeStack path;
  for (DcmItem* item = SigSignatureEngine::firstSignedItem(dataset, path); item;
       item = SigSignatureEngine::nextSignedItem(dataset, path)) {
    engine.attachToItem(item);
    for (uint32_t index = 0; index < engine.signatureCount(); ++index) {
      // A signature that cannot be selected is neither counted nor given a number.
      if (engine.selectSignatureAt(index).bad()) continue;
      const SignatureFinding finding = checkSelectedSignature(engine);
      counts.add(finding.verdict);
      // The size is tested before a table is added, so the last one may carry the text past
      // 8,388,608 bytes. Counting comes first, so that signatures without a table still affect the
      // verdict.
      if (tables.size() > kMaxPageSize) continue;
      // The total already includes this signature, so the numbers start at 1 and run on from one
      // item to the next.
      tables += signature_pages::table(counts.total(), engine, path, finding);
    }
  }
  replaceStatus(kind, signature_pages::verification(kind, tables), counts);
  renderOverview();
}

SignatureFinding SignatureStatusHandler::checkSelectedSignature(SigSignatureEngine& engine) {
  // Fetched before verifying, because the first call of `verifier()` also starts the crypto
  // library.
  SigCertificateVerifier& trust = verifier();
  StatusCondition result = engine.verifySelectedSignature();
  // The certificate is checked only if the signature itself holds, so a damaged signature is
  // reported as corrupt even when its signer is unknown as well.
  if (const SigCertificate* signer = engine.selectedCertificate(); signer && result.good()) {
    result = trust.checkCertificate(*signer);
  }
  if (result.good()) return {};
  // Only an unknown CA makes a signature untrustworthy. Any other failure, be it of the signature
  // or of its certificate, counts as corrupt.
  if (result == SigCondUnknownCA) return {SignatureVerdict::untrustworthy, trust.lastErrorText()};
  return {SignatureVerdict::corrupt, result.text()};
}

SigCertificateVerifier& SignatureStatusHandler::verifier() {
  if (verifier_) return *verifier_;
  initializeCryptoLibrary();
  SigCertificateVerifier& made = verifier_.emplace();
  // A folder that cannot be added is not reported: verification goes on without it.
  if (const char* folder = configuration_.caCertificateDirectory()) {
    made.addTrustedCertFolder(folder, keyFileFormat(configuration_)).ignore();
  }
  return made;
}

void SignatureStatusHandler::renderUnsigned(DocumentKind kind) {
  if (isKnown(kind)) replaceStatus(kind, signature_pages::withoutSignatures(kind));
  renderOverview();
}

void SignatureStatusHandler::resetImageAndState() {
  for (const DocumentKind kind : {DocumentKind::image, DocumentKind::presentationState}) {
    replaceStatus(kind, signature_pages::withoutDocument(kind));
  }
  renderOverview();
}

void SignatureStatusHandler::renderOverview() { overview_ = signature_pages::overview(counts_); }

// The index is not checked, so callers must pass a known kind. Leaving out `counts` sets them to
// zero; old ones would let the status of the previous document show through.
void SignatureStatusHandler::replaceStatus(DocumentKind kind, PlainString page,
                                           SignatureCounts counts) {
  pages_[indexOf(kind)] = std::move(page);
  counts_[indexOf(kind)] = counts;
}

void SignatureStatusHandler::setPage(DocumentKind kind, std::string_view text) {
  // The counts stay as they are, so the text set here has no effect on the verdict or the
  // overview.
  if (isKnown(kind)) pages_[indexOf(kind)] = text;
}

std::string_view SignatureStatusHandler::pageOf(DocumentKind kind) const {
  return isKnown(kind) ? pages_[indexOf(kind)].view() : "";
}

SignatureCounts SignatureStatusHandler::countsOf(DocumentKind kind) const {
  return isKnown(kind) ? counts_[indexOf(kind)] : SignatureCounts();
}

SignatureVerdict SignatureStatusHandler::statusOf(DocumentKind kind) const {
  return isKnown(kind) ? countsOf(kind).verdict() : SignatureVerdict::corrupt;
}

// Relies on the numeric order of the verdicts. Image correct (1) and state not signed (0) give a
// maximum of 1, so the minimum, not signed, is returned. Image not signed (0) and state corrupt
// (3) give corrupt at once.
SignatureVerdict SignatureStatusHandler::imageAndStateStatus() const {
  const SignatureVerdict image = statusOf(DocumentKind::image);
  const SignatureVerdict state = statusOf(DocumentKind::presentationState);
  const SignatureVerdict worse = std::max(image, state);
  return worse == SignatureVerdict::correct ? std::min(image, state) : worse;
}

void SignatureStatusHandler::locationText(const DcmNodeStack& path, std::ostream& out) {
  out << signature_pages::location(path);
}

bool SignatureStatusHandler::attributesSigned(DcmItem& dataset,
                                              const DcmTagValueElement& attributes) {
  const SigTagSet wanted(attributes);
  DcmNodeStack path;
  for (DcmItem* item = SigSignatureEngine::firstSignedItem(dataset, path); item;
       item = SigSignatureEngine::nextSignedItem(dataset, path)) {
    // For a nested item this is the element of the dataset that leads to it. If that element is
    // wanted, the signature counts whatever tags it lists. For the dataset itself the node is not
    // used.
    const DcmNode* topLevel = path.nodeAt(path.depth() - 2);
    if (item == &dataset ? ownSignaturesCover(dataset, wanted) : wanted.contains(topLevel->tag())) {
      return true;
    }
  }
  return false;
}

StatusCondition SignatureStatusHandler::signDataset(
    const DcmItem& target, DcmNodeStack items, const DcmTagValueElement& leftOut,
    std::string_view userId, std::optional<std::string_view> password) const {
  Signatory user;
  // Key and certificate are loaded once, before the first item is touched, so a failure here
  // leaves the items unsigned.
  if (!user.load(configuration_, userId, password)) return DcmCondIllegalCall;

  while (!items.isEmpty()) {
    // `items` is a copy, so popping does not disturb the caller's stack. A node that is neither
    // item nor dataset ends the signing.
    auto* item = nodeCast<DcmItem>(items.popNode());
    if (!item || (item->kind() != EVR_item && item->kind() != EVR_dataset)) {
      return DcmCondIllegalCall;
    }
    const StatusCondition result =
        item == &target ? user.signWithout(*item, leftOut) : user.signWhole(*item);
    if (result.bad()) return DcmCondIllegalCall;
  }
  return StatusNormal;
}

}  // namespace zolpren
