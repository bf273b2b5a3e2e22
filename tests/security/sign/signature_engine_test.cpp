/*
 * Tests signing, describing, verifying and removing signatures in DICOM items, and walking through
 * the signed items of a dataset. An engine is attached to an item and works on two sequences in
 * it: one holds the signatures, the other the MAC parameters, and a MAC ID links an entry of one
 * to an entry of the other. A signature has to be selected by index before it can be described or
 * verified. Many tests change those sequences behind the engine's back, through a second engine or
 * by editing bytes, and then check that the link is still found.
 */
#include "security/sign/signature_engine.h"

#include <gmock/gmock.h>
#include <openssl/evp.h>

#include "data/dict/tags.h"
#include "data/file/file_format.h"
#include "data/values/numbers/number_elements.h"
#include "security/sign/tag_set.h"
#include "security/sign/timestamp.h"
#include "tests/fixtures/encoded_bytes.h"
#include "tests/fixtures/item_access.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/signer.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren::test {
namespace {

using namespace encoded;

DcmTagValueElement listOf(std::initializer_list<DcmTagId> tags) {
  DcmTagValueElement list(tag::DataElementsSigned);
  for (const DcmTagId id : tags) {
    EXPECT_GOOD(appendTag(list, id));
  }
  return list;
}

// The status is dropped, so an empty list simply gives an empty text. Several values are separated
// by backslashes.
PlainString valuesOf(const DcmElement& element) {
  PlainString text;
  element.getAllValuesString(text).ignore();
  return text;
}

/// Takes no MD5 and no DSA; always signs the instance UID and never the name.
class StrictProfile : public SigDefaultProfile {
 public:
  // The four overrides replace single decisions; the others, such as the choice of transfer
  // syntaxes, are still those of SigDefaultProfile.
  bool acceptsMacType(SigMacType type) const override { return type != SigMacType::md5; }
  bool acceptsKeyType(SigKeyType type) const override { return type == SigKeyType::rsa; }
  bool requiresAttribute(DcmTagId id) const override { return id == tag::SOPInstanceUID; }
  bool forbidsAttribute(DcmTagId id) const override { return id == tag::PatientsName; }
};

struct FakeTimestamp : SigTimestamp {
  // Records how many bytes it was given and returns the answer that the test has set, so that a
  // failure can be produced after the signature has been computed.
  StatusCondition stampSignature(std::span<const uint8_t> signature) override {
    stampedBytes = signature.size();
    return answer;
  }
  StatusCondition writeToItem(DcmItem& signatureItem) override {
    return signatureItem.setElementString(tag::CertifiedTimestampType, "CMS_TSP");
  }

