#pragma once

#include <cstdint>
#include <string_view>

#include "data/base/byte_order.h"
#include "data/base/vr.h"

namespace zolpren {

/// The transfer syntaxes that the data model knows. `XS_BigEndianImplicit` is not in the standard
/// and has the empty UID.
enum class DcmXferSyntax : int32_t {
  XS_Unknown = -1,
  XS_LittleEndianImplicit,
  XS_BigEndianImplicit,
  XS_LittleEndianExplicit,
  XS_BigEndianExplicit,
  XS_JPEGProcess1,
  XS_JPEGProcess2_4,
  XS_JPEGProcess3_5,
  XS_JPEGProcess6_8,
  XS_JPEGProcess7_9,
  XS_JPEGProcess10_12,
  XS_JPEGProcess11_13,
  XS_JPEGProcess14,
  XS_JPEGProcess15,
  XS_JPEGProcess16_18,
  XS_JPEGProcess17_19,
  XS_JPEGProcess20_22,
  XS_JPEGProcess21_23,
  XS_JPEGProcess24_26,
  XS_JPEGProcess25_27,
  XS_JPEGProcess28,
  XS_JPEGProcess29,
  XS_JPEGProcess14SV1,
  XS_RLELossless,
  XS_JPEGLSLossless,
  XS_JPEGLSLossy,
  XS_DeflatedLittleEndianExplicit,
  XS_JPEG2000LosslessOnly,
  XS_JPEG2000,
  XS_MPEG2MainProfileAtMainLevel,
  XS_JPEG2000MulticomponentLosslessOnly,
  XS_JPEG2000Multicomponent,
};
using enum DcmXferSyntax;

enum class DcmVRCoding : int32_t { VRC_implicit = 0, VRC_explicit = 1 };
using enum DcmVRCoding;

/// The compression of everything that follows the meta header.
enum class DcmStreamCompression : int32_t { SC_none = 0, SC_unsupported = 1, SC_zlib = 2 };
using enum DcmStreamCompression;

/// The bytes of an element header: long for an explicit VR with the 32-bit length field.
inline constexpr uint32_t kShortHeaderSize = 8;
inline constexpr uint32_t kLongHeaderSize = 12;

/// How a transfer syntax encodes a dataset. Copied freely; the texts live as long as the process.
class DcmTransferSyntaxInfo {
 public:
  /// The properties of one syntax.
  struct Row {
    DcmXferSyntax id;
    std::string_view uid;
    std::string_view name;
    DcmByteOrder byteOrder = BO_littleEndian;
    DcmVRCoding coding = VRC_explicit;
    bool encapsulated = false;
    uint32_t jpegProcess8Bit = 0;
    uint32_t jpegProcess12Bit = 0;
    DcmStreamCompression compression = SC_none;
  };

  /// A value outside the enumeration gives the unknown syntax.
  DcmTransferSyntaxInfo(DcmXferSyntax id);

  /// The syntax with this UID, else the one with this name, else (also for null) the unknown one.
  /// The empty text finds `XS_BigEndianImplicit`.
  explicit DcmTransferSyntaxInfo(const char* uidOrName);
  explicit DcmTransferSyntaxInfo(std::string_view uidOrName);

  DcmXferSyntax xferID() const { return row_->id; }
  const char* xferName() const { return row_->name.data(); }
  const char* xferUID() const { return row_->uid.data(); }
  DcmByteOrder byteOrder() const { return row_->byteOrder; }
  bool isExplicitVR() const { return row_->coding == VRC_explicit; }
  bool isImplicitVR() const { return row_->coding == VRC_implicit; }
  bool isEncapsulated() const { return row_->encapsulated; }

  /// The JPEG coding process for samples of that depth; 0 for other syntaxes.
  uint32_t jpegProcess8Bit() const { return row_->jpegProcess8Bit; }
  uint32_t jpegProcess12Bit() const { return row_->jpegProcess12Bit; }

  DcmStreamCompression streamCompression() const { return row_->compression; }

  /// The bytes of an element header, 8 or 12, for `vr` itself rather than its encodable VR.
  uint32_t headerSizeForVR(DcmVRInfo vr) const;

 private:
  const Row* row_;
};

}  // namespace zolpren
