#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "data/values/pixel/codec.h"

namespace zolpren {

/// The process-wide list of pixel codecs, which is empty unless an application registers one. Safe
/// to call from any thread, but a codec must not change the list while it converts.
///
/// Codecs and settings are borrowed until `removeCodec`. A null codec, or null codec settings, is
/// `StatusIllegalParameter`.
class DcmCodecRegistry {
 public:
  DcmCodecRegistry() = delete;

  /// `defaultSettings` serve when a caller names none. A codec that is already registered is
  /// `DcmCondIllegalCall`.
  static StatusCondition addCodec(const DcmPixelCodec* codec,
                                  const DcmEncodingSettings* defaultSettings,
                                  const DcmCodecSettings* codecSettings);

  /// Both succeed for a codec that is not registered.
  static StatusCondition removeCodec(const DcmPixelCodec* codec);
  static StatusCondition replaceCodecSettings(const DcmPixelCodec* codec,
                                              const DcmCodecSettings* codecSettings);

  static bool canConvert(DcmXferSyntax from, DcmXferSyntax to);

  // Each conversion returns the result of the first codec that declares itself able, and tries no
  // second one. Without any it is `DcmCondRepresentationFixed`.

  static StatusCondition decodeFragments(DcmTransferSyntaxInfo sourceXfer,
                                         const DcmEncodingSettings* sourceSettings,
                                         const DcmFragmentSequence& source,
                                         DcmSwitchableBinaryElement& target,
                                         const DcmNodeStack& path);
  static StatusCondition recodeFragments(DcmXferSyntax sourceXfer,
                                         const DcmEncodingSettings* sourceSettings,
                                         const DcmFragmentSequence& source,
                                         DcmXferSyntax targetXfer,
                                         const DcmEncodingSettings* targetSettings,
                                         std::unique_ptr<DcmFragmentSequence>& target,
                                         const DcmNodeStack& path);
  static StatusCondition encodeValue(DcmXferSyntax sourceXfer, std::span<const uint16_t> pixels,
                                     DcmXferSyntax targetXfer,
                                     const DcmEncodingSettings* targetSettings,
                                     std::unique_ptr<DcmFragmentSequence>& target,
                                     const DcmNodeStack& path);
};

}  // namespace zolpren