  StatusCondition answer;
  size_t stampedBytes = 0;
};

class SignatureEngine : public ::testing::Test {
 protected:
  // The dataset holds a group length, which is never signed, one nested item, and 40'000 bytes of
  // pixel data. The engine is attached here, and tests that sign another dataset attach it anew.
  void SetUp() override {
    ASSERT_GOOD(readFromBytes(
        dataset,
        element({0x0008, 0x0000}, "UL", u32(0)) + element(tag::SOPInstanceUID, "UI", "1.2.34") +
            element(tag::PatientsName, "PN", "Doe^Jo") + element(tag::PatientID, "LO", "P1") +
            element(tag::ContentSequence, "SQ", item(element(tag::TextValue, "UT", "ab"))) +
            element(tag::PixelData, "OW", std::string(40'000, 'p'))));
    engine.attachToItem(&dataset);
  }

  // Signs with the RSA key and RIPEMD160. A null list of tags stands for everything that can be
  // signed, which differs from an empty list.
  StatusCondition sign(const SigSecurityProfile& profile, const DcmTagValueElement* tags,
                       DcmXferSyntax xfer = XS_LittleEndianExplicit,
                       SigTimestamp* timestamp = nullptr) {
    return engine.addSignature(signer.key, signer.certificate, mac, profile, xfer, tags, timestamp);
  }

  // Needs at least one signature, since the index is the count minus one and would wrap at 0. The
  // last signature stays selected afterwards, and tests rely on that.
  PlainString tagsSignedLast() {
    DcmTagValueElement tags(tag::DataElementsSigned);
    EXPECT_GOOD(engine.selectSignatureAt(engine.signatureCount() - 1));
    EXPECT_GOOD(engine.selectedSignedTags(tags));
    return valuesOf(tags);
  }

  TestAuthority authority;
  Signer signer{authority.issue("alice", {.bits = 1024})};
  DcmFileFormat file;
  // A reference into the file object, which therefore has to be declared first.
  DcmDataset& dataset = file.dataset();
  SigSignatureEngine engine;
  SigRIPEMD160MAC mac;
};

TEST_F(SignatureEngine, SignaturesSurviveEveryNativeSyntaxAndNoticeAFlippedPixel) {
  // The inner item is signed first because the outer signature covers nested signatures too. In
  // the other order, adding the inner one would break the outer.
  ASSERT_GOOD(signer.sign(obtainItem(dataset, tag::ContentSequence)));
  ASSERT_GOOD(signer.sign(dataset));

  const std::string path = authority.folder().path("signed.dcm");
  // Explicit little endian comes last on purpose: the file left at this path is searched for its
  // pixel bytes below, which could not be found in a deflated one.
  for (const DcmXferSyntax xfer : {XS_LittleEndianImplicit, XS_DeflatedLittleEndianExplicit,
                                   XS_BigEndianExplicit, XS_LittleEndianExplicit}) {
    SCOPED_TRACE(DcmTransferSyntaxInfo(xfer).xferName());
    ASSERT_GOOD(file.saveToFile(path, xfer));
    DcmFileFormat loaded;
    ASSERT_GOOD(loaded.loadFromFile(path));
    EXPECT_GOOD(verifySignature(loaded.dataset()));
    EXPECT_GOOD(verifySignature(obtainItem(loaded.dataset(), tag::ContentSequence)));
  }

  std::string bytes = readFile(path);
  // The position lies within the run of 40'000 bytes, 30'000 after its start. Flipping the lowest
  // bit turns a "p" (0x70) into a "q" (0x71).
  bytes[bytes.find("pppp") + 30'000] ^= 1;
  DcmFileFormat flipped;
  ASSERT_GOOD(flipped.loadFromFile(authority.folder().write("flipped.dcm", bytes)));
  EXPECT_EQ(verifySignature(flipped.dataset()), SigCondSignatureInvalid);
  // The pixel data lies outside the nested item, so the item's own signature still holds.
  EXPECT_GOOD(verifySignature(obtainItem(flipped.dataset(), tag::ContentSequence)));
}

TEST_F(SignatureEngine, DescribesTheSelectedSignature) {
  // The failing getter below must clear this text and not leave the old value for the caller to
  // use.
  PlainString text = "stale";
  EXPECT_EQ(engine.selectSignatureAt(0), DcmCondIllegalCall);
  EXPECT_EQ(engine.verifySelectedSignature(), DcmCondIllegalCall);
  EXPECT_EQ(engine.selectedMacAlgorithm(text), DcmCondIllegalCall);
  EXPECT_EQ(text, "");

  ASSERT_GOOD(sign(SigDefaultProfile(), nullptr));
  ASSERT_GOOD(sign(SigDefaultProfile(), nullptr));
  // The group length is missing from the list, and so are the two sequences that hold the first
  // signature. That is why the first still verifies after the second was added.
  EXPECT_EQ(tagsSignedLast(), "(0008,0018)\\(0010,0010)\\(0010,0020)\\(0040,a730)\\(7fe0,0010)");
  EXPECT_GOOD(engine.verifySelectedSignature());
  EXPECT_GOOD(verifySignature(dataset, 0));

  uint16_t macId = 0;
  EXPECT_GOOD(engine.selectedMacId(macId));
  // MAC IDs start at 0, so the second signature has 1.
  EXPECT_EQ(macId, 1);
  EXPECT_GOOD(engine.selectedMacAlgorithm(text));
  EXPECT_EQ(text, "RIPEMD160");
  EXPECT_GOOD(engine.selectedSignatureDateTime(text));
  // Fourteen digits of date and time, six of fractions, and the offset from UTC, as in
  // 20240131120000.123456+0100.
  EXPECT_THAT(text.c_str(), ::testing::MatchesRegex("[0-9]{14}\\.[0-9]{6}[-+][0-9]{4}"));
  EXPECT_EQ(engine.selectedCertificate()->subjectText(), "/O=ZARVO/CN=alice");
  EXPECT_GOOD(engine.selectedMacTransferSyntax(text));
  // A known syntax is given by name behind an equals sign. A UID that is not known, as set below,
  // comes back bare.
  EXPECT_THAT(text.c_str(), ::testing::MatchesRegex("=Little ?Endian ?Explicit"));

  // Index 1 is the parameters item of the second signature, which is still the selected one.
  DcmItem& parameters = obtainItem(dataset, tag::MACParametersSequence, 1);
  ASSERT_GOOD(parameters.setElementString(tag::MACCalculationTransferSyntaxUID, "1.2.3"));
  EXPECT_GOOD(engine.selectedMacTransferSyntax(text));
  EXPECT_EQ(text, "1.2.3");
}

TEST_F(SignatureEngine, TheProfileShapesAGivenListOnly) {
  const StrictProfile profile;
  // The list is out of order and mixes cases. The profile adds the instance UID and drops the
  // name; StudyID goes because the dataset has none, and the group length because it cannot be
  // signed. What remains is sorted by tag.
  const DcmTagValueElement asked = listOf(
      {tag::PixelData, tag::PatientsName, tag::PatientID, tag::StudyID, DcmTagId(0x0008, 0x0000)});
  ASSERT_GOOD(sign(profile, &asked));
  EXPECT_EQ(tagsSignedLast(), "(0008,0018)\\(0010,0020)\\(7fe0,0010)");

  // An empty list is kept as it is, so this signature covers no attribute of the dataset and
  // survives changes to them.
  const DcmTagValueElement none = listOf({});
  ASSERT_GOOD(sign(SigDefaultProfile(), &none));
  EXPECT_EQ(tagsSignedLast(), "");
  // Without a list the profile neither adds nor drops anything, so the name is signed although the
  // profile forbids it. The third signature therefore fails once the name changes.
  ASSERT_GOOD(sign(profile, nullptr));

  ASSERT_GOOD(dataset.setElementString(tag::PatientsName, "Roe^Al"));
  EXPECT_GOOD(verifySignature(dataset, 0));
  EXPECT_GOOD(verifySignature(dataset, 1));
  EXPECT_EQ(verifySignature(dataset, 2), SigCondSignatureInvalid);
  // The first signature lists the patient ID, and removing a signed attribute breaks it just as
  // changing one would.
  dataset.remove(tag::PatientID);
  EXPECT_EQ(verifySignature(dataset, 0), SigCondSignatureInvalid);

  const auto allows = [&](std::initializer_list<DcmTagId> tags) {
    return profile.checkSignedTagList(dataset, listOf(tags));
  };
  // A listed tag that the dataset lacks is no reason to reject the list. The three below fail for
  // a missing required tag, a forbidden one, and a sequence that can never be signed.
  EXPECT_TRUE(allows({tag::SOPInstanceUID, tag::StudyID}));
  EXPECT_FALSE(allows({tag::PixelData}));
  EXPECT_FALSE(allows({tag::SOPInstanceUID, tag::PatientsName}));
  EXPECT_FALSE(allows({tag::SOPInstanceUID, tag::DigitalSignaturesSequence}));
}

TEST_F(SignatureEngine, ARefusalLeavesTheItemAsItWas) {
  const std::string before = bytesWrittenBy(dataset);
  const StrictProfile profile;
  const Signer dsa(authority.issue("bob", {.kind = KeyKind::dsa, .bits = 1024}));
  SigMD5MAC md5;
  FakeTimestamp timestamp;
  timestamp.answer = StatusIllegalParameter;

  EXPECT_EQ(SigSignatureEngine().addSignature(signer.key, signer.certificate, mac, profile),
            DcmCondIllegalCall);
  // This call breaks several rules at once, so the condition shows the order of checks: first
  // whether key and certificate belong together, then the MAC, then the kind of key.
  EXPECT_EQ(engine.addSignature(signer.key, dsa.certificate, md5, profile),
            SigCondKeyCertificateMismatch);
  EXPECT_EQ(engine.addSignature(dsa.key, dsa.certificate, md5, profile), SigCondMacNotAllowed);
  EXPECT_EQ(engine.addSignature(dsa.key, dsa.certificate, mac, profile),
            SigCondAlgorithmNotAllowed);
  // These two syntaxes are refused by the profile, by the rule it inherits. The two after them
  // cannot encode this dataset for a MAC at all and give another condition.
  EXPECT_EQ(sign(profile, nullptr, XS_LittleEndianImplicit), SigCondTransferSyntaxNotAllowed);
  EXPECT_EQ(sign(profile, nullptr, XS_BigEndianExplicit), SigCondTransferSyntaxNotAllowed);
  EXPECT_EQ(sign(profile, nullptr, XS_BigEndianImplicit), SigCondMacTransferSyntaxUnusable);
  EXPECT_EQ(sign(profile, nullptr, XS_JPEGProcess1), SigCondMacTransferSyntaxUnusable);
  // This refusal comes latest, when the signature bytes already exist, and must still leave no
  // trace in the dataset.
  EXPECT_EQ(sign(profile, nullptr, XS_LittleEndianExplicit, &timestamp), StatusIllegalParameter);
  EXPECT_TRUE(bytesWrittenBy(dataset) == before);

  timestamp.answer = StatusNormal;
  ASSERT_GOOD(sign(profile, nullptr, XS_LittleEndianExplicit, &timestamp));
  // The timestamp gets the signature itself, 1024 / 8 = 128 bytes.
  EXPECT_EQ(timestamp.stampedBytes, 128);
  EXPECT_TRUE(dataset.containsTag(tag::CertifiedTimestampType, true));
  EXPECT_GOOD(verifySignature(dataset));
}

TEST_F(SignatureEngine, ADigestThatTheLibraryWithholdsIsAFailure) {
  ASSERT_GOOD(signer.sign(dataset));
  ASSERT_GOOD(engine.selectSignatureAt(0));

  // No provider has this name, so OpenSSL finds no implementation when a digest is asked for. The
  // setting applies to the whole process.
  ASSERT_EQ(EVP_set_default_properties(nullptr, "provider=absent"), 1);
  // An EXPECT, because an ASSERT would leave the test before the setting is restored, and later
  // tests in this process would fail with it.
  EXPECT_EQ(engine.verifySelectedSignature(), SigCondLibraryCallFailed);
  ASSERT_EQ(EVP_set_default_properties(nullptr, ""), 1);
  EXPECT_GOOD(engine.verifySelectedSignature());
}

TEST_F(SignatureEngine, SignsCompressedPixelsInTheirOwnSyntax) {
  DcmDataset compressed;
  // Compressed pixel data is a sequence of fragments, here an empty offset table and one fragment
  // of 20'000 bytes.
  ASSERT_GOOD(readFromBytes(
      compressed, delimited(tag::PixelData, "OB", item("") + item(std::string(20'000, 'j'))),
      XS_JPEGProcess1));
  engine.attachToItem(&compressed);
  // The default syntax is a native one, and compressed pixels have no form in it, so the syntax of
  // the dataset has to be named.
  EXPECT_EQ(sign(SigDefaultProfile(), nullptr), SigCondMacTransferSyntaxUnusable);
  ASSERT_GOOD(sign(SigDefaultProfile(), nullptr, XS_JPEGProcess1));

  std::string bytes = bytesWrittenBy(compressed, {XS_JPEGProcess1});
  // Captures the bytes by reference, so the second call sees the change made in between.
  const auto verifyBytes = [&bytes] {
    DcmDataset copy;
    EXPECT_GOOD(readFromBytes(copy, bytes, XS_JPEGProcess1));
    return verifySignature(copy);
  };
  EXPECT_GOOD(verifyBytes());
  // The start of the run plus 19'999 is the last byte of the fragment, so the MAC has to reach the
  // very end.
  bytes[bytes.find("jjjj") + 19'999] = 'k';
  EXPECT_EQ(verifyBytes(), SigCondSignatureInvalid);
}

TEST_F(SignatureEngine, NamesWhatIsWrongWithADamagedSignature) {
  ASSERT_GOOD(signer.sign(dataset));
  constexpr DcmTagId kParameters = tag::MACParametersSequence;
  constexpr DcmTagId kSignature = tag::DigitalSignaturesSequence;
  constexpr DcmTagId kSyntax = tag::MACCalculationTransferSyntaxUID;

  // The attribute is replaced by one of this VR and value, or removed when there is no VR.
  const struct {
    // Items of the first sequence say how the MAC was made, those of the second hold the
    // signature. With a MAC ID of 9 the parameters no longer match the signature's 0 and count as
    // missing.
    DcmTagId sequence;
    DcmTagId attribute;
    // A wrong VR is mostly treated like a missing attribute. For the list of signed tags that
    // means everything was signed, so verification succeeds, whereas a list of the right VR but
    // without values covers nothing and fails.
    std::string vr;
    // Matched exactly where it is a name: "sha1" in small letters is not supported, while "MD5"
    // is, and then gives a digest that does not fit.
    std::string value;
    // Unusable syntaxes have a condition of their own. Explicit big endian can be used for this
    // dataset, but its bytes differ from the signed ones, so the signature is merely invalid.
    StatusCondition expected;
  } cases[] = {
      {kParameters, tag::MACIDNumber, "US", u16(9), SigCondMacParametersMissing},
      {kParameters, kSyntax, "", "", SigCondMacParametersMissing},
      {kParameters, kSyntax, "US", u16(1), SigCondMacParametersMissing},
      {kParameters, kSyntax, "UI", "", SigCondMacTransferSyntaxUnusable},
      {kParameters, kSyntax, "UI", "1.23", SigCondMacTransferSyntaxUnusable},
      {kParameters, kSyntax, "UI", "1.2.840.10008.1.2.4.50", SigCondMacTransferSyntaxUnusable},
      {kParameters, kSyntax, "UI", std::string("1.2.840.10008.1.2.2") + '\0',
       SigCondSignatureInvalid},
      {kParameters, tag::MACAlgorithm, "SQ", "", SigCondMacParametersMissing},
      {kParameters, tag::MACAlgorithm, "CS", "sha1", SigCondMacNotSupported},
      {kParameters, tag::MACAlgorithm, "CS", "MD5 ", SigCondSignatureInvalid},
      {kParameters, tag::DataElementsSigned, "", "", StatusNormal},
      {kParameters, tag::DataElementsSigned, "US", u16(8), StatusNormal},
      {kParameters, tag::DataElementsSigned, "AT", "", SigCondSignatureInvalid},
      {kSignature, tag::CertificateType, "CS", "PGP ", SigCondCertificateMissing},
      {kSignature, tag::CertificateOfSigner, "OB", "0\x82\x7f\x7f", SigCondCertificateMissing},
      {kSignature, tag::CertificateOfSigner, "SQ", "", SigCondCertificateMissing},
      {kSignature, tag::Signature, "", "", SigCondSignatureItemIncomplete},
      {kSignature, tag::Signature, "OB", "", SigCondSignatureItemIncomplete},
      {kSignature, tag::Signature, "LO", "ab", SigCondSignatureItemIncomplete},
      {kSignature, tag::Signature, "OB", "ab", SigCondSignatureInvalid},
      {kSignature, tag::DigitalSignatureDateTime, "DT", "1999", SigCondSignatureInvalid},
  };
  for (const auto& [sequence, attribute, vr, value, expected] : cases) {
    SCOPED_TRACE(::testing::Message() << attribute << ' ' << vr << ' ' << value);
    // Each case damages its own copy, so the damages do not add up.
    DcmDataset damaged(dataset);
    DcmItem& target = obtainItem(damaged, sequence);
    target.remove(attribute);
    if (!vr.empty()) {
      // The replacement is parsed from bytes, which allows a VR that does not belong to the
      // attribute. It is then taken out of the donor, which gives up ownership, and inserted in
      // the target.
      DcmDataset donor;
      ASSERT_GOOD(readFromBytes(donor, element(attribute, vr, value)));
      ASSERT_GOOD(target.insert(donor.remove(attribute)));
    }
    EXPECT_EQ(verifySignature(damaged), expected);
  }
}

TEST_F(SignatureEngine, RemovalKeepsSharedParametersAndDropsEmptySequences) {
  const std::string before = bytesWrittenBy(dataset);
  ASSERT_GOOD(signer.sign(dataset));
  ASSERT_GOOD(signer.sign(dataset, "MD5"));
  auto& signatures = *dataset.find<DcmSequenceOfItems>(tag::DigitalSignaturesSequence);
  // The copy has the MAC ID of the first signature, so three signatures now share two parameters
  // items.
  ASSERT_GOOD(signatures.appendItem(duplicateOf(*signatures.itemAt(0))));
  const auto& parameters = *dataset.find<DcmSequenceOfItems>(tag::MACParametersSequence);

  // The indices run from 0 to 2, so 3 is the first one out of range.
  EXPECT_EQ(engine.removeSignatureAt(3), DcmCondIllegalCall);
  ASSERT_GOOD(engine.selectSignatureAt(0));
  ASSERT_GOOD(engine.removeSignatureAt(0));
  // Removing the selected signature also ends the selection, and the one that moved into its place
  // is not picked up silently.
  EXPECT_EQ(engine.verifySelectedSignature(), DcmCondIllegalCall);
  // The first parameters stay because the copied signature still refers to them. The next removal
  // takes the MD5 signature, whose parameters nobody else uses, and the count drops to 1.
  EXPECT_EQ(parameters.count(), 2);

  ASSERT_GOOD(engine.removeSignatureAt(0));
  EXPECT_EQ(parameters.count(), 1);
  EXPECT_GOOD(verifySignature(dataset));
  // Nothing is left in either sequence, so both disappear from the dataset. The references taken
  // above must not be used after this.
  ASSERT_GOOD(engine.removeSignatureAt(0));
  EXPECT_TRUE(bytesWrittenBy(dataset) == before);
}

TEST_F(SignatureEngine, FindsTheParametersThatARemovalHasMoved) {
  ASSERT_GOOD(signer.sign(dataset, "SHA1"));
  ASSERT_GOOD(signer.sign(dataset, "MD5"));
  // The MD5 signature is found together with its parameters at index 1. Removing the first
  // signature moves both to index 0, so a remembered position would be out of date.
  ASSERT_GOOD(engine.selectSignatureAt(1));
  ASSERT_GOOD(engine.removeSignatureAt(0));
  ASSERT_GOOD(engine.selectSignatureAt(0));
  EXPECT_GOOD(engine.verifySelectedSignature());
}

TEST_F(SignatureEngine, SeesWhatAnotherEngineSignedOrRemoved) {
  // Two engines on one dataset know nothing of each other's changes, so each has to check what it
  // remembers against the sequences.
  SigSignatureEngine other;
  other.attachToItem(&dataset);
  const auto verifyAt = [this](uint32_t index) {
    // A selection that fails ends the lambda with its status, so the verification never runs on a
    // signature selected earlier.
    RETURN_IF_BAD(engine.selectSignatureAt(index));
    return engine.verifySelectedSignature();
  };
  ASSERT_GOOD(signer.sign(dataset, "SHA1"));
  EXPECT_GOOD(verifyAt(0));

  ASSERT_GOOD(signer.sign(dataset, "MD5"));
  EXPECT_GOOD(verifyAt(1));

  // The MD5 parameters move to the front; the new SHA1 ones take the same MAC ID and the place
  // where the MD5 ones were, so that the count stays the same.
  ASSERT_GOOD(other.removeSignatureAt(0));
  EXPECT_GOOD(verifyAt(0));
  ASSERT_GOOD(other.addSignature(signer.key, signer.certificate, *makeMacNamed("SHA1"),
                                 SigDefaultProfile()));
  // Index 0 is the MD5 signature, and index 1 the new SHA1 one.
  EXPECT_GOOD(verifyAt(0));
  EXPECT_GOOD(verifyAt(1));
}

TEST_F(SignatureEngine, TakesTheFirstOfTwoParametersWithOneIdAfterAnotherEngineChangedThem) {
  SigSignatureEngine other;
  other.attachToItem(&dataset);
  ASSERT_GOOD(signer.sign(dataset, "SHA1"));
  ASSERT_GOOD(signer.sign(dataset, "MD5"));
  // Behind the MD5 parameters, SHA1 ones with their MAC ID.
  auto& parameters = *dataset.find<DcmSequenceOfItems>(tag::MACParametersSequence);
  // A copy of the SHA1 parameters under MAC ID 1, which belongs to the MD5 signature. Verifying
  // with it would use the wrong hash and fail, so success shows that the first match was taken.
  std::unique_ptr<DcmItem> impostor = duplicateOf(*parameters.itemAt(0));
  ASSERT_GOOD(impostor->setElementU16(tag::MACIDNumber, 1));
  ASSERT_GOOD(parameters.appendItem(std::move(impostor)));
  ASSERT_GOOD(engine.selectSignatureAt(1));
  ASSERT_GOOD(engine.verifySelectedSignature());

  // The impostor moves to where the MD5 parameters were, and the count stays the same.
  ASSERT_GOOD(other.removeSignatureAt(0));
  ASSERT_GOOD(other.addSignature(signer.key, signer.certificate, *makeMacNamed("SHA1"),
                                 SigDefaultProfile()));
  // The MD5 parameters, the impostor and the new SHA1 ones. The count is the same as when the
  // engine last looked and so cannot reveal the change.
  ASSERT_EQ(parameters.count(), 3);
  // The MD5 parameters are now at index 0. At index 1, where they were before, stands an item with
  // the same MAC ID, so checking only the remembered place would accept the impostor.
  ASSERT_GOOD(engine.selectSignatureAt(0));
  EXPECT_GOOD(engine.verifySelectedSignature());
}

/// A system that does not know the two sequences keeps each as UN, whose value is the sequence in
/// implicit VR little endian (PS3.5 6.2.2). Their signatures are kept, and the next joins them.
TEST_F(SignatureEngine, ReadsSequencesHeldAsUnknownAndKeepsTheirSignatures) {
  for (int count = 0; count < 3; ++count) {
    ASSERT_GOOD(signer.sign(dataset));
  }
  std::string bytes = bytesWrittenBy(dataset);
  for (const DcmTagId id : {tag::MACParametersSequence, tag::DigitalSignaturesSequence}) {
    auto& sequence = *dataset.find<DcmSequenceOfItems>(id);
    const std::string known = bytesWrittenBy(sequence);
    // The first 8 bytes are the tag and the length of the sequence in implicit VR. The items
    // behind them become the value of the UN element.
    const std::string items = bytesWrittenBy(sequence, {XS_LittleEndianImplicit}).substr(8);
    bytes.replace(bytes.find(known), known.size(), element(id, "UN", items));
  }
  DcmFileFormat held;
  ASSERT_GOOD(held.loadFromFile(authority.folder().write("held.dcm", fileHeader() + bytes)));
  // Confirms that the element really was kept as UN; otherwise the rest would test nothing new.
  ASSERT_TRUE(held.dataset().find(tag::DigitalSignaturesSequence)->hasUnknownVR());

  engine.attachToItem(&held.dataset());
  EXPECT_EQ(engine.signatureCount(), 3);
  ASSERT_GOOD(sign(SigDefaultProfile(), nullptr));
  EXPECT_EQ(engine.signatureCount(), 4);
  for (uint32_t index = 0; index < 4; ++index) {
    EXPECT_GOOD(verifySignature(held.dataset(), index)) << index;
  }

  const std::string path = authority.folder().path("signed.dcm");
  ASSERT_GOOD(held.saveToFile(path));
  for (const DcmTagId id : {tag::MACParametersSequence, tag::DigitalSignaturesSequence}) {
    // The sequences are written with their proper VR again, although they were loaded as UN.
    EXPECT_THAT(readFile(path), ::testing::HasSubstr(key(id) + "SQ")) << id;
  }
  const ProgramResult listing = runProgram({"dcdump", path});
  ASSERT_EQ(listing.exitCode, 0) << listing.allOutput();
  const std::string dump = listing.allOutput();
  // Each of the 4 signatures has its MAC ID twice, in its own item and in its parameters item,
  // which makes 4 + 4 = 8.
  size_t macIds = 0;
  for (size_t at = dump.find("(0x0400,0x0005)"); at != std::string::npos;
       at = dump.find("(0x0400,0x0005)", at + 1)) {
    ++macIds;
  }
  EXPECT_EQ(macIds, 8);
}

/// Where such a value holds no items, signing would drop whatever it held. The refusal leaves
/// also the other sequence, readable as UN, as it was.
TEST_F(SignatureEngine, RefusesToSignBesideSequencesThatCannotBeRead) {
  const std::string readable = item(implicitElement(tag::MACIDNumber, u16(0)));
  for (const auto& [id, other] :
       {std::pair(tag::MACParametersSequence, tag::DigitalSignaturesSequence),
        std::pair(tag::DigitalSignaturesSequence, tag::MACParametersSequence)}) {
    SCOPED_TRACE(id);
    DcmDataset held;
    std::string bytes = element(tag::PatientID, "LO", "P1") + element(id, "UN", "not an item!");
    // Elements have to stand in ascending tag order, so the readable sequence goes before or
    // behind the unreadable one. Exactly one of the two conditions holds for each pair.
    if (other < id) bytes.insert(bytes.find(key(id)), element(other, "UN", readable));
    if (id < other) bytes += element(other, "UN", readable);
    ASSERT_GOOD(readFromBytes(held, bytes));
    const std::string before = bytesWrittenBy(held);
    engine.attachToItem(&held);
    EXPECT_EQ(sign(SigDefaultProfile(), nullptr), SigCondSignaturesUnreadable);
    EXPECT_TRUE(bytesWrittenBy(held) == before);
  }
}

/// A signatures sequence that takes no more items.
class FullSequence : public DcmSequenceOfItems {
 public:
  FullSequence() : DcmSequenceOfItems(DcmTagDescriptor(tag::DigitalSignaturesSequence, EVR_SQ)) {}
  // Fails without taking the item in, so it is destroyed with the argument.
  StatusCondition insert(std::unique_ptr<DcmItem> /*item*/, uint32_t /*index*/,
                         bool /*before*/) override {
    return StatusMemoryExhausted;
  }
};

TEST_F(SignatureEngine, ASignatureThatCannotJoinLeavesNoParametersBehind) {
  ASSERT_GOOD(dataset.insert(std::make_unique<FullSequence>()));
  // Taken after the insertion, so the empty sequence itself is part of what must remain.
  const std::string before = bytesWrittenBy(dataset);
  EXPECT_EQ(sign(SigDefaultProfile(), nullptr), StatusMemoryExhausted);
  EXPECT_TRUE(bytesWrittenBy(dataset) == before);

  // Parameters that were there before stay, and only they.
  ASSERT_GOOD(obtainItem(dataset, tag::MACParametersSequence).setElementU16(tag::MACIDNumber, 7));
  const std::string withParameters = bytesWrittenBy(dataset);
  EXPECT_EQ(sign(SigDefaultProfile(), nullptr), StatusMemoryExhausted);
  EXPECT_TRUE(bytesWrittenBy(dataset) == withParameters);
}

TEST(MacIds, TheLowestThatNeitherSequenceUses) {
  DcmItem owner;
  SigSignatureEngine engine;
  engine.attachToItem(&owner);
  const auto use = [&owner](DcmTagId sequence, uint32_t macId) {
    DcmItem& added = obtainItem(owner, sequence, DcmItem::kNewItem);
    return added.setElementU16(tag::MACIDNumber, static_cast<uint16_t>(macId));
  };

  // This item has no MAC ID and counts as using 0. With 1 and 3 taken below, the lowest free
  // number is 2.
  obtainItem(owner, tag::DigitalSignaturesSequence);
  ASSERT_GOOD(use(tag::MACParametersSequence, 1));
  ASSERT_GOOD(use(tag::DigitalSignaturesSequence, 3));
  uint16_t macId = 0;
  EXPECT_GOOD(engine.allocateMacId(macId));
  EXPECT_EQ(macId, 2);

  // The counter is wider than a MAC ID, because a 16-bit one would wrap after 65535 and the loop
  // would never end. Together with 0 and 1, all 65536 numbers are then in use.
  for (uint32_t number = 2; number <= UINT16_MAX; ++number) {
    use(tag::MACParametersSequence, number).ignore();
  }
  EXPECT_EQ(engine.allocateMacId(macId), SigCondNoMoreMacIds);
  // The output is written even on failure, so it must not be used without checking the status.
  EXPECT_EQ(macId, UINT16_MAX);
}

TEST_F(SignatureEngine, TheWalkFindsNestedItemsFirst) {
  DcmNodeStack stack;
  EXPECT_EQ(SigSignatureEngine::firstSignedItem(dataset, stack), nullptr);

  DcmItem& outer = obtainItem(dataset, tag::ContentSequence, 1);
  DcmItem& inner = obtainItem(outer, tag::ContentSequence);
  // Asking for index 3 also creates the item at index 2. That one is left unsigned, and the walk
  // has to step over it.
  DcmItem& sibling = obtainItem(dataset, tag::ContentSequence, 3);
  const std::vector<DcmItem*> expected = {&inner, &outer, &sibling, &dataset};
  // Signed in the order of the walk, inner items before those around them, since an outer
  // signature covers the nested ones.
  for (DcmItem* target : expected) {
    ASSERT_GOOD(signer.sign(*target));
  }

  std::vector<DcmItem*> visited;
  std::vector<uint32_t> depths;
  // The stack holds the position of the walk between the calls, so the same one has to be passed
  // on unchanged.
  for (DcmItem* found = SigSignatureEngine::firstSignedItem(dataset, stack); found != nullptr;
       found = SigSignatureEngine::nextSignedItem(dataset, stack)) {
    visited.push_back(found);
    depths.push_back(stack.depth());
    EXPECT_GOOD(verifySignature(*found));
  }
  EXPECT_EQ(visited, expected);
  // The dataset itself is reported at depth 2, and each level of nesting adds two nodes, the
  // sequence and its item: 4 for the items of the dataset and 6 for the innermost.
  EXPECT_THAT(depths, ::testing::ElementsAre(6, 4, 4, 2));
}

/// Counting the signatures of an item that holds them as UN puts the sequence in the value's
/// place, while the walk stands on that value; it goes on from the sequence.
TEST_F(SignatureEngine, TheWalkGoesOnPastSignaturesReadFromUnknownValues) {
  DcmItem& inner = obtainItem(dataset, tag::ContentSequence);
  ASSERT_GOOD(signer.sign(inner));
  ASSERT_GOOD(signer.sign(dataset));
  // Undefined lengths are needed here because the replacement below changes the size of the nested
  // item, and a stored length around it would no longer be right.
  std::string bytes = bytesWrittenBy(dataset, {.encoding = lengthUndefined});
  for (const DcmTagId id : {tag::MACParametersSequence, tag::DigitalSignaturesSequence}) {
    auto& sequence = *inner.find<DcmSequenceOfItems>(id);
    const std::string known = bytesWrittenBy(sequence, {.encoding = lengthUndefined});
    const std::string items = bytesWrittenBy(sequence, {XS_LittleEndianImplicit}).substr(8);
    // The first match is the nested sequence, since the content sequence sorts before the two
    // sequences of the dataset itself. Those keep their VR.
    bytes.replace(bytes.find(known), known.size(), element(id, "UN", items));
  }
  DcmDataset held;
  ASSERT_GOOD(readFromBytes(held, bytes));
  DcmItem& heldInner = obtainItem(held, tag::ContentSequence);
  ASSERT_TRUE(heldInner.find(tag::DigitalSignaturesSequence)->hasUnknownVR());

  std::vector<DcmItem*> visited;
  DcmNodeStack stack;
  for (DcmItem* found = SigSignatureEngine::firstSignedItem(held, stack); found != nullptr;
       found = SigSignatureEngine::nextSignedItem(held, stack)) {
    visited.push_back(found);
    // The count on the next line makes the engine read the UN values. The nested item comes first,
    // so its sequences are restored before the outer signature, which covers them, is verified.
    engine.attachToItem(found);
    EXPECT_EQ(engine.signatureCount(), 1);
    EXPECT_GOOD(verifySignature(*found));
  }
  // Each item is reported once, although the elements on which the walk stood were replaced
  // meanwhile.
  EXPECT_EQ(visited, (std::vector<DcmItem*>{&heldInner, &held}));
}

}  // namespace
}  // namespace zolpren::test
