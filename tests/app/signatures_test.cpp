/*
 * Checks the verdicts, counts and HTML pages that the viewer gives for the signatures of an image
 * and its presentation state. Some tests go the whole way: they sign a dataset, save it, open it
 * in the viewer and ask for the verdict. The others hand a dataset straight to the viewer's
 * signature handler, which makes unusual or hostile content easy to build. Both ways end in the
 * same page and count queries.
 */
#include "pstate/viewer/viewer_presentation_state.h"
#include "tests/app/configured_viewer.h"
#include "tests/fixtures/image_builder.h"
#include "tests/fixtures/signer.h"
#include "tests/fixtures/state_builder.h"

namespace zolpren::test {
namespace {

using enum DocumentKind;
using enum SignatureVerdict;
using testing::HasSubstr;
using testing::Not;

class ViewerSignatures : public ConfiguredViewerTest {
 protected:
  ViewerSignatures() { configure("[TLS]\nCACertificateDirectory = " + authority.trustFolder()); }

  std::string page(DocumentKind kind) { return std::string(viewer->signatureStatusPage(kind)); }

  // Presents any dataset as if it were the image just read, without writing a file. Afterwards
  // `page(image)` and the image's counts describe that dataset.
  void render(DcmItem& dataset) {
    viewer->signatureHandler().renderSignatures(dataset, image, /*readFromFile=*/true);
  }

