/*
 * Reads the configuration file into a tree once, in the constructor, and answers each lookup by
 * walking it: super-section, section, then key, each by a linear search among brothers. Lists of
 * sections are rebuilt on every call and filtered by peer type or modality, so an index means
 * something only together with the filter it was counted with. Names and values are returned as
 * pointers into the tree.
 */
#include "config/viewer_configuration.h"

#include <fstream>

#include "support/config_file/config_file_tree.h"
#include "support/console/console.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

// Matched by their beginning and in either case, so `warning` counts as WARN. No word here begins
// another, so the order is free.
constexpr std::pair<std::string_view, LogLevel> kLogLevels[] = {
    {"ERROR", LogLevel::error},
    {"WARN", LogLevel::warning},
    {"INFO", LogLevel::info},
    {"DEBUG", LogLevel::debug},
};

// Unlike the log levels, these must match as a whole.
constexpr std::pair<std::string_view, PeerType> kPeerTypes[] = {
    {"PRINTER", PeerType::printer},
    {"LOCALPRINTER", PeerType::localPrinter},
    {"STORAGE", PeerType::storage},
    {"RECEIVER", PeerType::receiver},
};

/// The first of `node` and its brothers with that keyword.
const ConfigFileNode* findNamed(const ConfigFileNode* node, std::string_view keyword) {
  // Without this test an empty name could match a node that has an empty keyword.
  if (keyword.empty()) return nullptr;
  while (node && node->keyword != keyword) {
    node = node->brother;
  }
  return node;
}

// Passes null on, as findNamed() does, so a missing section turns into a missing key without a
// test at each level.
const ConfigFileNode* sonOf(const ConfigFileNode* node) { return node ? node->son : nullptr; }

const char* entryOf(const ConfigFileNode* section, std::string_view key) {
  const ConfigFileNode* entry = findNamed(sonOf(section), key);
  return entry ? entry->value.c_str() : nullptr;
}

// The characters belong to the node, not to the vector, so the result outlives a temporary list.
const char* nameAt(const std::vector<const ConfigFileNode*>& sections, uint32_t index) {
  return index < sections.size() ? sections[index]->keyword.c_str() : nullptr;
}

bool selects(PeerSelector selector, PeerType type) {
  switch (selector) {
    case PeerSelector::any: return true;
    case PeerSelector::anyPrinter:
      return type == PeerType::printer || type == PeerType::localPrinter;
    // Reached by selectors for a single type, which share their number with it: receiver is 1 in
    // both enumerations.
    default: return toUnderlying(selector) == toUnderlying(type);
  }
}

}  // namespace

ViewerConfiguration::ViewerConfiguration(const PlainString& fileName)
    : fileName_(fileName), console_(&ConsoleStreams::shared()) {
  std::ifstream file(fileName.c_str(), std::ios::binary);
  // The tree has to be complete when its constructor returns, because `file` is gone at the end of
  // this body.
  tree_ = std::make_unique<ConfigFileTree>(&file);
}

// Defined here, where ConfigFileTree is a complete type, which the unique_ptr needs to delete it.
ViewerConfiguration::~ViewerConfiguration() = default;

void ViewerConfiguration::attachLog(ConsoleStreams* console, bool verbose, bool debug) {
  console_ = console ? console : &ConsoleStreams::shared();
  verbose_ = verbose;
  debug_ = debug;
}

const char* ViewerConfiguration::entry(Name superSection, Name section, Name key) const {
  const ConfigFileNode* outer = findNamed(tree_->anchor(), superSection.view());
  return entryOf(findNamed(sonOf(outer), section.view()), key.view());
}

ViewerConfiguration::Sections ViewerConfiguration::sections(Name superSection) const {
  Sections found;
  const ConfigFileNode* outer = findNamed(tree_->anchor(), superSection.view());
  // Keeps the order of the tree, which is what the public indices refer to.
  for (const ConfigFileNode* section = sonOf(outer); section; section = section->brother) {
    found.push_back(section);
  }
  return found;
}

uint32_t ViewerConfiguration::sectionCount(Name superSection) const {
  return static_cast<uint32_t>(sections(superSection).size());
}

const char* ViewerConfiguration::sectionName(Name superSection, uint32_t index) const {
  return nameAt(sections(superSection), index);
}

LogLevel ViewerConfiguration::logLevel() const {
  const ConfigValue given = general("APPLICATION", "LOGLEVEL");
  for (const auto& [word, level] : kLogLevels) {
    if (given.beginsWith(word)) return level;
  }
  return LogLevel::none;
}

