/*
 * Reads configuration texts from a temporary file and checks what the parsed configuration
 * answers, prints and reports. The first test follows one text through the host, vendor and AE
 * tables up to opening an index with it. The others compare the complete printout, the errors for
 * malformed lines, and the refusal of symbolic names that grow too large. Console output is
 * captured around the call under test, so the comparisons are exact to the character.
 */
#include "qrdb/config_file.h"

#include <gmock/gmock.h>

#include "qrdb/index_handle.h"
#include "support/text/format.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren {
namespace {

using ::testing::ElementsAre;

class QueryRetrieveConfig : public ::testing::Test {
 protected:
  // One `config` serves a whole test, so a test with several readings reads them into the same
  // object.
  bool read(std::string_view text) { return config.readConfigFile(folder.write("qr.cfg", text)); }

  test::TemporaryFolder folder;
  DcmQRConfigFile config;
};

TEST_F(QueryRetrieveConfig, ReadsParametersAndTables) {
  const std::string area = folder.makeFolder("with blank");
  // The text mixes line ends, blanks around separators, a blank line and quoted values. The
  // storage path must be quoted because it contains a blank.
  ASSERT_TRUE(
      read("# comment\r\nMaxPDUSize=32768\r\nApplicationTitle = \"MY QR\"\n \nDisplay = no\n"
           "HostTable BEGIN\nct = ( CT1 , Scanner , 104), (CT2,scanner,105)\n"
           "all = ct (WS, desk, 11112)\nHostTable END\n"
           "VendorTable BEGIN\n\"Zarvo Ltd\" = ct\nVendorTable END\n"
           "AETable BEGIN\nSTORE \"" +
           area +
           "\" RW (200, 1024mb) ANY\n"
           "BIG /big R (1, 4gb) ct (CT1, other, 1)\nODD /odd W (10, 500) ct\nAETable END"));
  EXPECT_EQ(config.applicationTitle(), "MY QR");
  EXPECT_EQ(config.maxPDUSize(), 32768U);
  EXPECT_THAT(config.aeTitles(), ElementsAre("STORE", "BIG", "ODD"));
  EXPECT_EQ(config.maxStudiesOf("STORE"), 200);
  // 1024mb is 1024 * 1024 * 1024 bytes, or 2^30, which still fits into 32 signed bits.
  EXPECT_EQ(config.maxBytesPerStudyOf("STORE"), 1 << 30);
  // 4gb would be 2^32, so the result stops at the largest 32-bit value instead of wrapping around
  // to 0.
  EXPECT_EQ(config.maxBytesPerStudyOf("BIG"), INT32_MAX);
  // The 500 has no unit, and such a size reads as -1.
  EXPECT_EQ(config.maxBytesPerStudyOf("ODD"), -1);
  EXPECT_TRUE(config.writableStorageArea("ODD") && !config.writableStorageArea("BIG"));

  EXPECT_TRUE(config.peerInAETitle("STORE", "WHO", "anywhere"));
  // BIG takes its peers from `ct`, where the host is written "Scanner"; host names compare without
  // regard to case.
  EXPECT_TRUE(config.peerInAETitle("BIG", "CT1", "SCANNER"));
  // WS belongs to `all`, but BIG admits just `ct` and its own entry.
  EXPECT_FALSE(config.peerInAETitle("BIG", "WS", "desk"));
  PlainString host;
  int32_t port = 0;
  // CT1 is a peer of an AE entry, which comes before the host table; WS is named in the host table
  // alone.
  EXPECT_EQ(config.peerForAETitle("CT1", host, port), DcmQRPeerSource::aeTable);
  EXPECT_EQ(config.peerForAETitle("WS", host, port), DcmQRPeerSource::hostTable);
  EXPECT_TRUE(host == "desk" && port == 11112);
  // `all` refers to `ct`, whose members are put in its place, ahead of WS.
  EXPECT_THAT(config.aeTitlesForSymbolicName("all"), ElementsAre("CT1", "CT2", "WS"));
  EXPECT_THAT(config.aeTitlesForPeer("scanner"), ElementsAre("CT1", "CT2"));
  // Both spellings are listed as written, although a search by host treats them as equal.
  EXPECT_THAT(config.hostNamesForVendor("Zarvo Ltd"), ElementsAre("Scanner", "scanner"));
  EXPECT_STREQ(config.vendorForPeerAETitle("CT2"), "Zarvo Ltd");
  EXPECT_TRUE(config.checkForSameVendor("CT1", "CT2") && !config.checkForSameVendor("CT1", "WS"));

  StatusCondition opened;
  EXPECT_TRUE(DcmQRIndexHandleFactory(config).createHandle("WHO", "STORE", opened));
  EXPECT_GOOD(opened);
  EXPECT_THAT(folder.list("with blank"), ElementsAre("index.dat"));
  // No AE entry has this title, so there is no storage area to open.
  DcmQRIndexHandleFactory(config).createHandle("WHO", "UNKNOWN", opened);
  EXPECT_EQ(opened, DcmQRIndexDatabaseError);
}

TEST_F(QueryRetrieveConfig, PrintsWhatItRead) {
  // Global parameters are left out here, so the printout shows their defaults; 3kb comes out as
  // 3072.
  ASSERT_TRUE(
      read("HostTable BEGIN\nh (A,b,1)\nHostTable END\n"
           "AETable BEGIN\nS /s R (2, 3kb) h\nAETable END\n"));
  ::testing::internal::CaptureStdout();
  config.printConfig();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\nHostTable: 1\nh 1\nA b 1\n\nVendorTable: 0\n\nGlobal Parameters:\nZARVOQR\n"
            "1.2.840.10008.3.1.1.1\n1.2.3.4.5.6.7.8.9.10\nZARVO-DICOM-1.0\ntcp\n104\n16384\n16\n"
            "\nAEEntries: 1\nS\n/s\nR\n2, 3072\nPeers: 1\nA b 1\n"
            "----------------------------------\n");
}

