#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>

#include "qrdb/config_file.h"
#include "support/console/console.h"
#include "support/text/characters.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

constexpr std::string_view kSeparators = " \t\n\v\f\r,=";
constexpr std::string_view kQuotes = "\"'()";

/// How many peers all the symbolic names of a file may stand for. They can double with every line.
constexpr size_t kMaxCopiedPeers = 100'000;

constexpr std::pair<std::string_view, PlainString DcmQRSettings::*> kTextSettings[] = {
    {"ApplicationTitle", &DcmQRSettings::applicationTitle},
    {"ApplicationContext", &DcmQRSettings::applicationContext},
    {"ImplementationClass", &DcmQRSettings::implementationClass},
    {"ImplementationVersion", &DcmQRSettings::implementationVersion},
    {"NetworkType", &DcmQRSettings::networkType},
    {"UserName", &DcmQRSettings::userName},
    {"GroupName", &DcmQRSettings::groupName},
};

void printConfigError(const auto&... pieces) {
  writeLine(std::cerr, "CONFIG Error: ", pieces..., '!');
}

std::string_view takeUpTo(std::string_view& rest, std::string_view terminators) {
  const std::string_view token = rest.substr(0, rest.find_first_of(terminators));
  rest.remove_prefix(std::min(token.size() + 1, rest.size()));
  return token;
}

bool hasToken(std::string_view rest) { return !trimLeft(rest, kSeparators).empty(); }

/// Any quoting character closes any other.
std::string_view takeToken(std::string_view& rest) {
  rest = trimLeft(rest, kSeparators);
  const bool quoted = !rest.empty() && kQuotes.find(rest.front()) != std::string_view::npos;
  if (!quoted) return takeUpTo(rest, kSeparators);
  rest.remove_prefix(1);
  return takeUpTo(rest, kQuotes);
}

/// An unreadable number leaves the setting as it is.
template <typename T>
void readNumber(std::string_view rest, T& setting) {
  setting = parseLeadingInteger<T>(trimLeft(rest, kSeparators)).value_or(setting);
}

int64_t bytesPerUnit(char prefix) {
  switch (toLower(prefix)) {
    case 'k': return 1 << 10;
    case 'm': return 1 << 20;
    case 'g': return 1 << 30;
    default: return 1;
  }
}

/// "500b", "64kb", "1024MB" or "1gb"; anything without the final "b" gives -1.
int32_t parseByteCount(std::string_view word) {
  if (word.empty() || toLower(word.back()) != 'b') return -1;
  word.remove_suffix(1);
  const int64_t unit = word.empty() ? 1 : bytesPerUnit(word.back());
  int32_t count = 0;
  scanInteger(word, count);
  const int64_t bytes = count * unit;
  return static_cast<int32_t>(std::clamp<int64_t>(bytes, INT32_MIN, INT32_MAX));
}

std::optional<DcmQRPeer> parsePeer(std::string_view token) {
  const std::string_view aeTitle = trim(takeField(token, ','));
  const std::string_view hostName = trim(takeField(token, ','));
  const auto port = parseLeadingInteger<int32_t>(token);
  if (aeTitle.empty() || hostName.empty() || !port) return std::nullopt;
  return DcmQRPeer{aeTitle, hostName, *port};
}

/// Reads every line that it can, and remembers whether all were right.
class Reader {
 public:
  Reader(std::istream& file, DcmQRSettings& settings) : file_(file), settings_(settings) {}

  bool readAll() {
    for (std::string_view line; nextLine(line);) {
      readGlobalLine(line);
    }
    return good_ && !file_.bad();
  }

 private:
  using RowReader = void (Reader::*)(std::string_view name, std::string_view rest);

  bool nextLine(std::string_view& line) {
    while (std::getline(file_, line_)) {
      ++lineNumber_;
      line = PlainString::Text(line_).view();
      if (!line.starts_with('#') && !line.starts_with('\r') && hasToken(line)) return true;
    }
    return false;
  }

  void fail(const auto&... pieces) {
    printConfigError(pieces...);
    good_ = false;
  }

  void failAtLine(const auto&... pieces) { fail(pieces..., " file, line ", lineNumber_); }

