#include "app/programs/query_retrieve_settings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/database/index_browser.h"
#include "data/base/conditions.h"
#include "support/text/characters.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

constexpr int32_t kBytesPerMegabyte = 1 << 20;

// To the file's reader, any of the quoting characters closes any other, so that a value holds none
// of them once it is quoted, nor a comma in a peer's parentheses. A line that begins with '#' is a
// comment, and one whose first word names its table ends the table.
constexpr std::string_view kSeparators = " \t\v\f,=";
constexpr std::string_view kQuotes = "\"'()";
constexpr std::string_view kLineEnds = "\r\n";
constexpr std::string_view kInPeer = "\"'(),\r\n";
constexpr char kComment = '#';

bool containsAny(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

StatusCondition refuse(std::string_view what, std::string_view value) {
  return StatusCondition::compose(
      DcmCondIllegalCall,
      concat("the query/retrieve configuration cannot say the ", what, " \"", value, '"'));
}

/// `value` in a form that is read back as one word.
StatusCondition asWord(std::string_view what, std::string_view value, PlainString& word) {
  const bool needsQuotes = value.empty() || containsAny(value, kSeparators) ||
                           value.find_first_of(kQuotes) == 0 || value.starts_with(kComment);
  if (containsAny(value, kLineEnds) || (needsQuotes && containsAny(value, kQuotes))) {
    return refuse(what, value);
  }
  word = needsQuotes ? concat('"', value, '"') : PlainString(value);
  return StatusNormal;
}

/// The first word of a row, which must not be read as the end of its table.
StatusCondition asRowName(std::string_view what, std::string_view value, std::string_view table,
                          PlainString& word) {
  if (value == table) return refuse(what, value);
  return asWord(what, value, word);
}

/// An AE title or a host name between a peer's parentheses, which the reader trims.
StatusCondition asPeerPart(std::string_view what, std::string_view value) {
  if (containsAny(value, kInPeer) || trim(value).empty()) return refuse(what, value);
  return StatusNormal;
}

PlainString notice(std::string source) {
  std::ranges::replace_if(
      source, [](char c) { return c == '\r' || c == '\n'; }, ' ');
  PlainString text =
      "# ATTENTION: This file has been created automatically and will\n"
      "#            be re-created each time the query/retrieve server\n"
      "#            is started.  To avoid that manual changes to this\n"
      "#            file are destroyed, the flag AutoCreateConfigFile\n";
  text += concat("#            in the configuration file '", source, "' has to be\n");
  return text + "#            switched off.\n";
}

PlainString networkSettings(const ViewerConfiguration& configuration) {
  PlainString text = "NetworkType     = \"tcp\"\n";
  text += concat("NetworkTCPPort  = ", configuration.queryRetrievePort(), '\n');
  text += concat("MaxPDUSize      = ", configuration.queryRetrieveMaxPdu(), '\n');
  text += concat("MaxAssociations = ", configuration.queryRetrieveMaxAssociations(), '\n');
  return text + "Display         = \"no\"\n";
}

StatusCondition hostTable(const ViewerConfiguration& configuration, PlainString& text) {
  constexpr std::string_view kTable = "HostTable";
  text = concat(kTable, " BEGIN\n");
  for (uint32_t index = 0; index < configuration.peerCount(PeerSelector::storage); ++index) {
    const char* id = configuration.peerId(index, PeerSelector::storage);
    const char* aeTitle = configuration.peerAETitle(id);
    const char* host = configuration.peerHostName(id);
    if (!aeTitle || !host) continue;
    PlainString name;
    RETURN_IF_BAD(asRowName("peer", id, kTable, name));
    RETURN_IF_BAD(asPeerPart("AE title", aeTitle));
    RETURN_IF_BAD(asPeerPart("host name", host));
    text += concat(name, " = (", aeTitle, ", ", host, ", ", configuration.peerPort(id), ")\n");
  }
  text += concat(kTable, " END\n");
  return StatusNormal;
}

StatusCondition entityTable(const ViewerConfiguration& configuration, PlainString& text) {
  constexpr std::string_view kTable = "AETable";
  PlainString aeTitle;
  PlainString folder;
  RETURN_IF_BAD(asRowName("AE title", configuration.queryRetrieveAETitle(), kTable, aeTitle));
  RETURN_IF_BAD(asWord("folder", configuration.databaseDirectory(), folder));
  text = concat(kTable, " BEGIN\n", aeTitle, '\t', folder, "\tR\t(", kDatabaseMaxStudies, ", ",
                kDatabaseMaxBytesPerStudy / kBytesPerMegabyte, "mb)\tANY\n", kTable, " END\n");
  return StatusNormal;
}

}  // namespace

StatusCondition composeQueryRetrieveConfig(const ViewerConfiguration& configuration,
                                           PlainString& text) {
  PlainString hosts;
  PlainString entities;
  RETURN_IF_BAD(hostTable(configuration, hosts));
  RETURN_IF_BAD(entityTable(configuration, entities));
  text = concat(notice(std::string(configuration.configurationFileName().view())), '\n',
                networkSettings(configuration), '\n', hosts, '\n', entities);
  return StatusNormal;
}

}  // namespace zolpren
