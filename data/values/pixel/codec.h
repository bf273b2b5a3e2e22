#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "data/base/transfer_syntax.h"
#include "support/base/status.h"

namespace zolpren {

class DcmFragmentSequence;
class DcmNodeStack;
class DcmSwitchableBinaryElement;

/// What tells two compressed forms of one syntax apart, such as a quality factor. Each codec
/// derives its own.
class DcmEncodingSettings {
 public:
  virtual ~DcmEncodingSettings() = default;

  virtual std::unique_ptr<DcmEncodingSettings> clone() const = 0;

  /// `other` may be of another codec's class.
  virtual bool isEqual(const DcmEncodingSettings& other) const = 0;
};

/// The settings that apply to all the work of one codec. Each codec derives its own.
class DcmCodecSettings {
 public:
  virtual ~DcmCodecSettings() = default;
};

/// Compresses and decompresses pixel data, once it is registered with `DcmCodecRegistry`.
///
/// Encoding settings may be null. `path` leads from the dataset to the Pixel Data element, so that
/// the codec can find the attributes that describe the image.
class DcmPixelCodec {
 public:
  virtual ~DcmPixelCodec() = default;

  virtual bool canChangeCoding(DcmXferSyntax from, DcmXferSyntax to) const = 0;

  /// Stores the native pixels in `target`.
  virtual StatusCondition decode(const DcmEncodingSettings* sourceSettings,
                                 const DcmFragmentSequence& source,
                                 DcmSwitchableBinaryElement& target,
                                 const DcmCodecSettings& codecSettings,
                                 const DcmNodeStack& path) const = 0;

  /// Converts one compressed form straight into another.
  virtual StatusCondition recode(DcmXferSyntax sourceXfer,
                                 const DcmEncodingSettings* sourceSettings,
                                 const DcmFragmentSequence& source,
                                 const DcmEncodingSettings* targetSettings,
                                 std::unique_ptr<DcmFragmentSequence>& target,
                                 const DcmCodecSettings& codecSettings,
                                 const DcmNodeStack& path) const = 0;

  virtual StatusCondition encode(std::span<const uint16_t> pixels,
                                 const DcmEncodingSettings* targetSettings,
                                 std::unique_ptr<DcmFragmentSequence>& target,
                                 const DcmCodecSettings& codecSettings,
                                 const DcmNodeStack& path) const = 0;
};

}  // namespace zolpren
