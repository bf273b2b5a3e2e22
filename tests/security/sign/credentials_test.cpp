// Certificates, private keys and trust.

#include <gmock/gmock.h>

#include <array>

#include "data/dict/tags.h"
#include "security/sign/certificate_verifier.h"
#include "tests/fixtures/signer.h"

namespace zolpren::test {
namespace {

using enum CryptoFileFormat;

// Each test gets a new authority, because googletest builds a new fixture object for each one. The
// holders under test are created in the tests themselves.
class CredentialsTest : public ::testing::Test {
 protected:
  /// A copy of the file without its second half.
  std::string truncated(const std::string& path) const {
    const std::string bytes = readFile(path);
    // The size is halved rounding down, so 5 bytes leave 2. The name is the same for each call: a
    // second call overwrites the first file, and the returned path has to be used before that.
    return authority.folder().write("truncated", bytes.substr(0, bytes.size() / 2));
  }

  TestAuthority authority;
};

TEST_F(CredentialsTest, ACertificateKeepsItsPropertiesThroughAnItem) {
  // The serial has 48 digits, while a 64-bit integer ends at 20. The text form must therefore
  // carry it in full, and serialNumber() answers -1.
  const std::string serial = "365375409332725729550921208179070754913983135745";
  // A validity of 20'000 days is nearly 55 years and so ends after 2049, where X.509 changes from
  // the two-digit to the four-digit form of the year. The comparison with openssl below thus meets
  // both forms of date.
  const Credentials files =
      authority.issue("alice", {.bits = 1024, .serial = serial, .days = 20'000});
  SigCertificate loaded;
  ASSERT_GOOD(loaded.loadFile(files.derCertificate, der));
  DcmItem item;
  ASSERT_GOOD(loaded.writeToItem(item));
  // Reading into a second object shows that the properties come from the item and not from what
  // the first one had loaded.
  SigCertificate certificate;
  ASSERT_GOOD(certificate.readFromItem(item));

  EXPECT_EQ(certificate.versionNumber(), 3);
  EXPECT_EQ(certificate.subjectText(), "/O=ZARVO/CN=alice");
  // The full subject has 17 characters and does not fit into 16. The text is cut at a whole
  // component, so "/CN=alice" goes entirely instead of losing its last letter.
  EXPECT_EQ(certificate.subjectText(16), "/O=ZARVO");
  EXPECT_EQ(certificate.issuerText(), "/O=ZARVO/CN=Test CA");
  EXPECT_EQ(certificate.serialText(), serial);
  EXPECT_EQ(certificate.serialNumber(), -1);
  EXPECT_EQ(certificate.keyType(), SigKeyType::rsa);
  EXPECT_EQ(certificate.keyBits(), 1024);
  // The expected output of openssl is rebuilt from the two date texts, so they have to agree with
  // it to the character.
  EXPECT_EQ(authority.openssl({"x509", "-in", files.certificate, "-noout", "-dates"}),
            std::string("notBefore=") + certificate.notBeforeText().c_str() +
                "\nnotAfter=" + certificate.notAfterText().c_str() + '\n');

  // A failed read also drops the certificate held before, which is why the write that follows has
  // nothing to store.
  item.remove(tag::CertificateOfSigner);
  EXPECT_EQ(certificate.readFromItem(item), DcmCondTagNotFound);
  EXPECT_EQ(certificate.writeToItem(item), DcmCondIllegalCall);
}

TEST_F(CredentialsTest, AnOutsizedSerialIsShownInHexadecimal) {
  // These are 300 hexadecimal digits, or 150 bytes. The digit 7 has no upper or lower case, so the
  // comparison does not depend on how letters would be written.
  const std::string serial = "0x" + std::string(300, '7');
  const Signer signer(authority.issue("alice", {.bits = 1024, .serial = serial}));
  EXPECT_EQ(signer.certificate.serialText(), serial);
}

TEST_F(CredentialsTest, AFailedLoadLeavesNothing) {
  Signer signer(authority.issue("alice", {.bits = 1024}));
  const Credentials& files = signer.files;
  // Runs the same refusals on a certificate and on a key. The holder is a generic parameter
  // because the two share only the names of their methods here.
  const auto expectRefusals = [&](auto& holder, const std::string& text,
                                  const std::string& binary) {
    const auto expectRefused = [&](const std::string& path, CryptoFileFormat format) {
      // A good load comes before each refusal, so that there is something to lose. The text file
      // is also accepted under the format value 7. A failed ASSERT leaves only this lambda, not
      // the test.
      ASSERT_GOOD(holder.loadFile(text, CryptoFileFormat{7}));
      EXPECT_EQ(holder.loadFile(path, format), SigCondFileNotReadable) << path;
      EXPECT_EQ(holder.keyType(), SigKeyType::none);
      EXPECT_EQ(holder.makeAlgorithm(), nullptr);
    };
    // The five refusals are a text file read as binary, half of each file, a folder in place of a
    // file, and an empty path.
    expectRefused(text, der);
    expectRefused(truncated(text), pem);
    expectRefused(truncated(binary), der);
    expectRefused(authority.trustFolder(), pem);
    expectRefused("", pem);
  };
  expectRefusals(signer.certificate, files.certificate, files.derCertificate);
  expectRefusals(signer.key, files.key, files.derKey);

  // The last load of both holders failed, so from here on they are empty. Their accessors answer
  // with empty texts, 0 or false instead of failing.
  EXPECT_FALSE(signer.key.fitsCertificate(signer.certificate));
  EXPECT_EQ(signer.certificate.subjectText(), "");
  EXPECT_EQ(signer.certificate.notAfterText(), "");
  EXPECT_EQ(signer.certificate.versionNumber(), 0);
}

TEST_F(CredentialsTest, AnEncryptedKeyOpensOnlyWithItsPassword) {
  const Signer signer(authority.issue("alice", {.bits = 1024, .password = "open sesame"}));
  SigPrivateKey key;
  // Tried are no password, the beginning of the right one, and one longer than the 1024 bytes that
  // OpenSSL offers a password callback for PEM files.
  for (const std::string& wrong : {std::string(), std::string("open"), std::string(5000, 'x')}) {
    key.setPassword(wrong);
    EXPECT_EQ(key.loadFile(signer.files.key, pem), SigCondFileNotReadable);
  }
  // The same object is used after three failed loads, which must not keep it from opening the file
  // now.
  key.setPassword("open sesame");
  ASSERT_GOOD(key.loadFile(signer.files.key, pem));
  EXPECT_TRUE(key.fitsCertificate(signer.certificate));
}

TEST_F(CredentialsTest, OtherKindsOfKeyHaveNoAlgorithm) {
  const Signer curve(authority.issue("curve", {.kind = KeyKind::ellipticCurve, .serial = "77"}));
  // An elliptic curve certificate loads and its serial can be read, but its key type is reported
  // as none, just as for an empty holder. Signing is then refused by the profile's choice of
  // algorithms.
  EXPECT_EQ(curve.certificate.keyType(), SigKeyType::none);
  EXPECT_EQ(curve.certificate.serialNumber(), 77);
  DcmItem item;
  EXPECT_EQ(curve.sign(item), SigCondAlgorithmNotAllowed);

  authority.openssl({"genpkey", "-algorithm", "DH", "-pkeyopt", "group:ffdhe2048", "-out", "dh"});
  SigPrivateKey key;
  // The openssl command was given the bare name "dh", which is found in the authority's folder
  // because the command runs there.
  ASSERT_GOOD(key.loadFile(authority.folder().path("dh"), pem));
  // This kind of key is recognised by type and still yields no algorithm, so callers have to check
  // makeAlgorithm() for null even after a successful load.
  EXPECT_EQ(key.keyType(), SigKeyType::diffieHellman);
  EXPECT_EQ(key.makeAlgorithm(), nullptr);
}

TEST_F(CredentialsTest, AnAlgorithmRefusesWhatItCannotSign) {
  const Signer signer(authority.issue("alice", {.bits = 1024}));
  const std::unique_ptr<SigAlgorithm> algorithm = signer.key.makeAlgorithm();
  const std::array<uint8_t, 20> digest{1, 2, 3};
  // A 1024-bit RSA key makes signatures of 1024 / 8 = 128 bytes. A buffer of 127 is refused below.
  std::array<uint8_t, 128> signature{};
  uint32_t length = 0;
  EXPECT_EQ(SigRSAAlgorithm(nullptr).signDigest(digest, SigMacType::sha1, signature, length),
            SigCondInitializationFailed);
  EXPECT_EQ(algorithm->signDigest(digest, SigMacType{3}, signature, length),
            SigCondLibraryCallFailed);
  EXPECT_EQ(
      algorithm->signDigest(digest, SigMacType::sha1, std::span(signature).first(127), length),
      SigCondLibraryCallFailed);

  ASSERT_GOOD(algorithm->signDigest(digest, SigMacType::sha1, signature, length));
  // Starts as true so that the call has to write the false itself. The status only tells whether
  // the check could be carried out; the verdict is in this flag.
  bool valid = true;
  // RIPEMD160 digests have 20 bytes like those of SHA1, so the length gives nothing away. The
  // mismatch shows because an RSA signature of this kind also names its hash.
  EXPECT_GOOD(algorithm->verifyDigest(digest, SigMacType::ripemd160, signature, valid));
  EXPECT_FALSE(valid);
}

TEST_F(CredentialsTest, TrustComesFromAFileOrAFolder) {
  const Signer signer(authority.issue("alice", {.bits = 1024}));
  SigCertificateVerifier byFile;
  // The PEM file is refused when read as DER, and nothing becomes trusted by the attempt, as the
  // next check shows.
  EXPECT_EQ(byFile.addTrustedCertFile(authority.certificate(), der), SigCondFileNotReadable);
  EXPECT_EQ(byFile.checkCertificate(signer.certificate), SigCondUnknownCA);
  EXPECT_STREQ(byFile.lastErrorText(), "unable to get local issuer certificate");
  // An empty certificate is refused before any chain is built, and the error text of the check
  // before it is cleared to "ok".
  EXPECT_EQ(byFile.checkCertificate(SigCertificate()), SigCondCertificateMissing);
  EXPECT_STREQ(byFile.lastErrorText(), "ok");

  SigCertificateVerifier byFolder;
  SigCertificateVerifier byDerFolder;
  ASSERT_GOOD(byFile.addTrustedCertFile(authority.certificate(), pem));
  ASSERT_GOOD(byFolder.addTrustedCertFolder(authority.trustFolder(), pem));
  ASSERT_GOOD(byDerFolder.addTrustedCertFolder(authority.derTrustFolder(), der));

  // This authority has the same name as the fixture's but its own key. Its certificates name a
  // trusted issuer, so only checking the signature can tell them apart.
  const TestAuthority namesake;
  const Signer forger(namesake.issue("alice", {.bits = 1024}));
  for (SigCertificateVerifier* verifier : {&byFile, &byFolder, &byDerFolder}) {
    EXPECT_GOOD(verifier->checkCertificate(signer.certificate));
    EXPECT_EQ(verifier->checkCertificate(forger.certificate), SigCondUnknownCA);
  }
}

TEST_F(CredentialsTest, ARevocationListRefusesOnlyWhatItNames) {
  const TestAuthority other("Other CA");
  const TestAuthority unknown("Unknown CA");
  const Signer revoked(authority.issue("revoked", {.bits = 1024}));
  const Signer sound(authority.issue("sound", {.bits = 1024}));
  const Signer elsewhere(other.issue("elsewhere", {.bits = 1024}));
  const Signer stranger(unknown.issue("stranger", {.bits = 1024}));
  const std::string list = authority.revoke(revoked.files);
  // Without an output file openssl prints the binary list, which is then stored as it came.
  const std::string derList = authority.folder().write(
      "list.der", authority.openssl({"crl", "-in", list, "-outform", "DER"}));

  for (const auto& [path, format] : {std::pair(list, pem), std::pair(derList, der)}) {
    SigCertificateVerifier verifier;
    ASSERT_GOOD(verifier.addTrustedCertFile(authority.certificate(), pem));
    ASSERT_GOOD(verifier.addTrustedCertFile(other.certificate(), pem));
    // Half a list is refused and has no effect: the revoked certificate still passes on the next
    // line.
    EXPECT_EQ(verifier.addRevocationListFile(truncated(path), format), SigCondFileNotReadable);
    EXPECT_GOOD(verifier.checkCertificate(revoked.certificate));

    ASSERT_GOOD(verifier.addRevocationListFile(path, format));
    // Revocation gives the same condition as an unknown issuer; only the error text distinguishes
    // them.
    EXPECT_EQ(verifier.checkCertificate(revoked.certificate), SigCondUnknownCA);
    EXPECT_STREQ(verifier.lastErrorText(), "certificate revoked");
    EXPECT_EQ(verifier.checkCertificate(stranger.certificate), SigCondUnknownCA);
    EXPECT_GOOD(verifier.checkCertificate(sound.certificate));
    // This issuer is trusted but has no revocation list loaded. Lacking one is no reason for
    // refusal, even though a list of the other authority is present.
    EXPECT_GOOD(verifier.checkCertificate(elsewhere.certificate));
    EXPECT_STREQ(verifier.lastErrorText(), "ok");
  }
}

}  // namespace
}  // namespace zolpren::test