  // Has to be declared before `signer`, which is built from a certificate that it issues.
  TestAuthority authority;
  // The markup in the name and the fixed serial number turn up again in the expected page, the
  // name in escaped form.
  Signer signer{authority.issue("Ann <b>", {.bits = 1024, .serial = "4711"})};
};

TEST_F(ViewerSignatures, FollowTheImageAndItsState) {
  // Having no image and having an image without signatures are different cases with different
  // texts.
  EXPECT_EQ(page(image),
            "<html><head><title>Image</title></head><body>No image is currently active."
            "</body></html>\n");

  ImageBuilder picture(64, 64);
  ASSERT_GOOD(viewer->openImageFile(picture.save(folder.path("plain.dcm"))));
  EXPECT_EQ(page(image),
            "<html>\n<head><title>Image</title></head><body>\nThe current image does not contain "
            "any digital signature.\n</body></html>\n\n");
  EXPECT_EQ(page(presentationState),
            "<html><head><title>Presentation State</title></head><body>The current presentation "
            "state does not contain any digital signature.</body></html>\n");

  // The image is checked only when asked about, which may be after it has been rendered.
  ASSERT_GOOD(signer.sign(picture.dataset()));
  ASSERT_GOOD(viewer->openImageFile(picture.save(folder.path("signed.dcm"))));
  // 64 * 64 * 2 = 8192 bytes. The cast makes the product a `size_t` from the first factor on.
  std::vector<std::byte> bitmap(size_t{64} * 64 * 2);
  ASSERT_GOOD(viewer->currentState().renderPrintBitmap(bitmap, false));
  EXPECT_EQ(viewer->signatureStatus(image), correct);
  // The combined verdict needs both parts signed: the image is correct, but its state has no
  // signature yet.
  EXPECT_EQ(viewer->imageAndStateSignatureStatus(), notSigned);

  DcmFileFormat state;
  // The viewer's own state is written to a dataset, signed there and opened again, so that image
  // and state are both signed.
  ASSERT_GOOD(viewer->currentState().writeToItem(state.dataset(), false));
  ASSERT_GOOD(signer.sign(state.dataset()));
  ASSERT_GOOD(state.saveToFile(folder.path("state.dcm"), XS_LittleEndianExplicit));
  ASSERT_GOOD(viewer->openStateAndImageFiles(folder.path("state.dcm"), std::nullopt));
  // Keeping a copy for a later reset must not disturb the signature verdict, which is checked
  // next.
  ASSERT_GOOD(viewer->saveStateForReset());
  EXPECT_EQ(viewer->imageAndStateSignatureStatus(), correct);

  // The builder's dataset still carries the signature made over the earlier pixels. Setting all
  // pixels to 7 makes that signature stale, and one corrupt part makes the combined verdict
  // corrupt.
  picture.pixels(std::vector<int64_t>(size_t{64} * 64, 7)).save(folder.path("forged.dcm"));
  ASSERT_GOOD(viewer->openStateAndImageFiles(folder.path("state.dcm"), folder.path("forged.dcm")));
  EXPECT_EQ(viewer->imageAndStateSignatureStatus(), corrupt);
  EXPECT_EQ(viewer->corruptSignatureCount(image), 1U);

  ASSERT_GOOD(viewer->writeStateFile(folder.path("rewritten.dcm"), false, true));
  // The signature of the state that was opened does not carry over to the rewritten one.
  EXPECT_EQ(viewer->signatureStatus(presentationState), notSigned);

  ASSERT_GOOD(viewer->openImageFile(folder.path("forged.dcm")));
  // Resetting drops the verdict and the page together: the page goes back to the text for no
  // image, although one has just been opened.
  viewer->resetImageSignatureStatus();
  EXPECT_EQ(viewer->signatureStatus(image), notSigned);
  EXPECT_THAT(page(image), HasSubstr("No image is currently active."));

  // For a kind outside the enumeration each query has its own answer: the verdict is the worst
  // one, the count is 0 and the page is empty.
  const auto unknown = static_cast<DocumentKind>(5);
  EXPECT_EQ(viewer->signatureStatus(unknown), corrupt);
  EXPECT_EQ(viewer->corruptSignatureCount(unknown), 0U);
  EXPECT_EQ(page(unknown), "");
}

TEST_F(ViewerSignatures, AreDescribedOneByOne) {
  DcmDataset dataset = fields::datasetOf({{tag::PatientID, "7"}, {tag::PatientsSex, "F"}});
  DcmItem* outer = nullptr;
  DcmItem* inner = nullptr;
  ASSERT_GOOD(dataset.obtainSequenceItem(tag::ContentSequence, outer));
  // Asking for index 2 also creates the items before it, so the expected location is
  // `ContentSequence[0]. ContentSequence[2]`.
  ASSERT_GOOD(outer->obtainSequenceItem(tag::ContentSequence, inner, 2));
  ASSERT_GOOD(inner->setElementText(tag::TextValue, "Mass"));
  // The inner item is signed first, since adding a signature to it later would alter the dataset
  // around it.
  ASSERT_GOOD(signer.sign(*inner));
  ASSERT_GOOD(signer.sign(dataset));
  // Changes a value that the outer signature covers and that lies outside the inner item. So
  // signature #1 stays correct and #2 becomes corrupt.
  ASSERT_GOOD(dataset.setElementText(tag::PatientID, "8"));
  render(dataset);

  const std::string field = R"(<tr><td width="20" nowrap>&nbsp;</td><td colspan="2" nowrap>)";
  const std::string detail = R"(<tr><td colspan="2" nowrap>&nbsp;</td><td nowrap>)";
  const std::string end = "</td></tr>\n";
  // Pieces of the page in the order in which they must appear. The gaps between them hold text
  // that differs from run to run, such as the rest of the UID.
  const std::string inOrder[] = {
      "<html>\n<head><title>Image</title></head><body>\n"
      "<table cellspacing=\"0\" bgcolor=\"#D0FFD0\">\n"
      R"(<tr><td colspan="4" bgcolor="#50ff50"><b>Signature #1 UID=1.)",
      field + "Location</td><td>ContentSequence[0]. ContentSequence[2]" + end + field +
          "MAC ID</td><td>0" + end + field + "MAC algorithm</td><td>SHA1" + end,
      field + "Data elements signed</td><td>(0040,a160) TextValue" + end,
      field + "Certificate of signer</td><td>X.509v3" + end + detail +
          "Subject</td><td>/O=ZARVO/CN=Ann &lt;b&gt;" + end + detail +
          "Issued by</td><td>/O=ZARVO/CN=Test CA" + end + detail + "Serial no.</td><td>4711" + end,
      "Public key</td><td>RSA, 1024 bits" + end +
          R"(<tr><td colspan="4" bgcolor="#50ff50"><b>Verification: OK</b>)" + end +
          "</table><p>\n\n<table cellspacing=\"0\" bgcolor=\"#FFD0D0\">\n",
      "Location</td><td>Main Dataset",
      "(0010,0020) PatientID" + end +
          R"(<tr><td colspan="3" nowrap>&nbsp;</td><td>(0010,0040) PatientsSex)" + end,
      R"(bgcolor="#FF5050"><b>Verification: signature verification failed: signature is invalid )"
      "(document corrupted)</b>" +
          end + "</table><p>\n\n</body></html>\n\n",
  };
  std::string rest = page(image);
  for (const std::string& piece : inOrder) {
    ASSERT_THAT(rest, HasSubstr(piece));
    // Cuts the page off behind the piece just found, so the next one must follow it. The assertion
    // above is needed here: for a missing piece `find` gives `npos`, and adding the size would
    // wrap around.
    rest.erase(0, rest.find(piece) + piece.size());
  }

  // One correct and one corrupt signature are counted separately, yet the status and the colours
  // follow the corrupt one.
  const std::string count = R"(<tr><td width="20" nowrap>&nbsp;</td><td nowrap>Number of )";
  EXPECT_THAT(std::string(viewer->signatureOverviewPage()),
              HasSubstr("<p><table cellspacing=\"0\" bgcolor=\"#FFD0D0\">\n"
                        R"(<tr><td colspan="3"><b>Image</b>)" +
                        end + count + "correct signatures</td><td>1" + end + count +
                        "corrupt signatures</td><td>1" + end + count +
                        "untrusted signatures</td><td>0" + end +
                        R"(<tr><td colspan="3" bgcolor="#FF5050">)"
                        "<b>Status: contains corrupt signatures</b>" +
                        end + "</table></p>\n\n"));
}

TEST_F(ViewerSignatures, BringNoMarkupFromTheFileIntoThePage) {
  using fields::sequence;
  // Four fields that the page shows carry a tag. The second signature is an empty item and brings
  // out the substitutes for missing values: an unknown UID, all elements and no certificate.
  DcmDataset dataset = fields::datasetOf({
      sequence(tag::MACParametersSequence,
               {{{tag::MACAlgorithm, "<i>1"}, {tag::MACCalculationTransferSyntaxUID, "<i>2"}}}),
      sequence(tag::DigitalSignaturesSequence,
               {{{tag::DigitalSignatureUID, "<i>3"}, {tag::DigitalSignatureDateTime, "<i>4"}}, {}}),
  });
  render(dataset);
  EXPECT_THAT(page(image), Not(HasSubstr("<i>")));
  for (const char* text : {"&lt;i&gt;1", "&lt;i&gt;2", "&lt;i&gt;3", "&lt;i&gt;4",
                           "#2 UID=(unknown)", "all elements", "of signer</td><td>none"}) {
    EXPECT_THAT(page(image), HasSubstr(text));
  }
  // Neither item can be verified, and an empty signature counts as corrupt rather than being
  // skipped.
  EXPECT_EQ(viewer->corruptSignatureCount(image), 2U);
}

TEST_F(ViewerSignatures, AreAllCountedThoughAFloodIsNotAllDescribed) {
  // The list holds 2001 tags in 11 + 2000 * 12 = 24011 characters. Repeated for 5000 signatures it
  // would come to about 120 million characters, far above the limit of 10 * 2^20 = 10485760
  // checked below.
  std::string longList = "(0010,0010)";
  for (int index = 0; index < 2000; ++index)
    longList += "\\(0010,0010)";
  DcmDataset dataset = fields::datasetOf({
      fields::sequence(tag::MACParametersSequence, {{{tag::DataElementsSigned, longList}}}),
      fields::sequence(tag::DigitalSignaturesSequence, std::vector<fields::Fields>(5000)),
  });
  render(dataset);
  // The limit applies to the description only; the count still includes all 5000.
  EXPECT_EQ(viewer->corruptSignatureCount(image), 5000U);
  EXPECT_LT(page(image).size(), size_t{10} << 20);
}

}  // namespace
}  // namespace zolpren::test