TEST_F(QueryRetrieveConfig, ReportsWrongLinesAndKeepsTheOthers) {
  // A `#` starts a comment in the first column; after a blank it is taken for a mnemonic.
  const std::pair<const char*, const char*> cases[] = {
      {" # indented", "Unknown mnemonic \"#\" in configuration file, line 2"},
      {"AETable END", "No \"AETable BEGIN\" before END in configuration file, line 2"},
      {"HostTable x", "Unknown HostTable status \"x\" in configuartion file, line 2"},
      {"AETable BEGIN\nAETable x", "Illegal AETable status \"x\" in configuration file, line 3"},
      {"VendorTable BEGIN\n#\n", "No \"VendorTable END\" in configuration file, line 3"},
      {"HostTable BEGIN\na b\nHostTable END", "No symbolic names defined"},
      {"HostTable BEGIN\na (A,h,1)\nb b\nHostTable END", "Symbolic name \"b\" not defined"},
      {"HostTable BEGIN\na (A,h)\nHostTable END", "Reading configuration file"},
  };
  for (const auto& [lines, message] : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(read(std::string("NetworkTCPPort 7\n") + lines));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::StartsWith(std::string("CONFIG Error: ") + message));
    EXPECT_EQ(config.networkTCPPort(), 7);
  }
}

TEST_F(QueryRetrieveConfig, SymbolicNamesCannotFillTheMemory) {
  std::string table = "HostTable BEGIN\nh0 (A,h,1)\n";
  // Each name stands for the one before it twice, so the entries double: h1 has 2, h2 has 4 and
  // h13 has 2^13 = 8192.
  for (int line = 1; line <= 13; ++line) {
    table += concat('h', line, " h", line - 1, " h", line - 1, '\n').view();
  }
  // Twenty copies of h13 would come to 163840 more entries from a few short lines.
  for (int line = 0; line < 20; ++line) {
    table += "copy h13\n";
  }
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(read(table + "HostTable END\n"));
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::StartsWith("CONFIG Error: Memory allocation 5 (8192)!\n"));
}

}  // namespace
}  // namespace zolpren
