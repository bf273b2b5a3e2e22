// Our signatures against a MAC stream written out by hand and the `openssl` command.

#include <gtest/gtest.h>

#include "data/dict/tags.h"
#include "data/tree/dataset.h"
#include "support/platform/stdio_file.h"
#include "tests/fixtures/encoded_bytes.h"
#include "tests/fixtures/signer.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren::test {
namespace {

using namespace encoded;

// Adds one character to a value of odd length: 5 becomes 5 + 1 = 6, while 6 stays 6. DICOM values
// need an even length.
std::string padded(std::string value, char pad) {
  value.resize(value.size() + value.size() % 2, pad);
  return value;
}

/// A sequence of one item, as the MAC sees it.
std::string macSequence(DcmTagId id, const std::string& content) {
  // After the VR come two reserved bytes, and then the item begins at once. The lengths of
  // sequence and item and the item's end mark are left out, so the MAC does not depend on whether
  // lengths were stored as defined or undefined.
  return key(id) + "SQ" + u16(0) + key({0xFFFE, 0xE000}) + content + key({0xFFFE, 0xE0DD});
}

// The attributes of the signature item that are signed along with the data, in ascending tag
// order. The certificate, the signature itself and the timestamp are not among them. The MAC ID is
// 0 because these tests sign or build the first signature of a dataset.
std::string coveredAttributes(const std::string& uid, const std::string& dateTime) {
  return element(tag::MACIDNumber, "US", u16(0)) +
         element(tag::DigitalSignatureUID, "UI", padded(uid, '\0')) +
         element(tag::DigitalSignatureDateTime, "DT", padded(dateTime, ' ')) +
         element(tag::CertificateType, "CS", "X509_1993_SIG ");
}

/// A dataset of several blocks as it is stored, and as the MAC sees it.
struct Sample {
  Sample() {
    std::string pixels;
    // The 20'000 values differ from each other and fill 40'000 bytes, so a block that is lost,
    // repeated or swapped changes the stream.
    for (uint32_t value = 0; value < 20'000; ++value) {
      pixels += u16(value);
    }
    const std::string first = element(tag::SOPInstanceUID, "UI", "1.2.34");
    const std::string last = element(tag::PixelData, "OW", pixels);
    const std::string text = element(tag::TextValue, "UT", std::string(16'330, 't'));
    const std::string inner = element(tag::MACIDNumber, "US", u16(7));

    // The group length, the UN elements and the private sequence that holds nothing but a UN
    // element are stored here but missing from macStream. The nested signatures sequence, in
    // contrast, is covered like other content.
    beforeParameters =
        element({0x0008, 0x0000}, "UL", u32(0)) + first + element({0x0009, 0x1001}, "UN", "??") +
        element({0x0011, 0x1001}, "SQ", item(element({0x0009, 0x1001}, "UN", "??"))) +
        delimited(tag::ContentSequence, "SQ",
                  delimitedItem(text + element(tag::DigitalSignaturesSequence, "SQ", item(inner))));
    // The dataset is split here because MACParametersSequence sorts between the content sequence
    // and the pixel data, and one test has to insert it there.
    afterParameters = last;
    macStream = first +
                macSequence(tag::ContentSequence,
                            text + macSequence(tag::DigitalSignaturesSequence, inner)) +
                last;
  }

  std::string beforeParameters;
  std::string afterParameters;
  std::string macStream;
};

class OpensslAgreement : public ::testing::TestWithParam<KeyKind> {
 protected:
  static constexpr const char* kMacNames[] = {"SHA1", "RIPEMD160", "MD5"};

  /// The arguments that make `pkeyutl` work on the digest of `stream`.
  std::vector<std::string> pkeyutl(const std::string& macName, const std::string& stream) const {
    // The file names are the same for each call, so the digest on disk belongs to the latest
    // stream. The commands run in the authority's folder and find them by bare name.
    authority.folder().write("stream", stream);
    authority.openssl({"dgst", "-" + macName, "-binary", "-out", "digest", "stream"});
    std::vector<std::string> arguments = {"pkeyutl", "-inkey", signer.files.key, "-in", "digest"};
    // An RSA signature names its hash inside the padding, so the command has to be told which one
    // it is. DSA signs the bare digest.
    if (GetParam() == KeyKind::rsa) {
      arguments.insert(arguments.end(), {"-pkeyopt", "digest:" + macName});
    }
    return arguments;
  }

  std::string signedByOpenssl(const std::string& macName, const std::string& stream) const {
    std::vector<std::string> arguments = pkeyutl(macName, stream);
    arguments.emplace_back("-sign");
    // DSA uses a fresh random number each time, so the length of its DER form varies and signing
    // is repeated until it is odd. RSA with 1032 bits gives 129 bytes and needs one pass.
    // HasFailure() ends the loop when the command fails, which would otherwise repeat forever.
    while (true) {
      std::string signature = authority.openssl(arguments);
      if (signature.size() % 2 == 1 || HasFailure()) return signature;
    }
  }

  // Has to stay ahead of the signer, since members are initialised in the order of declaration and
  // the signer is issued by this authority.
  TestAuthority authority;
  // Every RSA signature of this key has an odd length, and about every second DSA signature.
  Signer signer{authority.issue(
      "alice", {.kind = GetParam(), .bits = GetParam() == KeyKind::rsa ? 1032 : 1024})};
  Sample sample;
};

TEST_P(OpensslAgreement, ItAcceptsOurSignatures) {
  for (const std::string macName : kMacNames) {
    SCOPED_TRACE(macName);
    DcmDataset dataset;
    ASSERT_GOOD(readFromBytes(dataset, sample.beforeParameters + sample.afterParameters));
    SigSignatureEngine engine;
    engine.attachToItem(&dataset);
    const std::string dumpPath = authority.folder().write("dump", "");
    StdioFile dump = openStdioFile(File::open(dumpPath, O_WRONLY), "w");
    engine.setDumpFile(dump.get());
    ASSERT_GOOD(engine.addSignature(signer.key, signer.certificate, *makeMacNamed(macName),
                                    SigDefaultProfile()));
    // Closing the file writes out what is still buffered, before its content is compared below.
    dump.reset();

    PlainString uid;
    PlainString dateTime;
    ASSERT_GOOD(engine.selectSignatureAt(0));
    ASSERT_GOOD(engine.selectedSignatureUID(uid));
    ASSERT_GOOD(engine.selectedSignatureDateTime(dateTime));
    // UID and time are chosen while signing, so the expected stream can only be completed after
    // reading them back.
    const std::string stream = sample.macStream + coveredAttributes(uid.c_str(), dateTime.c_str());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two streams of more than
    // 56'000 bytes each.
    EXPECT_TRUE(readFile(dumpPath) == stream);

    std::span<const uint8_t> signature;
    ASSERT_GOOD(dataset.findArrayU8(tag::Signature, signature, true));
    // The stored value may end in a pad byte that openssl would not accept. RSA has its fixed 1032
    // / 8 = 129 bytes. A DSA signature is a DER sequence whose second byte counts the content: 45
    // there means 2 + 45 = 47 bytes. One length byte suffices, as the content stays below 128.
    const size_t length = GetParam() == KeyKind::rsa ? 129 : size_t{2} + signature[1];
    authority.folder().write("signature", textOf(std::as_bytes(signature.first(length))));
    std::vector<std::string> arguments = pkeyutl(macName, stream);
    arguments.insert(arguments.end(), {"-verify", "-sigfile", "signature"});
    EXPECT_EQ(authority.openssl(arguments), "Signature Verified Successfully\n");
  }
}

TEST_P(OpensslAgreement, WeAcceptItsSignaturesOfOddLength) {
  const std::string covered = coveredAttributes("1.2.3", "20010203");
  const std::string certificate =
      element(tag::CertificateOfSigner, "OB", padded(readFile(signer.files.derCertificate), '\0'));
  const std::string timestamp = element(tag::CertifiedTimestampType, "CS", "CMS_TSP ") +
                                element(tag::CertifiedTimestamp, "OB", "ts");

  for (const std::string macName : kMacNames) {
    SCOPED_TRACE(macName);
    // These parameters carry no list of signed tags, so verification has to work out by itself
    // what the stream covers.
    const std::string parameters =
        element(tag::MACIDNumber, "US", u16(0)) +
        element(tag::MACCalculationTransferSyntaxUID, "UI", padded("1.2.840.10008.1.2.1", '\0')) +
        element(tag::MACAlgorithm, "CS", padded(macName, ' '));
    const auto verify = [&](const std::string& signature) {
      // Certificate and timestamp can stand in the item without being part of the signed stream,
      // which ends with the covered attributes.
      const std::string content =
          covered + certificate + element(tag::Signature, "OB", signature) + timestamp;
      DcmDataset dataset;
      EXPECT_GOOD(
          readFromBytes(dataset, sample.beforeParameters +
                                     element(tag::MACParametersSequence, "SQ", item(parameters)) +
                                     sample.afterParameters +
                                     element(tag::DigitalSignaturesSequence, "SQ", item(content))));
      return verifySignature(dataset);
    };

    const std::string signature = signedByOpenssl(macName, sample.macStream + covered);
    // Exactly one zero byte counts as padding. Another byte is refused, and so are three zeros,
    // although they too make the length even.
    EXPECT_GOOD(verify(signature + '\0'));
    EXPECT_TRUE(verify(signature + 'x').bad());
    EXPECT_TRUE(verify(signature + std::string(3, '\0')).bad());
  }
}

INSTANTIATE_TEST_SUITE_P(RsaAndDsa, OpensslAgreement,
                         ::testing::Values(KeyKind::rsa, KeyKind::dsa));

}  // namespace
}  // namespace zolpren::test
