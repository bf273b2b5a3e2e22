#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/base/plain_string.h"

namespace zolpren {

struct DcmQRPeer {
  PlainString aeTitle;
  PlainString hostName;
  int32_t port = 0;
};

/// A symbolic name or a vendor, with its peers.
struct DcmQRPeerGroup {
  PlainString name;
  std::vector<DcmQRPeer> peers;
};

/// One of the server's own application entities.
struct DcmQRAEEntry {
  PlainString aeTitle;
  PlainString storageArea;
  PlainString access;
  int32_t maxStudies = 0;
  /// -1 when the quota names no size in bytes.
  int32_t maxBytesPerStudy = -1;
  bool anyPeer = false;
  std::vector<DcmQRPeer> peers;
};

/// Everything that the file can say, with the defaults.
struct DcmQRSettings {
  PlainString applicationTitle = "ZARVOQR";
  PlainString applicationContext = "1.2.840.10008.3.1.1.1";
  PlainString implementationClass = "1.2.3.4.5.6.7.8.9.10";
  PlainString implementationVersion = "ZARVO-DICOM-1.0";
  PlainString networkType = "tcp";
  PlainString userName;
  PlainString groupName;
  int32_t networkTCPPort = 104;
  uint32_t maxPDUSize = 16384;
  int32_t maxAssociations = 16;
  std::vector<DcmQRPeerGroup> hosts;
  std::vector<DcmQRPeerGroup> vendors;
  std::vector<DcmQRAEEntry> entities;
};

enum class DcmQRPeerSource : int32_t { none = 0, aeTable = 1, hostTable = 2 };

/// The configuration of a query/retrieve server; docs/index-format.md shows the file.
///
/// Host names compare without regard to case, all else exactly. The texts handed out live until
/// the next read.
class DcmQRConfigFile {
 public:
  using Names = std::vector<std::string_view>;

  /// False when the file cannot be opened, which changes nothing, or when a line is wrong, which
  /// leaves the other lines in effect. The reasons go to standard error.
  bool readConfigFile(const PlainString& path);
  /// To standard output.
  void printConfig() const;

  const PlainString& applicationTitle() const { return settings_.applicationTitle; }
  const PlainString& applicationContext() const { return settings_.applicationContext; }
  const PlainString& implementationClass() const { return settings_.implementationClass; }
  const PlainString& implementationVersion() const { return settings_.implementationVersion; }
  const PlainString& networkType() const { return settings_.networkType; }
  const PlainString& userName() const { return settings_.userName; }
  const PlainString& groupName() const { return settings_.groupName; }
  int32_t networkTCPPort() const { return settings_.networkTCPPort; }
  uint32_t maxPDUSize() const { return settings_.maxPDUSize; }
  int32_t maxAssociations() const { return settings_.maxAssociations; }

  // The server's own entities. An unknown title gives null, 0 or false.

  size_t numberOfAEEntries() const { return settings_.entities.size(); }
  Names aeTitles() const;
  const char* storageAreaOf(std::string_view aeTitle) const;
  const char* accessOf(std::string_view aeTitle) const;
  int32_t maxStudiesOf(std::string_view aeTitle) const;
  int32_t maxBytesPerStudyOf(std::string_view aeTitle) const;
  bool writableStorageArea(std::string_view aeTitle) const;
  /// Whether that caller on that host may talk to the called entity.
  bool peerInAETitle(std::string_view calledAETitle, std::string_view callingAETitle,
                     std::string_view hostName) const;

  // Peers.

  /// The address of the first peer with that title, and the table that it is in.
  DcmQRPeerSource peerForAETitle(std::string_view aeTitle, PlainString& hostName,
                                 int32_t& port) const;
  Names aeTitlesForSymbolicName(std::string_view name) const;
  /// Each title once.
  Names aeTitlesForPeer(std::string_view hostName) const;
  Names hostNamesForVendor(std::string_view vendor) const;
  /// Null when no vendor lists the title.
  const char* vendorForPeerAETitle(std::string_view aeTitle) const;
  bool checkForSameVendor(std::string_view aeTitle, std::string_view otherAETitle) const;

 private:
  const DcmQRAEEntry* findEntity(std::string_view aeTitle) const;

  DcmQRSettings settings_;
};

}  // namespace zolpren
