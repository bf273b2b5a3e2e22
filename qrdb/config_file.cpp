/*
 * Answers lookups on the query/retrieve settings and prints them, without changing them. The
 * settings hold three tables: entities with their storage limits and permitted peers, host groups,
 * and vendor groups, and the last two share one layout. Searches are linear and mostly stop at the
 * first match, so the order of the entries decides between duplicates. Titles must match exactly,
 * while host names are compared without regard to case. Pointers handed out refer into the
 * settings and hold only as long as these stay unchanged.
 */
#include "qrdb/config_file.h"

#include <algorithm>
#include <iostream>

#include "support/text/characters.h"

namespace zolpren {
namespace {

using Peers = std::vector<DcmQRPeer>;

// Where a title occurs twice, the first peer hides the later one.
const DcmQRPeer* findPeer(const Peers& peers, std::string_view aeTitle) {
  for (const DcmQRPeer& peer : peers) {
    if (peer.aeTitle == aeTitle) return &peer;
  }
  return nullptr;
}

/// One `field` of each peer in the first group of that name.
DcmQRConfigFile::Names listGroup(const std::vector<DcmQRPeerGroup>& groups, std::string_view name,
                                 PlainString DcmQRPeer::*field) {
  // An unknown group and a group without peers both give an empty list. Later groups of the same
  // name are not merged in, and repeated values are kept.
  DcmQRConfigFile::Names names;
  const auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& candidate) { return candidate.name == name; });
  if (group == groups.end()) return names;
  for (const DcmQRPeer& peer : group->peers) {
    names.push_back(peer.*field);
  }
  return names;
}

void printPeers(const Peers& peers) {
  // The count ends the line that the caller began, after a group's name or after "Peers: ".
  std::cout << peers.size() << '\n';
  for (const DcmQRPeer& peer : peers) {
    std::cout << peer.aeTitle << ' ' << peer.hostName << ' ' << peer.port << '\n';
  }
}

void printGroups(std::string_view title, const std::vector<DcmQRPeerGroup>& groups) {
  std::cout << '\n' << title << ": " << groups.size() << '\n';
  for (const DcmQRPeerGroup& group : groups) {
    std::cout << group.name << ' ';
    printPeers(group.peers);
  }
}

}  // namespace

// A plain dump for a reader, in a fixed order and with most values unlabelled, so the position of
// a line tells what it is.
void DcmQRConfigFile::printConfig() const {
  printGroups("HostTable", settings_.hosts);
  printGroups("VendorTable", settings_.vendors);
  std::cout << "\nGlobal Parameters:\n"
            << applicationTitle() << '\n'
            << applicationContext() << '\n'
            << implementationClass() << '\n'
            << implementationVersion() << '\n'
            << networkType() << '\n'
            << networkTCPPort() << '\n'
            << maxPDUSize() << '\n'
            << maxAssociations() << '\n'
            << "\nAEEntries: " << numberOfAEEntries() << '\n';
  for (const DcmQRAEEntry& entity : settings_.entities) {
    std::cout << entity.aeTitle << '\n'
              << entity.storageArea << '\n'
              << entity.access << '\n'
              << entity.maxStudies << ", " << entity.maxBytesPerStudy << '\n'
              << "Peers: ";
    // An entity open to any peer shows that word in place of a count and list.
    if (entity.anyPeer) {
      std::cout << "ANY\n";
    } else {
      printPeers(entity.peers);
    }
    std::cout << "----------------------------------\n";
  }
  std::cout.flush();
}

// Backs the getters below, which turn a null result into their own answer for an unknown title.
const DcmQRAEEntry* DcmQRConfigFile::findEntity(std::string_view aeTitle) const {
  for (const DcmQRAEEntry& entity : settings_.entities) {
    if (entity.aeTitle == aeTitle) return &entity;
  }
  return nullptr;
}

DcmQRConfigFile::Names DcmQRConfigFile::aeTitles() const {
  Names titles;
  for (const DcmQRAEEntry& entity : settings_.entities) {
    titles.push_back(entity.aeTitle);
  }
  return titles;
}

// Null stands for an unknown title, while an entry with no area set gives an empty string.
const char* DcmQRConfigFile::storageAreaOf(std::string_view aeTitle) const {
  const DcmQRAEEntry* entity = findEntity(aeTitle);
  return entity ? entity->storageArea.c_str() : nullptr;
}

const char* DcmQRConfigFile::accessOf(std::string_view aeTitle) const {
  const DcmQRAEEntry* entity = findEntity(aeTitle);
  return entity ? entity->access.c_str() : nullptr;
}

