#include "app/programs/query_retrieve_settings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/database/index_browser.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

constexpr int32_t kBytesPerMegabyte = 1 << 20;

// To the file's reader, any of the quoting characters closes any other.
constexpr std::string_view kSeparators = " \t\v\f,=";
constexpr std::string_view kQuotes = "\"'()";
constexpr std::string_view kLineEnds = "\r\n";

bool containsAny(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

/// `value` in a form that is read back as one word.
std::optional<PlainString> asWord(std::string_view value) {
  if (containsAny(value, kLineEnds)) return std::nullopt;
  const bool needsQuotes =
      value.empty() || containsAny(value, kSeparators) || value.find_first_of(kQuotes) == 0;
  if (!needsQuotes) return value;
  if (containsAny(value, kQuotes)) return std::nullopt;
  return concat('"', value, '"');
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

std::optional<PlainString> hostTable(const ViewerConfiguration& configuration) {
  PlainString text = "HostTable BEGIN\n";
  for (uint32_t index = 0; index < configuration.peerCount(PeerSelector::storage); ++index) {
    const char* id = configuration.peerId(index, PeerSelector::storage);
    const char* aeTitle = configuration.peerAETitle(id);
    const char* host = configuration.peerHostName(id);
    if (!aeTitle || !host) continue;
    const auto name = asWord(id);
    if (!name) return std::nullopt;
    text += concat(*name, " = (", aeTitle, ", ", host, ", ", configuration.peerPort(id), ")\n");
  }
  return text + "HostTable END\n";
}

std::optional<PlainString> entityTable(const ViewerConfiguration& configuration) {
  const auto aeTitle = asWord(configuration.queryRetrieveAETitle());
  const auto folder = asWord(configuration.databaseDirectory());
  if (!aeTitle || !folder) return std::nullopt;
  return concat("AETable BEGIN\n", *aeTitle, '\t', *folder, "\tR\t(", kDatabaseMaxStudies, ", ",
                kDatabaseMaxBytesPerStudy / kBytesPerMegabyte, "mb)\tANY\nAETable END\n");
}

}  // namespace

std::optional<PlainString> composeQueryRetrieveConfig(const ViewerConfiguration& configuration) {
  const auto hosts = hostTable(configuration);
  const auto entities = entityTable(configuration);
  if (!hosts || !entities) return std::nullopt;
  return concat(notice(std::string(configuration.configurationFileName().view())), '\n',
                networkSettings(configuration), '\n', *hosts, '\n', *entities);
}

}  // namespace zolpren
