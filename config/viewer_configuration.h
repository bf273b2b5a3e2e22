/*
 * Gives the keys of the configuration file their own getters, each built from the same few steps:
 * entry() finds the text in the tree, value() wraps it in a ConfigValue, and the getter picks the
 * form and the default. general(), peer(), user() and voiPreset() fix the first level of the path.
 * Sections are listed by a count and a name getter, and the name then serves as the id for the
 * others. The tree never changes after construction, so getters can be called in any order;
 * attachLog() only affects where and whether warnings appear.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "config/config_value.h"
#include "support/base/plain_string.h"
#include "support/log/log_level.h"

namespace zolpren {

// Declarations are enough here because the class holds these types through pointers, which keeps
// the tree's definition out of this header.
class ConfigFileTree;
class ConsoleStreams;
struct ConfigFileNode;

// The numbers must equal those of the first four selectors, since the selection of peers compares
// the two enumerations by number.
enum class PeerType : int32_t { storage = 0, receiver = 1, printer = 2, localPrinter = 3 };

/// Which peers to count and list.
enum class PeerSelector : int32_t {
  storage = 0,
  receiver = 1,
  printer = 2,
  localPrinter = 3,
  // This one and `any` cover several types and are handled before the comparison by number, so no
  // new peer type may take 4 or 5.
  anyPrinter = 4,
  any = 5
};

/// What a TLS peer has to show: a trusted certificate, one only if it has any, or nothing.
enum class PeerAuthentication : int32_t { require = 0, verify = 1, ignore = 2 };

/// Typed access to every key of the configuration file; docs/configuration.md explains them.
///
/// The accessors below are the table of keys: each names its section, key, form and default. None
/// fails. A text is null when it is absent and has no default, and lives as long as this object.
/// Ids are the upper-case names of sections, and indices count from 0.
class ViewerConfiguration {
 public:
  /// A section, key or id, as any kind of string. Null and the empty one match nothing.
  using Name = PlainString::Text;

  /// Without a file that can be opened, every key is absent.
  explicit ViewerConfiguration(const PlainString& fileName = {});
  // A copy would share or lose the tree that the returned texts point into, so copying is ruled
  // out.
  ViewerConfiguration(const ViewerConfiguration&) = delete;
  ViewerConfiguration& operator=(const ViewerConfiguration&) = delete;
  // Virtual, as attachLog() is, so a derived configuration can be deleted through a pointer to
  // this class.
  virtual ~ViewerConfiguration();

  /// `console` is borrowed; null is the shared one.
  virtual void attachLog(ConsoleStreams* console, bool verbose, bool debug);
  // There is a console even before attachLog() is called, since the constructor starts with the
  // shared one. A borrowed console must outlive its use here.
  ConsoleStreams& console() const { return *console_; }
  bool isVerbose() const { return verbose_; }
  bool isDebug() const { return debug_; }
  /// As given to the constructor.
  const PlainString& configurationFileName() const { return fileName_; }

  // The lookup on which the typed getters rest. Null when any of the three levels is missing;
  // among equal names the first one wins.
  const char* entry(Name superSection, Name section, Name key) const;
  // The default covers a missing key as well as a text that can't be read as a flag.
  bool flagEntry(Name superSection, Name section, Name key, bool defaultValue) const {
    return value(superSection, section, key).flag(defaultValue);
  }
  // These two need no configuration object and take any backslash list, such as a text from
  // entry(). `A\B\C` counts 3, and index 2 copies `C`.
  static uint32_t countValues(const char* list) { return ConfigValue(list).count(); }
  // Beyond the last item `result` is set to empty, and that is the only sign, as the null from
  // copyItem() is dropped.
  static void copyValue(const char* list, uint32_t index, PlainString& result) {
    ConfigValue(list).copyItem(index, result);
  }

  // [[GENERAL]]

  const char* logDirectory() const { return general("APPLICATION", "LOGDIRECTORY").text(); }
  const char* logFileName() const { return general("APPLICATION", "LOGFILE").text(); }
  // 0 when the key is missing, unreadable or too large for 16 bits, such as 70000, so the caller
  // has to treat 0 as no port.
  uint16_t messagePort() const { return general("APPLICATION", "MESSAGEPORT").asShort(); }
  bool keepMessagePortOpen() const {
    return general("APPLICATION", "KEEPMESSAGEPORTOPEN").flag(false);
  }
  LogLevel logLevel() const;

  // Shares its default with queryRetrieveAETitle() but not its key: a title set under NETWORK
  // leaves the other at the default.
  const char* ownAETitle() const { return general("NETWORK", "AETITLE").text(kDefaultAETitle); }
  const char* senderProgram() const { return general("NETWORK", "SENDER").text(); }
  const char* receiverProgram() const { return general("NETWORK", "RECEIVER").text(); }

  // On by default, so only a readable negative value turns it off.
  bool autoCreateQueryRetrieveConfig() const {
    return general("QUERY_RETRIEVE", "AUTOCREATECONFIGFILE").flag(true);
  }
  const char* queryRetrieveAETitle() const {
    return general("QUERY_RETRIEVE", "AETITLE").text(kDefaultAETitle);
  }
  uint16_t queryRetrievePort() const { return general("QUERY_RETRIEVE", "PORT").asShort(); }
  // 0 means missing, unreadable or written as 0, and the caller can't tell which.
  uint32_t queryRetrieveMaxPdu() const { return general("QUERY_RETRIEVE", "MAXPDU").asLong(); }
  // A missing key gives -1 but an unreadable one gives 0, so a typing error doesn't act like
  // leaving the key out. Keep the result signed.
  int32_t queryRetrieveTimeout() const { return general("QUERY_RETRIEVE", "TIMEOUT").asSigned(); }
  uint32_t queryRetrieveMaxAssociations() const {
    return general("QUERY_RETRIEVE", "MAXASSOCIATIONS").asLong();
  }
  const char* queryRetrieveProgram() const { return general("QUERY_RETRIEVE", "SERVER").text(); }

  // Falls back to the current directory of the process, so where it leads depends on how the
  // program was started.
  const char* databaseDirectory() const { return general("DATABASE", "DIRECTORY").text("."); }
  const char* dumpProgram() const { return general("DATABASE", "DUMP").text(); }
  const char* checkProgram() const { return general("DATABASE", "CHECK").text(); }

  const char* spoolDirectory() const { return general("PRINT", "DIRECTORY").text("."); }
  bool printDetailedLog() const { return general("PRINT", "DETAILEDLOG").flag(false); }
  bool printBinaryLog() const { return general("PRINT", "BINARYLOG").flag(false); }
  // 0 when missing or unreadable, so a loop that sleeps this long has to cope with no pause at
  // all.
  uint32_t spoolerSleep() const { return general("PRINT", "SLEEP").asLong(); }
  bool deletePrintJobs() const { return general("PRINT", "DELETEPRINTJOBS").flag(false); }
  bool alwaysDeleteTerminateJobs() const {
    return general("PRINT", "ALWAYSDELETETERMINATEJOBS").flag(false);
  }
  const char* spoolerProgram() const { return general("PRINT", "SPOOLER").text(); }
  const char* printServerProgram() const { return general("PRINT", "SERVER").text(); }
  // X and Y are the halves of one text: `1024\1536` gives 1024 here and 1536 for Y. If either half
  // is unreadable both are 0, so the caller never sees one without the other. The maximum works in
  // the same way.
  uint32_t minPrintResolutionX() const {
    return general("PRINT", "MINPRINTRESOLUTION").pair().first;
  }
  uint32_t minPrintResolutionY() const {
    return general("PRINT", "MINPRINTRESOLUTION").pair().second;
  }
  uint32_t maxPrintResolutionX() const {
    return general("PRINT", "MAXPRINTRESOLUTION").pair().first;
  }
  uint32_t maxPrintResolutionY() const {
    return general("PRINT", "MAXPRINTRESOLUTION").pair().second;
  }
  // The default also replaces a number that doesn't fit 16 bits: 70000 gives 2000, not a wrapped
  // value. The same goes for the reflection below.
  uint16_t defaultIllumination() const {
    return general("PRINT", "DEFAULTILLUMINATION").asShort(2000);
  }
  uint16_t defaultReflection() const { return general("PRINT", "DEFAULTREFLECTION").asShort(10); }

  const char* lutDirectory() const { return general("LUT", "DIRECTORY").text("."); }

  const char* reportDirectory() const { return general("REPORT", "DIRECTORY").text("."); }

  const char* monitorCharacteristicsFile() const {
    return general("MONITOR", "CHARACTERISTICS").text();
  }
  // Width and height come from one key, so a text with a single number gives 0 for both.
  uint32_t previewWidth() const { return general("MONITOR", "PREVIEWSIZE").pair().first; }
  uint32_t previewHeight() const { return general("MONITOR", "PREVIEWSIZE").pair().second; }
  /// Millimetres per pixel; 0 when unknown.
  double monitorPixelWidth() const { return monitorPixelSize().first; }
  // Needs all four numbers of RESOLUTION and SCREENSIZE, as the width does, so one missing number
  // makes both sizes 0.
  double monitorPixelHeight() const { return monitorPixelSize().second; }

  // Opens the GUI section to keys that this class doesn't name, so the caller chooses key and
  // default.
  const char* guiEntry(Name key) const { return general("GUI", key).text(); }
  bool guiFlag(Name key, bool defaultValue) const { return general("GUI", key).flag(defaultValue); }

  const char* tlsDirectory() const { return general("TLS", "TLSDIRECTORY").text(); }
  const char* caCertificateDirectory() const {
    return general("TLS", "CACERTIFICATEDIRECTORY").text();
  }
  // PEM is assumed unless the key holds a readable negative value.
  bool tlsUsePemFormat() const { return general("TLS", "USEPEMFORMAT").flag(true); }
  const char* userKeyDirectory() const { return general("TLS", "USERKEYDIRECTORY").text(); }

  // [[COMMUNICATION]]: every peer

  uint32_t peerCount(PeerSelector selector = PeerSelector::any) const;
  // Use the same selector as for the count, because the index belongs to the filtered list. Null
  // beyond its end.
  const char* peerId(uint32_t index, PeerSelector selector = PeerSelector::any) const;
  /// An unknown type is `storage`, with a warning when `verbose`.
  static PeerType parsePeerType(const char* text, ConsoleStreams& console, bool verbose);
  // An id that doesn't exist also gives `storage`, as its TYPE is missing, so this can't tell
  // whether a peer is configured.
  PeerType peerType(Name id) const;
  const char* peerDescription(Name id) const { return peer(id, "DESCRIPTION").text(); }
  const char* peerHostName(Name id) const { return peer(id, "HOSTNAME").text(); }
  const char* peerAETitle(Name id) const { return peer(id, "AETITLE").text(); }
  uint16_t peerPort(Name id) const { return peer(id, "PORT").asShort(); }
  uint32_t peerMaxPdu(Name id) const { return peer(id, "MAXPDU").asLong(); }
  int32_t peerTimeout(Name id) const { return peer(id, "TIMEOUT").asSigned(); }
  // Off for an unknown peer, a missing key and an unreadable word alike, as are the three flags
  // after it.
  bool peerImplicitOnly(Name id) const { return peer(id, "IMPLICITONLY").flag(false); }
  bool peerDisableNewVRs(Name id) const { return peer(id, "DISABLENEWVRS").flag(false); }
  bool peerBitPreservingMode(Name id) const { return peer(id, "BITPRESERVINGMODE").flag(false); }
  bool peerCorrectUidPadding(Name id) const { return peer(id, "CORRECTUIDPADDING").flag(false); }

  // [[COMMUNICATION]]: TLS

  bool peerUseTls(Name id) const { return peer(id, "USETLS").flag(false); }
  const char* peerCertificateFile(Name id) const { return peer(id, "CERTIFICATE").text(); }
  const char* peerPrivateKeyFile(Name id) const { return peer(id, "PRIVATEKEY").text(); }
  const char* peerPrivateKeyPassword(Name id) const {
    return peer(id, "PRIVATEKEYPASSWORD").text();
  }
  const char* peerDhParametersFile(Name id) const {
    return peer(id, "DIFFIEHELLMANPARAMETERS").text();
  }
  const char* peerRandomSeedFile(Name id) const { return peer(id, "RANDOMSEED").text(); }
  // Empty items count: `A\\B` has three. The getter below returns null for the middle one, so a
  // loop must run up to this count and not stop at the first null.
  uint32_t peerCipherSuiteCount(Name id) const { return peer(id, "CIPHERSUITES").count(); }
  // The returned pointer leads into `result`, so a second item read into the same string replaces
  // the first.
  const char* peerCipherSuite(Name id, uint32_t index, PlainString& result) const {
    return peer(id, "CIPHERSUITES").copyItem(index, result);
  }
  PeerAuthentication peerAuthentication(Name id) const;

  // [[COMMUNICATION]]: printers

  bool peerSupportsPresentationLut(Name id) const {
    return peer(id, "SUPPORTSPRESENTATIONLUT").flag(false);
  }
  // On by default, unlike the neighbouring flags: a printer that says nothing is taken to require
  // the match.
  bool peerPresentationLutMatchRequired(Name id) const {
    return peer(id, "PRESENTATIONLUTMATCHREQUIRED").flag(true);
  }
  bool peerPresentationLutPrefersScpRendering(Name id) const {
    return peer(id, "PRESENTATIONLUTPREFERSCPRENDERING").flag(false);
  }
  bool peerPresentationLutInFilmSession(Name id) const {
    return peer(id, "PRESENTATIONLUTINFILMSESSION").flag(false);
  }
  // Also true for an unknown id, since a missing key takes the default.
  bool peerSupports12Bit(Name id) const { return peer(id, "SUPPORTS12BIT").flag(true); }
  bool peerOmitsSopClassInCreateResponse(Name id) const {
    return peer(id, "OMITSOPCLASSUIDFROMCREATERESPONSE").flag(false);
  }
  bool peerSupportsImageSize(Name id) const { return peer(id, "SUPPORTSIMAGESIZE").flag(false); }
  bool peerSupportsDecimateCrop(Name id) const {
    return peer(id, "SUPPORTSDECIMATECROP").flag(false);
  }
  bool peerSupportsTrim(Name id) const { return peer(id, "SUPPORTSTRIM").flag(false); }
  bool peerSessionLabelAnnotation(Name id) const {
    return peer(id, "SESSIONLABELANNOTATION").flag(false);
  }
  // 0 when the key is missing. The printer lists below follow the same pattern of a count and a
  // getter that copies one item.
  uint32_t peerFilmSizeCount(Name id) const { return peer(id, "FILMSIZEID").count(); }
  const char* peerFilmSize(Name id, uint32_t index, PlainString& result) const {
    return peer(id, "FILMSIZEID").copyItem(index, result);
  }
  uint32_t peerMediumTypeCount(Name id) const { return peer(id, "MEDIUMTYPE").count(); }
  const char* peerMediumType(Name id, uint32_t index, PlainString& result) const {
    return peer(id, "MEDIUMTYPE").copyItem(index, result);
  }
  uint32_t peerFilmDestinationCount(Name id) const { return peer(id, "FILMDESTINATION").count(); }
  const char* peerFilmDestination(Name id, uint32_t index, PlainString& result) const {
    return peer(id, "FILMDESTINATION").copyItem(index, result);
  }
  uint32_t peerResolutionIdCount(Name id) const { return peer(id, "RESOLUTIONID").count(); }
  const char* peerResolutionId(Name id, uint32_t index, PlainString& result) const {
    return peer(id, "RESOLUTIONID").copyItem(index, result);
  }
  uint32_t peerMagnificationTypeCount(Name id) const {
    return peer(id, "MAGNIFICATIONTYPE").count();
  }
  const char* peerMagnificationType(Name id, uint32_t index, PlainString& result) const {
    return peer(id, "MAGNIFICATIONTYPE").copyItem(index, result);
  }
  uint32_t peerSmoothingTypeCount(Name id) const { return peer(id, "SMOOTHINGTYPE").count(); }
  const char* peerSmoothingType(Name id, uint32_t index, PlainString& result) const {
    return peer(id, "SMOOTHINGTYPE").copyItem(index, result);
  }
  uint32_t peerBorderDensityCount(Name id) const { return peer(id, "BORDERDENSITY").count(); }
  const char* peerBorderDensity(Name id, uint32_t index, PlainString& result) const {
    return peer(id, "BORDERDENSITY").copyItem(index, result);
  }
  uint32_t peerMaxDensityCount(Name id) const { return peer(id, "MAXDENSITY").count(); }
  // Densities are handed out as the words in the file, unchecked, so the caller has to convert
  // those that are numbers.
  const char* peerMaxDensity(Name id, uint32_t index, PlainString& result) const {
    return peer(id, "MAXDENSITY").copyItem(index, result);
  }
  uint32_t peerMinDensityCount(Name id) const { return peer(id, "MINDENSITY").count(); }
  const char* peerMinDensity(Name id, uint32_t index, PlainString& result) const {
    return peer(id, "MINDENSITY").copyItem(index, result);
  }
  uint32_t peerEmptyImageDensityCount(Name id) const {
    return peer(id, "EMPTYIMAGEDENSITY").count();
  }
  const char* peerEmptyImageDensity(Name id, uint32_t index, PlainString& result) const {
    return peer(id, "EMPTYIMAGEDENSITY").copyItem(index, result);
  }
  uint32_t peerDisplayFormatCount(Name id) const { return peer(id, "DISPLAYFORMAT").count(); }
  // Each item is a pair with a comma: `1,1\2,3` has two formats, and index 1 gives 2 columns and 3
  // rows. A bad item or an index beyond the end gives 0 for both, so the caller must expect 0.
  uint32_t peerDisplayFormatColumns(Name id, uint32_t index) const {
    return peer(id, "DISPLAYFORMAT").pairAt(index).first;
  }
  uint32_t peerDisplayFormatRows(Name id, uint32_t index) const {
    return peer(id, "DISPLAYFORMAT").pairAt(index).second;
  }
  // The presence of the key is the switch, whatever its value. The value is a list: `2\BASIC`
  // gives position 2, as reading stops at the backslash, and the format `BASIC`.
  bool peerHasAnnotationBox(Name id) const { return peer(id, "ANNOTATION").text() != nullptr; }
  uint16_t peerAnnotationPosition(Name id) const { return peer(id, "ANNOTATION").asShort(); }
  // Null when the key has no second item, even though peerHasAnnotationBox() is true.
  const char* peerAnnotationFormatId(Name id, PlainString& result) const {
    return peer(id, "ANNOTATION").copyItem(1, result);
  }
  // Either way is enough, so a true result doesn't promise a position or a format.
  bool peerSupportsAnnotation(Name id) const {
    return peerHasAnnotationBox(id) || peerSessionLabelAnnotation(id);
  }
  /// The keys CONFIGURATION_1, CONFIGURATION_2 and so on, up to the first one missing.
  uint32_t peerConfigurationCount(Name id) const;
  // Reaches keys behind a gap that the count leaves out: with keys 1, 2 and 4 the count is 2, yet
  // index 3 returns CONFIGURATION_4.
  const char* peerConfiguration(Name id, uint32_t index) const;

  // [[LUT]] and [[REPORT]]

  uint32_t lutCount() const { return sectionCount("LUT"); }
  const char* lutId(uint32_t index) const { return sectionName("LUT", index); }
  const char* lutDescription(Name id) const { return entry("LUT", id, "DESCRIPTION"); }
  // The name as written in the file, not joined with lutDirectory().
  const char* lutFileName(Name id) const { return entry("LUT", id, "FILENAME"); }

  uint32_t reportCount() const { return sectionCount("REPORT"); }
  const char* reportId(uint32_t index) const { return sectionName("REPORT", index); }
  const char* reportDescription(Name id) const { return entry("REPORT", id, "DESCRIPTION"); }
  const char* reportFileName(Name id) const { return entry("REPORT", id, "FILENAME"); }

  // [[VOI]]

  uint32_t voiPresetCount(Name modality) const;
  const char* voiPresetDescription(Name modality, uint32_t index) const {
    return voiPreset(modality, index, "DESCRIPTION").text();
  }
  // 0 when the key or the preset is missing, and also for unreadable text.
  double voiPresetCenter(Name modality, uint32_t index) const {
    return voiPreset(modality, index, "CENTER").asReal(0);
  }
  // A missing key or preset gives 1, but unreadable text gives 0, so the caller has to check
  // before dividing by it.
  double voiPresetWidth(Name modality, uint32_t index) const {
    return voiPreset(modality, index, "WIDTH").asReal(1);
  }

  // [[USERS]]

  uint32_t userCount() const { return sectionCount("USERS"); }
  const char* userId(uint32_t index) const { return sectionName("USERS", index); }
  // As for the other user getters, null means that either the user or the key is missing.
  const char* userLogin(Name id) const { return user(id, "LOGIN").text(); }
  const char* userName(Name id) const { return user(id, "NAME").text(); }
  const char* userDicomName(Name id) const { return user(id, "DICOMNAME").text(); }
  const char* userCertificateFile(Name id) const { return user(id, "CERTIFICATE").text(); }
  const char* userPrivateKeyFile(Name id) const { return user(id, "PRIVATEKEY").text(); }
  const char* userOrganization(Name id) const { return user(id, "ORGANIZATION").text(); }
  // CODE holds four items in a fixed order: designator, version, value and meaning. An absent
  // version must keep its place: in `LOCAL\\U7\Reader` the version is null and the value is still
  // `U7`, while leaving out the separator would shift the later items.
  const char* userCodingSchemeDesignator(Name id, PlainString& result) const {
    return user(id, "CODE").copyItem(0, result);
  }
  const char* userCodingSchemeVersion(Name id, PlainString& result) const {
    return user(id, "CODE").copyItem(1, result);
  }
  const char* userCodeValue(Name id, PlainString& result) const {
    return user(id, "CODE").copyItem(2, result);
  }
  const char* userCodeMeaning(Name id, PlainString& result) const {
    return user(id, "CODE").copyItem(3, result);
  }

 private:
  using Sections = std::vector<const ConfigFileNode*>;

  static constexpr const char* kDefaultAETitle = "MURVEL";

  // The ConfigValue only borrows its text from the tree, so a getter can return the pointer after
  // this temporary is gone.
  ConfigValue value(Name superSection, Name section, Name key) const {
    return ConfigValue(entry(superSection, section, key));
  }
  ConfigValue general(Name section, Name key) const { return value("GENERAL", section, key); }
  ConfigValue peer(Name id, Name key) const { return value("COMMUNICATION", id, key); }
  ConfigValue user(Name id, Name key) const { return value("USERS", id, key); }
  // The index counts the presets of that modality, not all sections under VOI.
  ConfigValue voiPreset(Name modality, uint32_t index, Name key) const;

  // The vector is built for each call, but its nodes belong to `tree_`, so names taken from it
  // stay valid after it is gone.
  Sections sections(Name superSection) const;
  Sections peerSections(PeerSelector selector) const;
  Sections voiPresetSections(Name modality) const;
  uint32_t sectionCount(Name superSection) const;
  const char* sectionName(Name superSection, uint32_t index) const;
  std::pair<double, double> monitorPixelSize() const;

  PlainString fileName_;
  // Set once by the constructor and const from then on. Replacing it would leave every text handed
  // out so far dangling.
  std::unique_ptr<const ConfigFileTree> tree_;
  // Borrowed, never deleted here, and never null.
  ConsoleStreams* console_;
  // Decides whether an unknown peer type is reported.
  bool verbose_ = false;
  // Changes nothing within this class; isDebug() hands it to those who ask.
  bool debug_ = false;
};

}  // namespace zolpren