// 0 can mean an unknown title as well as a configured 0. A caller that must tell them apart can
// test storageAreaOf for null.
int32_t DcmQRConfigFile::maxStudiesOf(std::string_view aeTitle) const {
  const DcmQRAEEntry* entity = findEntity(aeTitle);
  return entity ? entity->maxStudies : 0;
}

int32_t DcmQRConfigFile::maxBytesPerStudyOf(std::string_view aeTitle) const {
  const DcmQRAEEntry* entity = findEntity(aeTitle);
  return entity ? entity->maxBytesPerStudy : 0;
}

bool DcmQRConfigFile::writableStorageArea(std::string_view aeTitle) const {
  // An unknown title has null access, which becomes an empty text here and so counts as not
  // writable. The comparison is exact: "R" and "rw" are not writable either.
  const std::string_view access = textOrEmpty(accessOf(aeTitle));
  return access == "RW" || access == "WR" || access == "W";
}

// Decides whether a caller may talk to the called title. Title and host must match in the same
// peer entry; one from each of two entries is not enough.
bool DcmQRConfigFile::peerInAETitle(std::string_view calledAETitle, std::string_view callingAETitle,
                                    std::string_view hostName) const {
  const auto isCaller = [&](const DcmQRPeer& peer) {
    return peer.aeTitle == callingAETitle && equalsIgnoringCase(peer.hostName, hostName);
  };
  // Goes through all entities with the called title, where findEntity would stop at the first, so
  // a second entry can still admit the caller. With `anyPeer` neither the caller's title nor its
  // host is looked at.
  return std::ranges::any_of(settings_.entities, [&](const DcmQRAEEntry& entity) {
    return entity.aeTitle == calledAETitle &&
           (entity.anyPeer || std::ranges::any_of(entity.peers, isCaller));
  });
}

// The return value names the table that had the title. `hostName` and `port` are written only on
// success and keep their old values with `none`.
DcmQRPeerSource DcmQRConfigFile::peerForAETitle(std::string_view aeTitle, PlainString& hostName,
                                                int32_t& port) const {
  // Generic, because entities and host groups are different types that both have `peers`. It
  // writes the results as a side effect, which works since any_of stops at the first true.
  const auto takeAddress = [&](const auto& owner) {
    const DcmQRPeer* peer = findPeer(owner.peers, aeTitle);
    if (!peer) return false;
    hostName = peer->hostName;
    port = peer->port;
    return true;
  };
  // Peers listed with an entity take precedence over the host table, even if the two give
  // different addresses.
  if (std::ranges::any_of(settings_.entities, takeAddress)) return DcmQRPeerSource::aeTable;
  if (std::ranges::any_of(settings_.hosts, takeAddress)) return DcmQRPeerSource::hostTable;
  return DcmQRPeerSource::none;
}

DcmQRConfigFile::Names DcmQRConfigFile::aeTitlesForSymbolicName(std::string_view name) const {
  return listGroup(settings_.hosts, name, &DcmQRPeer::aeTitle);
}

DcmQRConfigFile::Names DcmQRConfigFile::hostNamesForVendor(std::string_view vendor) const {
  return listGroup(settings_.vendors, vendor, &DcmQRPeer::hostName);
}

// Gathers titles from both tables, host groups first. A title found in several places is listed
// once, where it was first seen.
DcmQRConfigFile::Names DcmQRConfigFile::aeTitlesForPeer(std::string_view hostName) const {
  Names titles;
  const auto collect = [&](const auto& owner) {
    for (const DcmQRPeer& peer : owner.peers) {
      if (!equalsIgnoringCase(peer.hostName, hostName)) continue;
      if (std::ranges::count(titles, peer.aeTitle.view()) == 0) titles.push_back(peer.aeTitle);
    }
  };
  std::ranges::for_each(settings_.hosts, collect);
  std::ranges::for_each(settings_.entities, collect);
  return titles;
}

// The first vendor that lists the title wins; null if none does.
const char* DcmQRConfigFile::vendorForPeerAETitle(std::string_view aeTitle) const {
  for (const DcmQRPeerGroup& vendor : settings_.vendors) {
    if (findPeer(vendor.peers, aeTitle)) return vendor.name.c_str();
  }
  return nullptr;
}

// Both titles must be in one vendor group. Comparing two results of vendorForPeerAETitle would
// miss a match when a title is in several groups, since that sees only the first. A title that no
// vendor lists does not match even itself.
bool DcmQRConfigFile::checkForSameVendor(std::string_view aeTitle,
                                         std::string_view otherAETitle) const {
  return std::ranges::any_of(settings_.vendors, [&](const DcmQRPeerGroup& vendor) {
    return findPeer(vendor.peers, aeTitle) && findPeer(vendor.peers, otherAETitle);
  });
}

}  // namespace zolpren
