// Describes, verifies and removes every signature of a dataset. Beyond surviving, the removal must
// leave no signature behind.

#include <vector>

#include "data/dict/tags.h"
#include "data/tree/dataset.h"
#include "data/values/numbers/number_elements.h"
#include "fuzz/harness/target.h"
#include "security/sign/certificate_verifier.h"
#include "tests/fixtures/encoded_bytes.h"
#include "tests/fixtures/require.h"
#include "tests/fixtures/signer.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren::fuzz {
namespace {

using namespace test;

// The texts and numbers are fetched only to exercise the decoding. The verifier is new and has
// been given no certificates, so it must turn down every one, even one that is well formed.
void examine(const SigCertificate& certificate) {
  certificate.versionNumber();
  certificate.subjectText();
  certificate.issuerText();
  certificate.serialText();
  certificate.notBeforeText();
  certificate.notAfterText();
  certificate.keyBits();
  require(SigCertificateVerifier().checkCertificate(certificate).bad(), "nobody is trusted");
}

// Needs a signature selected beforehand. A failed verification does not stop the queries that
// follow.
void examineSelected(SigSignatureEngine& engine) {
  engine.verifySelectedSignature().ignore();
  PlainString text;
  engine.selectedMacTransferSyntax(text).ignore();
  engine.selectedMacAlgorithm(text).ignore();
  engine.selectedSignatureUID(text).ignore();
  engine.selectedSignatureDateTime(text).ignore();
  DcmTagValueElement tags(tag::DataElementsSigned);
  engine.selectedSignedTags(tags).ignore();
  examine(*engine.selectedCertificate());
}

}  // namespace

std::vector<std::string> seeds() {
  using namespace encoded;
  // The nested item gives the second round of signing something to sign below the top level.
  const std::string plain =
      element(tag::PatientsName, "PN", "Doe^Jo") +
      element(tag::ContentSequence, "SQ", item(element(tag::TextValue, "UT", "ab"))) +
      element(tag::PixelData, "OW", "abcd");

  const TestAuthority authority;
  std::vector<std::string> inputs;
  for (const KeyKind kind : {KeyKind::rsa, KeyKind::dsa}) {
    const Signer signer(authority.issue("signer", {.kind = kind, .bits = 1024}));
    DcmDataset dataset;
    require(readFromBytes(dataset, plain));
    require(signer.sign(dataset, "MD5"));
    inputs.push_back(bytesWrittenBy(dataset, {.encoding = lengthUndefined}));

    // The item is signed between the two signatures of the whole dataset, so the second input has
    // signatures made both before and after that change. With two kinds of key there are four
    // inputs.
    DcmItem* nested = nullptr;
    require(dataset.findSequenceItem(tag::ContentSequence, nested));
    require(signer.sign(*nested, "RIPEMD160"));
    require(signer.sign(dataset));
    inputs.push_back(bytesWrittenBy(dataset, {.encoding = lengthUndefined}));
  }
  return inputs;
}

void run(std::span<const std::byte> input) {
  DcmDataset dataset;
  // What was read before an error is still examined.
  readFromBytes(dataset, textOf(input)).ignore();

  SigSignatureEngine engine;
  DcmNodeStack stack;
  // The stack holds the position of the walk, so both calls must share it, and nothing is removed
  // until the walk is over.
  for (DcmItem* item = SigSignatureEngine::firstSignedItem(dataset, stack); item != nullptr;
       item = SigSignatureEngine::nextSignedItem(dataset, stack)) {
    engine.attachToItem(item);
    for (uint32_t index = 0; index < engine.signatureCount(); ++index) {
      // Every index below the count must be selectable, however damaged the signature is.
      require(engine.selectSignatureAt(index));
      examineSelected(engine);
    }
  }

  engine.attachToItem(&dataset);
  uint16_t macId = 0;
  // Asks for an identifier while the signatures are still there, so those in use have to be taken
  // into account.
  engine.allocateMacId(macId).ignore();
  // Removes the first signature until that fails. A removal that fails too early leaves a count
  // above zero and is caught below.
  while (engine.removeSignatureAt(0).good()) {
  }
  require(engine.signatureCount() == 0, "no signature is left");
}

}  // namespace zolpren::fuzz