std::pair<double, double> ViewerConfiguration::monitorPixelSize() const {
  const ConfigValue pixels = general("MONITOR", "RESOLUTION");
  const ConfigValue millimetres = general("MONITOR", "SCREENSIZE");
  const double columns = FileAndTextUtil::atof(pixels.item(0));
  const double rows = FileAndTextUtil::atof(pixels.item(1));
  const double width = FileAndTextUtil::atof(millimetres.item(0));
  const double height = FileAndTextUtil::atof(millimetres.item(1));
  // Keeps the divisions below away from zero, and one bad value makes both results 0. A resolution
  // of `1600\1200` on a screen of `400\300` gives 0.25 for each.
  if (columns <= 0 || rows <= 0 || width <= 0 || height <= 0) return {};
  return {width / columns, height / rows};
}

PeerType ViewerConfiguration::parsePeerType(const char* text, ConsoleStreams& console,
                                            bool verbose) {
  // A missing type is an ordinary default and gives no warning, unlike an unknown word.
  if (!text) return PeerType::storage;
  const PlainString given = configWord(text);
  for (const auto& [word, type] : kPeerTypes) {
    if (given == word) return type;
  }
  if (verbose) {
    console.writeErrorLine(
        concat("warning: unsupported peer type in config file: '", text, "', ignoring."));
  }
  return PeerType::storage;
}

PeerType ViewerConfiguration::peerType(Name id) const {
  return parsePeerType(peer(id, "TYPE").text(), *console_, verbose_);
}

ViewerConfiguration::Sections ViewerConfiguration::peerSections(PeerSelector selector) const {
  Sections peers = sections("COMMUNICATION");
  std::erase_if(peers, [&](const ConfigFileNode* section) {
    // Peers with a missing or unknown type count as storage here too. In verbose mode every call
    // repeats the warnings, since no result is kept.
    return !selects(selector, parsePeerType(entryOf(section, "TYPE"), *console_, verbose_));
  });
  return peers;
}

uint32_t ViewerConfiguration::peerCount(PeerSelector selector) const {
  return static_cast<uint32_t>(peerSections(selector).size());
}

// The index counts within the selection. With a storage peer, a printer and a local printer in
// that order, index 1 is the printer under `any` but the local printer under `anyPrinter`.
const char* ViewerConfiguration::peerId(uint32_t index, PeerSelector selector) const {
  return nameAt(peerSections(selector), index);
}

PeerAuthentication ViewerConfiguration::peerAuthentication(Name id) const {
  const ConfigValue given = peer(id, "PEERAUTHENTICATION");
  if (given.beginsWith("VERIFY")) return PeerAuthentication::verify;
  if (given.beginsWith("IGNORE")) return PeerAuthentication::ignore;
  // A missing key and a misspelt word both end here, at the strictest choice, so a typing error
  // can't loosen the check.
  return PeerAuthentication::require;
}

uint32_t ViewerConfiguration::peerConfigurationCount(Name id) const {
  uint32_t count = 0;
  while (peerConfiguration(id, count)) {
    ++count;
  }
  return count;
}

const char* ViewerConfiguration::peerConfiguration(Name id, uint32_t index) const {
  // Keys count from 1, so index 0 reads CONFIGURATION_1. The sum is made in 64 bits, so the
  // largest index doesn't wrap around to 0.
  return peer(id, concat("CONFIGURATION_", uint64_t{index} + 1)).text();
}

ViewerConfiguration::Sections ViewerConfiguration::voiPresetSections(Name modality) const {
  Sections presets = sections("VOI");
  std::erase_if(presets, [&](const ConfigFileNode* section) {
    // An empty modality removes every preset rather than selecting all. A preset without MODALITY
    // is compared as empty and so never matches; the comparison is exact, including case.
    return modality.view().empty() || textOrEmpty(entryOf(section, "MODALITY")) != modality.view();
  });
  return presets;
}

uint32_t ViewerConfiguration::voiPresetCount(Name modality) const {
  return static_cast<uint32_t>(voiPresetSections(modality).size());
}

ConfigValue ViewerConfiguration::voiPreset(Name modality, uint32_t index, Name key) const {
  const Sections presets = voiPresetSections(modality);
  // An index that is too large acts like a missing key, so the getters fall back to their
  // defaults.
  return ConfigValue(index < presets.size() ? entryOf(presets[index], key.view()) : nullptr);
}

}  // namespace zolpren