  void readGlobalLine(std::string_view rest) {
    const PlainString mnemonic = takeToken(rest);
    for (const auto& [name, setting] : kTextSettings) {
      if (mnemonic != name) continue;
      settings_.*setting = takeToken(rest);
      return;
    }
    if (mnemonic == "NetworkTCPPort") return readNumber(rest, settings_.networkTCPPort);
    if (mnemonic == "MaxAssociations") return readNumber(rest, settings_.maxAssociations);
    if (mnemonic == "MaxPDUSize") return readNumber(rest, settings_.maxPDUSize);
    if (mnemonic == "HostTable") return readTable(mnemonic, takeToken(rest), &Reader::readHost);
    if (mnemonic == "VendorTable") return readTable(mnemonic, takeToken(rest), &Reader::readVendor);
    if (mnemonic == "AETable") return readTable(mnemonic, takeToken(rest), &Reader::readEntity);
    if (mnemonic == "Display" || mnemonic == "DisplayPort") return;
    failAtLine("Unknown mnemonic \"", mnemonic, "\" in configuration");
  }

  void readTable(const PlainString& table, std::string_view opening, RowReader readRow) {
    if (opening == "END") return failAtLine("No \"", table, " BEGIN\" before END in configuration");
    if (opening != "BEGIN") {
      return failAtLine("Unknown ", table, " status \"", opening, "\" in configuartion");
    }
    for (std::string_view rest; nextLine(rest);) {
      const std::string_view name = takeToken(rest);
      if (table != name) {
        (this->*readRow)(name, rest);
        continue;
      }
      const std::string_view closing = takeToken(rest);
      if (closing == "END") return;
      failAtLine("Illegal ", table, " status \"", closing, "\" in configuration");
      break;
    }
    failAtLine("No \"", table, " END\" in configuration");
  }

  void readHost(std::string_view name, std::string_view rest) {
    settings_.hosts.push_back({name, readPeers(rest)});
  }

  void readVendor(std::string_view name, std::string_view rest) {
    settings_.vendors.push_back({name, readPeers(rest)});
  }

  void readEntity(std::string_view aeTitle, std::string_view rest) {
    DcmQRAEEntry& entity = settings_.entities.emplace_back();
    entity.aeTitle = aeTitle;
    entity.storageArea = takeToken(rest);
    entity.access = takeToken(rest);

    std::string_view quota = takeToken(rest);
    std::string_view studies = takeField(quota, ',');
    scanInteger(studies, entity.maxStudies);
    entity.maxBytesPerStudy = parseByteCount(takeToken(quota));

    std::string_view afterFirstPeer = rest;
    entity.anyPeer = takeToken(afterFirstPeer) == "ANY";
    if (!entity.anyPeer) entity.peers = readPeers(rest);
  }

  /// A list with a fault in it has no peers at all.
  std::vector<DcmQRPeer> readPeers(std::string_view rest) {
    std::vector<DcmQRPeer> peers;
    while (hasToken(rest)) {
      if (appendPeers(takeToken(rest), peers)) continue;
      peers.clear();
      break;
    }
    if (peers.empty()) good_ = false;
    return peers;
  }

  bool appendPeers(std::string_view token, std::vector<DcmQRPeer>& peers) {
    if (token.find(',') != std::string_view::npos) {
      const auto peer = parsePeer(token);
      if (peer) peers.push_back(*peer);
      return peer.has_value();
    }
    const auto& hosts = settings_.hosts;
    const auto host = std::find_if(hosts.begin(), hosts.end(),
                                   [&](const auto& group) { return group.name == token; });
    if (hosts.empty()) {
      fail("No symbolic names defined");
    } else if (host == hosts.end()) {
      fail("Symbolic name \"", token, "\" not defined");
    } else if (copiedPeers_ + host->peers.size() > kMaxCopiedPeers) {
      fail("Memory allocation 5 (", peers.size() + host->peers.size(), ')');
    } else {
      copiedPeers_ += host->peers.size();
      peers.insert(peers.end(), host->peers.begin(), host->peers.end());
      return true;
    }
    return false;
  }

  std::istream& file_;
  DcmQRSettings& settings_;
  std::string line_;
  uint32_t lineNumber_ = 0;
  size_t copiedPeers_ = 0;
  bool good_ = true;
};

}  // namespace

bool DcmQRConfigFile::readConfigFile(const PlainString& path) {
  std::ifstream file(path.c_str());
  if (!file || FileAndTextUtil::dirExists(path)) {
    printConfigError("Unable to open configuration file \"", path, '"');
    return false;
  }
  settings_ = {};
  if (Reader(file, settings_).readAll()) return true;
  printConfigError("Reading configuration file \"", path, "\" with errors");
  return false;
}

}  // namespace zolpren
