/*
 * Checks that each accessor of the viewer's configuration reads its own key, and what it answers
 * when the key is missing or malformed. Most tests run over tables that pair a key with a pointer
 * to its accessor and the expected default. For each row a tiny configuration with that one key is
 * parsed, and the result is compared with that of an empty configuration. The remaining tests
 * parse larger texts to check values made of several parts, selections and counts.
 */
#include "config/viewer_configuration.h"

#include <gtest/gtest.h>

#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren {
namespace {

using Config = ViewerConfiguration;

// The folder exists only during this call, so the configuration must have read its file completely
// by the time its constructor returns.
Config parse(std::string_view text) {
  const test::TemporaryFolder folder;
  return Config(folder.write("zolpren.cfg", text));
}

/// Files with a single key, so that an accessor that reads another one finds nothing.
Config withGeneral(const char* section, const char* key, const char* value) {
  return parse(concat("[[GENERAL]]\n[", section, "]\n", key, " = ", value));
}

// The one peer is called P, and the tests ask for it by that id.
Config withPeer(const char* key, const char* value) {
  return parse(concat("[[COMMUNICATION]]\n[P]\n", key, " = ", value));
}

// One row of a table: where the key stands, the accessor that should read it, and `absent`, the
// answer expected without the key. A new accessor is covered by adding a row.
template <typename T>
struct GeneralKey {
  const char* section;
  const char* key;
  T (Config::*read)() const;
  T absent;
};

// The same for keys of a peer. There is no section name, since the peer's id takes its place and
// is passed to the accessor.
template <typename T>
struct PeerKey {
  const char* key;
  T (Config::*read)(Config::Name) const;
  T absent;
};

TEST(ViewerConfiguration, ReadsTheGeneralTexts) {
  const GeneralKey<const char*> keys[] = {
      {"APPLICATION", "LOGDIRECTORY", &Config::logDirectory, nullptr},
      {"APPLICATION", "LOGFILE", &Config::logFileName, nullptr},
      {"NETWORK", "AETITLE", &Config::ownAETitle, "MURVEL"},
      {"NETWORK", "SENDER", &Config::senderProgram, nullptr},
      {"NETWORK", "RECEIVER", &Config::receiverProgram, nullptr},
      {"QUERY_RETRIEVE", "AETITLE", &Config::queryRetrieveAETitle, "MURVEL"},
      {"QUERY_RETRIEVE", "SERVER", &Config::queryRetrieveProgram, nullptr},
      {"DATABASE", "DIRECTORY", &Config::databaseDirectory, "."},
      {"DATABASE", "DUMP", &Config::dumpProgram, nullptr},
      {"DATABASE", "CHECK", &Config::checkProgram, nullptr},
      {"PRINT", "DIRECTORY", &Config::spoolDirectory, "."},
      {"PRINT", "SPOOLER", &Config::spoolerProgram, nullptr},
      {"PRINT", "SERVER", &Config::printServerProgram, nullptr},
      {"LUT", "DIRECTORY", &Config::lutDirectory, "."},
      {"REPORT", "DIRECTORY", &Config::reportDirectory, "."},
      {"MONITOR", "CHARACTERISTICS", &Config::monitorCharacteristicsFile, nullptr},
      {"TLS", "TLSDIRECTORY", &Config::tlsDirectory, nullptr},
      {"TLS", "CACERTIFICATEDIRECTORY", &Config::caCertificateDirectory, nullptr},
      {"TLS", "USERKEYDIRECTORY", &Config::userKeyDirectory, nullptr},
  };
  for (const auto& [section, key, read, absent] : keys) {
    // The parentheses are needed because a call binds more tightly than `.*`. The temporary
    // configuration lives until the end of the statement, so the text is compared while its owner
    // still exists.
    EXPECT_STREQ((withGeneral(section, key, "text").*read)(), "text") << key;
    // For `EXPECT_STREQ` a null pointer equals only another null pointer, so a missing text is
    // told apart from an empty one.
    EXPECT_STREQ((Config().*read)(), absent) << key;
  }
}

TEST(ViewerConfiguration, ReadsTheGeneralFlags) {
  const GeneralKey<bool> keys[] = {
      {"APPLICATION", "KEEPMESSAGEPORTOPEN", &Config::keepMessagePortOpen, false},
      {"QUERY_RETRIEVE", "AUTOCREATECONFIGFILE", &Config::autoCreateQueryRetrieveConfig, true},
      {"PRINT", "DETAILEDLOG", &Config::printDetailedLog, false},
      {"PRINT", "BINARYLOG", &Config::printBinaryLog, false},
      {"PRINT", "DELETEPRINTJOBS", &Config::deletePrintJobs, false},
      {"PRINT", "ALWAYSDELETETERMINATEJOBS", &Config::alwaysDeleteTerminateJobs, false},
      {"TLS", "USEPEMFORMAT", &Config::tlsUsePemFormat, true},
  };
  for (const auto& [section, key, read, absent] : keys) {
    // The file holds the opposite of the default, so an accessor that ignores it fails.
    // `USEPEMFORMAT`, for example, defaults to true, is set to "off" and must read false.
    EXPECT_EQ((withGeneral(section, key, absent ? "off" : "on").*read)(), !absent) << key;
    EXPECT_EQ((Config().*read)(), absent) << key;
  }
  // Flags of the section GUI are asked for by name. The file says `Any` and the query `ANY`, so
  // the case of a key does not matter.
  EXPECT_TRUE(withGeneral("GUI", "Any", "true").guiFlag("ANY", false));
}

TEST(ViewerConfiguration, ReadsTheGeneralNumbers) {
  const GeneralKey<uint16_t> shorts[] = {
      {"APPLICATION", "MESSAGEPORT", &Config::messagePort, 0},
      {"QUERY_RETRIEVE", "PORT", &Config::queryRetrievePort, 0},
      {"PRINT", "DEFAULTILLUMINATION", &Config::defaultIllumination, 2000},
      {"PRINT", "DEFAULTREFLECTION", &Config::defaultReflection, 10},
  };
  for (const auto& [section, key, read, absent] : shorts) {
    EXPECT_EQ((withGeneral(section, key, "65535").*read)(), 65535) << key;
    // One number is the largest of 16 bits, the other is beyond it. Cut to 16 bits, 65537 would
    // become 1, which is none of the defaults here, so this check would notice it.
    EXPECT_EQ((withGeneral(section, key, "65537").*read)(), absent) << key;
    EXPECT_EQ((Config().*read)(), absent) << key;
  }
  const GeneralKey<uint32_t> longs[] = {
      {"QUERY_RETRIEVE", "MAXPDU", &Config::queryRetrieveMaxPdu, 0},
      {"QUERY_RETRIEVE", "MAXASSOCIATIONS", &Config::queryRetrieveMaxAssociations, 0},
      {"PRINT", "SLEEP", &Config::spoolerSleep, 0},
  };
  for (const auto& [section, key, read, absent] : longs) {
    // 70000 does not fit in 16 bits and would come out as 4464 if it passed through a shorter
    // type. A negative number gives the default instead of wrapping to a huge one.
    EXPECT_EQ((withGeneral(section, key, "70000").*read)(), 70000U) << key;
    EXPECT_EQ((withGeneral(section, key, "-1").*read)(), absent) << key;
  }
  // Three cases with different answers: a missing timeout is -1, a text that is no number is 0,
  // and a number is taken as it stands.
  EXPECT_EQ(Config().queryRetrieveTimeout(), -1);
  EXPECT_EQ(withGeneral("QUERY_RETRIEVE", "TIMEOUT", "soon").queryRetrieveTimeout(), 0);
  EXPECT_EQ(withGeneral("QUERY_RETRIEVE", "TIMEOUT", "30").queryRetrieveTimeout(), 30);
}

TEST(ViewerConfiguration, ReadsPairsAndWords) {
  // Section names are written in mixed case here, unlike in the tables above, and must still be
  // found.
  const Config config = parse(R"([[General]]
[Application]
LogLevel = warning
[Print]
MinPrintResolution = 1024\512
MaxPrintResolution = 8192\4096
[Monitor]
PreviewSize = 256\128
Resolution = 1000\500
ScreenSize = 250\250
)");
  EXPECT_EQ(config.logLevel(), LogLevel::warning);
  // The sides of each pair differ, so that exchanged accessors show up.
  EXPECT_EQ((std::vector{config.minPrintResolutionX(), config.minPrintResolutionY(),
                         config.maxPrintResolutionX(), config.maxPrintResolutionY(),
                         config.previewWidth(), config.previewHeight()}),
            (std::vector<uint32_t>{1024, 512, 8192, 4096, 256, 128}));
  // The pixel size is the screen size divided by the resolution: 250 / 1000 = 0.25 across and 250
  // / 500 = 0.5 down.
  EXPECT_EQ(config.monitorPixelWidth(), 0.25);
  EXPECT_EQ(config.monitorPixelHeight(), 0.5);

  // A pair with one number missing is rejected as a whole: even the first part, 1024, is not used.
  EXPECT_EQ(withGeneral("PRINT", "MINPRINTRESOLUTION", "1024").minPrintResolutionX(), 0U);
  // With no resolution in the file there is nothing to divide by, and the answer is 0.
  EXPECT_EQ(withGeneral("MONITOR", "SCREENSIZE", "1\\1").monitorPixelWidth(), 0);
  // A shortened word is not accepted as a level and means no logging.
  EXPECT_EQ(withGeneral("APPLICATION", "LOGLEVEL", "err").logLevel(), LogLevel::none);
}

TEST(ViewerConfiguration, AnEmptyFileOrAFolderHasNoKeysButAnEmptyTextIsOne) {
  const test::TemporaryFolder folder;
  // The second name is the folder itself, which can be named but has no text to read. Both cases
  // must act like a configuration without keys and not fail.
  for (const std::string& name : {folder.write("empty.cfg", ""), folder.path(".")}) {
    const Config config(name);
    EXPECT_STREQ(config.ownAETitle(), "MURVEL");
    EXPECT_EQ(config.peerCount() + config.lutCount() + config.reportCount() + config.userCount(),
              0U);
  }
  // The key is present though its text is empty, so the default title must not step in.
  EXPECT_STREQ(withGeneral("NETWORK", "AETITLE", "").ownAETitle(), "");
}

TEST(ViewerConfiguration, ReadsAPeersTextsAndFlags) {
  const PeerKey<const char*> texts[] = {
      {"DESCRIPTION", &Config::peerDescription, nullptr},
      {"HOSTNAME", &Config::peerHostName, nullptr},
      {"AETITLE", &Config::peerAETitle, nullptr},
      {"CERTIFICATE", &Config::peerCertificateFile, nullptr},
      {"PRIVATEKEY", &Config::peerPrivateKeyFile, nullptr},
      {"PRIVATEKEYPASSWORD", &Config::peerPrivateKeyPassword, nullptr},
      {"DIFFIEHELLMANPARAMETERS", &Config::peerDhParametersFile, nullptr},
      {"RANDOMSEED", &Config::peerRandomSeedFile, nullptr},
  };
  for (const auto& [key, read, absent] : texts) {
    const Config config = withPeer(key, "text");
    EXPECT_STREQ((config.*read)("P"), "text") << key;
    // Peer ids are case-sensitive, so "p" is an unknown peer and gets the default, although the
    // key is in the file.
    EXPECT_STREQ((config.*read)("p"), absent) << key;
  }
  const PeerKey<bool> flags[] = {
      {"IMPLICITONLY", &Config::peerImplicitOnly, false},
      {"DISABLENEWVRS", &Config::peerDisableNewVRs, false},
      {"BITPRESERVINGMODE", &Config::peerBitPreservingMode, false},
      {"CORRECTUIDPADDING", &Config::peerCorrectUidPadding, false},
      {"USETLS", &Config::peerUseTls, false},
      {"SUPPORTSPRESENTATIONLUT", &Config::peerSupportsPresentationLut, false},
      {"PRESENTATIONLUTMATCHREQUIRED", &Config::peerPresentationLutMatchRequired, true},
      {"PRESENTATIONLUTPREFERSCPRENDERING", &Config::peerPresentationLutPrefersScpRendering, false},
      {"PRESENTATIONLUTINFILMSESSION", &Config::peerPresentationLutInFilmSession, false},
      {"SUPPORTS12BIT", &Config::peerSupports12Bit, true},
      {"OMITSOPCLASSUIDFROMCREATERESPONSE", &Config::peerOmitsSopClassInCreateResponse, false},
      {"SUPPORTSIMAGESIZE", &Config::peerSupportsImageSize, false},
      {"SUPPORTSDECIMATECROP", &Config::peerSupportsDecimateCrop, false},
      {"SUPPORTSTRIM", &Config::peerSupportsTrim, false},
      {"SESSIONLABELANNOTATION", &Config::peerSessionLabelAnnotation, false},
  };
  for (const auto& [key, read, absent] : flags) {
    // As with the general flags, the file says the opposite of the default. The words here are
    // "yes" and "no", where the general flags use "on" and "off".
    EXPECT_EQ((withPeer(key, absent ? "no" : "yes").*read)("P"), !absent) << key;
    EXPECT_EQ((Config().*read)("P"), absent) << key;
  }
}

TEST(ViewerConfiguration, ReadsAPeersLists) {
  // One row ties a list's key to the accessor for a single entry and to the one for the count, so
  // that both are known to read the same key.
  const struct {
    const char* key;
    const char* (Config::*item)(Config::Name, uint32_t, PlainString&) const;
    uint32_t (Config::*count)(Config::Name) const;
  } lists[] = {
      {"CIPHERSUITES", &Config::peerCipherSuite, &Config::peerCipherSuiteCount},
      {"FILMSIZEID", &Config::peerFilmSize, &Config::peerFilmSizeCount},
      {"MEDIUMTYPE", &Config::peerMediumType, &Config::peerMediumTypeCount},
      {"FILMDESTINATION", &Config::peerFilmDestination, &Config::peerFilmDestinationCount},
      {"RESOLUTIONID", &Config::peerResolutionId, &Config::peerResolutionIdCount},
      {"MAGNIFICATIONTYPE", &Config::peerMagnificationType, &Config::peerMagnificationTypeCount},
      {"SMOOTHINGTYPE", &Config::peerSmoothingType, &Config::peerSmoothingTypeCount},
      {"BORDERDENSITY", &Config::peerBorderDensity, &Config::peerBorderDensityCount},
      {"MAXDENSITY", &Config::peerMaxDensity, &Config::peerMaxDensityCount},
      {"MINDENSITY", &Config::peerMinDensity, &Config::peerMinDensityCount},
      {"EMPTYIMAGEDENSITY", &Config::peerEmptyImageDensity, &Config::peerEmptyImageDensityCount},
  };
  PlainString result;
  for (const auto& [key, item, count] : lists) {
    // In a raw string both backslashes count, so the list is "A", an empty entry and "C".
    const Config config = withPeer(key, R"(A\\C)");
    EXPECT_EQ((config.*count)("P"), 3U) << key;
    // An empty entry and an index past the end both give null. Only the count tells them apart:
    // the empty entry is included in the 3.
    EXPECT_EQ((config.*item)("P", 1, result), nullptr) << key;
    EXPECT_STREQ((config.*item)("P", 2, result), "C") << key;
    EXPECT_EQ((config.*item)("P", 3, result), nullptr) << key;
    // A key with an empty text is a list of no entries, not of one empty entry.
    EXPECT_EQ((withPeer(key, "").*count)("P"), 0U) << key;
  }
}

TEST(ViewerConfiguration, SelectsPeersAndReadsTheirCompoundKeys) {
  // The three peers cover an unsupported type, a printer with compound keys and a peer with hardly
  // any keys, which shows the defaults.
  Config config = parse(R"([[COMMUNICATION]]
[ARCHIVE]
Type = plotter
[FILM]
Type = local printer
Port = 104
MaxPdu = 70000
Timeout = -5
PeerAuthentication = verifying
DisplayFormat = 1,1\2,3\4
Annotation = 7\LABEL
Configuration_1 = one
Configuration_3 = three
[INBOX]
Type = RECEIVER
)");
  EXPECT_EQ(config.peerCount(), 3U);
  // A local printer is not counted under `printer`, but `anyPrinter` finds it.
  EXPECT_EQ(config.peerCount(PeerSelector::printer), 0U);
  EXPECT_STREQ(config.peerId(0, PeerSelector::anyPrinter), "FILM");
  // The index counts only the peers that match the selector. INBOX is third in the file but number
  // 0 among the receivers.
  EXPECT_STREQ(config.peerId(0, PeerSelector::receiver), "INBOX");
  // ARCHIVE, whose type is not supported, is the one storage peer, so index 1 is already past the
  // end.
  EXPECT_EQ(config.peerId(1, PeerSelector::storage), nullptr);

  PlainString format;
  EXPECT_EQ(config.peerPort("FILM"), 104);
  EXPECT_EQ(config.peerMaxPdu("FILM"), 70000U);
  // A negative timeout is passed on unchanged. Only a missing one gives -1.
  EXPECT_EQ(config.peerTimeout("FILM"), -5);
  EXPECT_EQ(config.peerTimeout("INBOX"), -1);
  EXPECT_FALSE(config.peerSupportsAnnotation("INBOX"));
  EXPECT_EQ(config.peerAuthentication("FILM"), PeerAuthentication::verify);
  // Without the key, the answer is `require` and not the `verify` that FILM asks for.
  EXPECT_EQ(config.peerAuthentication("INBOX"), PeerAuthentication::require);
  EXPECT_EQ(config.peerDisplayFormatCount("FILM"), 3U);
  // The entries are `1,1`, `2,3` and `4`. Entry 1 has 2 columns and 3 rows. Entry 2 lacks its
  // second number and gives 0 columns, yet it still counts towards the 3.
  EXPECT_EQ(config.peerDisplayFormatColumns("FILM", 1), 2U);
  EXPECT_EQ(config.peerDisplayFormatRows("FILM", 1), 3U);
  EXPECT_EQ(config.peerDisplayFormatColumns("FILM", 2), 0U);
  EXPECT_TRUE(config.peerSupportsAnnotation("FILM"));
  EXPECT_EQ(config.peerAnnotationPosition("FILM"), 7);
  EXPECT_STREQ(config.peerAnnotationFormatId("FILM", format), "LABEL");
  // Counting stops at the first gap: there is a `Configuration_1` but no `Configuration_2`, so the
  // third is not reached.
  EXPECT_EQ(config.peerConfigurationCount("FILM"), 1U);

  // The console is captured before the log is switched to verbose, so that the warning from the
  // next query lands in it.
  const test::CapturedConsole console;
  config.attachLog(nullptr, /*verbose=*/true, /*debug=*/false);
  // The unknown type is reported when it is asked for, and the peer is then treated as storage.
  EXPECT_EQ(config.peerType("ARCHIVE"), PeerType::storage);
  EXPECT_EQ(console.errors(),
            "warning: unsupported peer type in config file: 'plotter', ignoring.\n");
}

TEST(ViewerConfiguration, ListsLutsReportsPresetsAndUsers) {
  const Config config = parse(R"([[LUT]]
[FIRST]
[GAMMA]
Description = Gamma
Filename = gamma.dcm
[[REPORT]]
[BASIC]
Description = Basic
Filename = basic.dcm
[[VOI]]
[LUNG]
Modality = CT
Center = -600.5
Width = 1500
[HEAD]
Modality = MR
[BONE]
Modality = CT
Description = Bone
[[USERS]]
[ANN]
Login = ann
Name = Ann Lee
DicomName = Lee^Ann
Certificate = ann.crt
PrivateKey = ann.key
Organization = ZARVO
Code = 99ZARVO\\A1\Ann
)");
  // Joined, the answers read as one text: the count 2, the id at index 1, and nothing for index 2,
  // which is past the end.
  EXPECT_EQ(concat(config.lutCount(), config.lutId(1), config.lutId(2), ' ',
                   config.lutDescription("GAMMA"), ' ', config.lutFileName("GAMMA")),
            "2GAMMA Gamma gamma.dcm");
  EXPECT_EQ(concat(config.reportCount(), config.reportId(0), ' ', config.reportDescription("BASIC"),
                   ' ', config.reportFileName("BASIC")),
            "1BASIC Basic basic.dcm");

  // Presets are counted and indexed within a modality. HEAD belongs to MR, so BONE, the third in
  // the file, is number 1 for CT.
  EXPECT_EQ(config.voiPresetCount("CT"), 2U);
  EXPECT_EQ(config.voiPresetCenter("CT", 0), -600.5);
  EXPECT_EQ(config.voiPresetWidth("CT", 0), 1500);
  // BONE gives no width, and the answer is then 1, not 0.
  EXPECT_EQ(config.voiPresetWidth("CT", 1), 1);
  EXPECT_STREQ(config.voiPresetDescription("CT", 1), "Bone");

  // ANN is the only user, so the last index is 0.
  const char* ann = config.userId(config.userCount() - 1);
  EXPECT_EQ(concat(config.userLogin(ann), '|', config.userName(ann), '|', config.userDicomName(ann),
                   '|', config.userCertificateFile(ann), '|', config.userPrivateKeyFile(ann), '|',
                   config.userOrganization(ann)),
            "ann|Ann Lee|Lee^Ann|ann.crt|ann.key|ZARVO");
  PlainString code;
  EXPECT_STREQ(config.userCodingSchemeDesignator(ann, code), "99ZARVO");
  // The code's second part, the version, is empty and reads as null. The parts behind it keep
  // their places: the value is still "A1" and the meaning "Ann".
  EXPECT_EQ(config.userCodingSchemeVersion(ann, code), nullptr);
  EXPECT_STREQ(config.userCodeValue(ann, code), "A1");
  EXPECT_STREQ(config.userCodeMeaning(ann, code), "Ann");
}

}  // namespace
}  // namespace zolpren
