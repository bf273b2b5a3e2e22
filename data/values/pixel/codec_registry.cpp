/*
 * Keeps one list of borrowed codec pointers behind a read-write lock and sends each conversion to
 * the first codec that claims the pair of transfer syntaxes. Changes to the list take the lock for
 * writing; queries and conversions take it for reading and hold it through the whole codec call.
 * Decoding, recoding and encoding share one search and differ in the lambda they give it, which
 * adds the settings stored with the chosen entry.
 */
#include "data/values/pixel/codec_registry.h"

#include <algorithm>
#include <vector>

#include "data/values/pixel/fragment_sequence.h"
#include "support/platform/locks.h"

namespace zolpren {
namespace {

// Owns nothing. `codec` and `codecSettings` are never null, because `addCodec` and
// `replaceCodecSettings` refuse null, so conversions dereference them unchecked. `defaultSettings`
// may be null.
struct DcmCodecRegistryEntry {
  const DcmPixelCodec* codec;
  const DcmEncodingSettings* defaultSettings;
  const DcmCodecSettings* codecSettings;

  // Still gives null when neither the caller nor the registration named settings, so a codec has
  // to cope with that.
  const DcmEncodingSettings* settingsOrDefault(const DcmEncodingSettings* settings) const {
    return settings != nullptr ? settings : defaultSettings;
  }
};

// Initialised at compile time, so the lock is ready for static constructors in other files,
// whatever order they run in.
constinit ReadWriteLock entriesLock;

/// In the order of registration; guarded by `entriesLock`.
std::vector<DcmCodecRegistryEntry>& entries() {
  // Built on first use, for the same reason: a registration during static initialisation finds a
  // constructed list.
  static std::vector<DcmCodecRegistryEntry> list;
  return list;
}

// Compares addresses, so two objects of one codec class count as two codecs. The caller must hold
// `entriesLock`, and the iterator is good only until the list changes.
auto findEntry(const DcmPixelCodec* codec) {
  return std::ranges::find(entries(), codec, &DcmCodecRegistryEntry::codec);
}

/// Runs `convert` on the first entry that is able to, with the lock held so that it stays.
StatusCondition withCodec(DcmXferSyntax from, DcmXferSyntax to, auto convert) {
  // Held while `convert` runs, so `removeCodec` waits for running conversions, and the owner may
  // destroy the codec once it returns. A codec that changed the list from inside would wait for
  // its own read lock.
  const ReadGuard guard(entriesLock);
  for (const DcmCodecRegistryEntry& entry : entries()) {
    // When two codecs claim the same pair, the one registered earlier gets the call.
    if (entry.codec->canChangeCoding(from, to)) return convert(entry);
  }
  return DcmCondRepresentationFixed;
}

}  // namespace

StatusCondition DcmCodecRegistry::addCodec(const DcmPixelCodec* codec,
                                           const DcmEncodingSettings* defaultSettings,
                                           const DcmCodecSettings* codecSettings) {
  if (codec == nullptr || codecSettings == nullptr) return StatusIllegalParameter;
  const WriteGuard guard(entriesLock);
  // The search and the insertion happen under one write lock, so two threads cannot both add the
  // same codec.
  if (findEntry(codec) != entries().end()) return DcmCondIllegalCall;
  entries().push_back({codec, defaultSettings, codecSettings});
  return StatusNormal;
}

StatusCondition DcmCodecRegistry::removeCodec(const DcmPixelCodec* codec) {
  if (codec == nullptr) return StatusIllegalParameter;
  const WriteGuard guard(entriesLock);
  if (const auto entry = findEntry(codec); entry != entries().end()) entries().erase(entry);
  return StatusNormal;
}

StatusCondition DcmCodecRegistry::replaceCodecSettings(const DcmPixelCodec* codec,
                                                       const DcmCodecSettings* codecSettings) {
  if (codec == nullptr || codecSettings == nullptr) return StatusIllegalParameter;
  const WriteGuard guard(entriesLock);
  if (const auto entry = findEntry(codec); entry != entries().end()) {
    // No conversion runs while the write lock is held, so the former settings are out of use when
    // this returns.
    entry->codecSettings = codecSettings;
  }
  return StatusNormal;
}

bool DcmCodecRegistry::canConvert(DcmXferSyntax from, DcmXferSyntax to) {
  // The lambda converts nothing and reports success, so the result is bad only when no codec
  // claims the pair. The answer may be outdated as soon as the lock is released.
  return withCodec(from, to, [](const DcmCodecRegistryEntry&) { return StatusCondition(); }).good();
}

StatusCondition DcmCodecRegistry::decodeFragments(DcmTransferSyntaxInfo sourceXfer,
                                                  const DcmEncodingSettings* sourceSettings,
                                                  const DcmFragmentSequence& source,
                                                  DcmSwitchableBinaryElement& target,
                                                  const DcmNodeStack& path) {
  // Native pixels are asked for as `XS_LittleEndianExplicit`, so a codec must accept that as `to`
  // in order to be found for decoding.
  return withCodec(sourceXfer.xferID(), XS_LittleEndianExplicit, [&](const auto& entry) {
    return entry.codec->decode(sourceSettings, source, target, *entry.codecSettings, path);
  });
}

StatusCondition DcmCodecRegistry::recodeFragments(DcmXferSyntax sourceXfer,
                                                  const DcmEncodingSettings* sourceSettings,
                                                  const DcmFragmentSequence& source,
                                                  DcmXferSyntax targetXfer,
                                                  const DcmEncodingSettings* targetSettings,
                                                  std::unique_ptr<DcmFragmentSequence>& target,
                                                  const DcmNodeStack& path) {
  // Cleared before the search, so that a failed lookup leaves null and not the sequence of an
  // earlier call.
  target.reset();
  return withCodec(sourceXfer, targetXfer, [&](const auto& entry) {
    // Only the target settings fall back to the default. The source settings describe data that
    // already exists, so null is passed on as it is.
    return entry.codec->recode(sourceXfer, sourceSettings, source,
                               entry.settingsOrDefault(targetSettings), target,
                               *entry.codecSettings, path);
  });
}

StatusCondition DcmCodecRegistry::encodeValue(DcmXferSyntax sourceXfer,
                                              std::span<const uint16_t> pixels,
                                              DcmXferSyntax targetXfer,
                                              const DcmEncodingSettings* targetSettings,
                                              std::unique_ptr<DcmFragmentSequence>& target,
                                              const DcmNodeStack& path) {
  target.reset();
  return withCodec(sourceXfer, targetXfer, [&](const auto& entry) {
    // Both transfer syntaxes serve only to choose the codec; `encode` receives neither.
    return entry.codec->encode(pixels, entry.settingsOrDefault(targetSettings), target,
                               *entry.codecSettings, path);
  });
}

}  // namespace zolpren
