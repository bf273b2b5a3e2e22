#include "support/util/file_names.h"

#include <atomic>
#include <bit>
#include <cstdlib>

#include "support/platform/clock.h"
#include "support/platform/directory.h"
#include "support/platform/process.h"
#include "support/text/format.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {

UniqueFileNameCreator::UniqueFileNameCreator()
    : creationValue_(static_cast<uint32_t>(currentEpochSeconds())) {}

bool UniqueFileNameCreator::makeFilename(uint32_t seed, std::string_view directory,
                                         std::string_view prefix, std::string_view suffix,
                                         PlainString& result) const {
  constexpr int kMaxAttempts = 1024;
  PlainString stem = directory;
  if (!stem.empty()) stem += kPathSeparator;
  stem += prefix;
  appendHex(creationValue_, stem);

  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const uint32_t high = nextRandom(seed) << 16;
    result = stem;
    appendHex(high | nextRandom(seed), result);
    result += suffix;

    const PathKind kind = pathKind(result);
    if (kind == PathKind::missing) return true;
    if (kind == PathKind::inaccessible) return false;
  }
  return false;
}

void UniqueFileNameCreator::appendHex(uint32_t number, PlainString& text) {
  text += formatText("%08x", number);
}

uint32_t UniqueFileNameCreator::nextRandom(uint32_t& seed) {
  seed = (12345U - seed * 1043968403U) & 0x7FFFFFFFU;
  return seed;
}

uint32_t UniqueFileNameCreator::hashString(std::string_view text) {
  uint32_t hash = UINT32_MAX;
  for (const char c : PlainString::Text(text).view()) {
    hash = std::rotl(hash % static_cast<uint32_t>(static_cast<signed char>(c)), 1);
  }
  return hash;
}

std::optional<PlainString> tempnamEmulation(std::string_view directory, std::string_view prefix) {
  constexpr size_t kMaxPrefixLength = 5;
  static constinit std::atomic<uint16_t> counter = 0;

  const PlainString candidates[] = {std::getenv("TMPDIR"), directory, "/usr/tmp", "/tmp"};
  for (const PlainString& place : candidates) {
    if (!mayRead(place) || !mayWrite(place)) continue;
    return concat(place, kPathSeparator, prefix.substr(0, kMaxPrefixLength),
                  formatText("%04x%05u", ++counter, currentProcessId()));
  }
  return std::nullopt;
}

}  // namespace zolpren
