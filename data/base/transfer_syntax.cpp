/*
 * Turns a transfer syntax id, UID or name into one row of a constant table that tells how a
 * dataset is encoded. Constructing a `DcmTransferSyntaxInfo` does the lookup once and keeps a
 * pointer to the row, and the getters in the header just read through it. Lookup by id uses the id
 * as an index, so the table must follow the enumeration without gaps; lookup by text scans it from
 * the top. A failed lookup ends at a separate row for the unknown syntax, so the pointer is never
 * null. The rows are constants, so copies of the object can share them.
 */
#include "data/base/transfer_syntax.h"

#include <algorithm>

#include "data/uid/uids.h"

namespace zolpren {
namespace {

using Row = DcmTransferSyntaxInfo::Row;

// Fills in what the encapsulated syntaxes have in common: little endian, explicit VR, pixel data
// in fragments. The process numbers stay 0 for codecs other than JPEG. `compression` keeps its
// default `SC_none`, because it describes the whole stream after the meta header and not the pixel
// data.
constexpr Row encapsulated(DcmXferSyntax id, std::string_view uid, std::string_view name,
                           uint32_t process8Bit = 0, uint32_t process12Bit = 0) {
  return {id, uid, name, BO_littleEndian, VRC_explicit, true, process8Bit, process12Bit};
}

// Stands outside the table because its id is -1 and cannot serve as an index. Its implicit coding
// makes `headerSizeForVR` answer 8 for it with any VR.
constexpr Row kUnknownSyntax = {XS_Unknown, "", "UnknownTransferSyntax", BO_unknown, VRC_implicit};

/// In the order of `DcmXferSyntax`.
constexpr Row kSyntaxes[] = {
    {XS_LittleEndianImplicit, uid::LittleEndianImplicit, "LittleEndianImplicit", BO_littleEndian,
     VRC_implicit},
    {XS_BigEndianImplicit, "", "VirtualBigEndianImplicit", BO_bigEndian, VRC_implicit},
    {XS_LittleEndianExplicit, uid::LittleEndianExplicit, "LittleEndianExplicit", BO_littleEndian,
     VRC_explicit},
    {XS_BigEndianExplicit, uid::BigEndianExplicit, "BigEndianExplicit", BO_bigEndian, VRC_explicit},
    encapsulated(XS_JPEGProcess1, uid::JPEGBaseline, "JPEG Baseline", 1, 1),
    encapsulated(XS_JPEGProcess2_4, uid::JPEGProcess2_4, "JPEG Extended, Process 2+4", 2, 4),
    encapsulated(XS_JPEGProcess3_5, uid::JPEGProcess3_5, "JPEG Extended, Process 3+5", 3, 5),
    encapsulated(XS_JPEGProcess6_8, uid::JPEGProcess6_8,
                 "JPEG Spectral Selection, Non-hierarchical, Process 6+8", 6, 8),
    encapsulated(XS_JPEGProcess7_9, uid::JPEGProcess7_9,
                 "JPEG Spectral Selection, Non-hierarchical, Process 7+9", 7, 9),
    encapsulated(XS_JPEGProcess10_12, uid::JPEGProcess10_12,
                 "JPEG Full Progression, Non-hierarchical, Process 10+12", 10, 12),
    encapsulated(XS_JPEGProcess11_13, uid::JPEGProcess11_13,
                 "JPEG Full Progression, Non-hierarchical, Process 11+13", 11, 13),
    encapsulated(XS_JPEGProcess14, uid::JPEGProcess14,
                 "JPEG Lossless, Non-hierarchical, Process 14", 14, 14),
    encapsulated(XS_JPEGProcess15, uid::JPEGProcess15,
                 "JPEG Lossless, Non-hierarchical, Process 15", 15, 15),
    encapsulated(XS_JPEGProcess16_18, uid::JPEGProcess16_18,
                 "JPEG Extended, Hierarchical, Process 16+18", 16, 18),
    encapsulated(XS_JPEGProcess17_19, uid::JPEGProcess17_19,
                 "JPEG Extended, Hierarchical, Process 17+19", 17, 19),
    encapsulated(XS_JPEGProcess20_22, uid::JPEGProcess20_22,
                 "JPEG Spectral Selection, Hierarchical, Process 20+22", 20, 22),
    encapsulated(XS_JPEGProcess21_23, uid::JPEGProcess21_23,
                 "JPEG Spectral Selection, Hierarchical, Process 21+23", 21, 23),
    encapsulated(XS_JPEGProcess24_26, uid::JPEGProcess24_26,
                 "JPEG Full Progression, Hierarchical, Process 24+26", 24, 26),
    encapsulated(XS_JPEGProcess25_27, uid::JPEGProcess25_27,
                 "JPEG Full Progression, Hierarchical, Process 25+27", 25, 27),
    encapsulated(XS_JPEGProcess28, uid::JPEGProcess28, "JPEG Lossless, Hierarchical, Process 28",
                 28, 28),
    encapsulated(XS_JPEGProcess29, uid::JPEGProcess29, "JPEG Lossless, Hierarchical, Process 29",
                 29, 29),
    encapsulated(XS_JPEGProcess14SV1, uid::JPEGProcess14SV1,
                 "JPEG Lossless, Non-hierarchical, 1st Order Prediction", 14, 14),
    encapsulated(XS_RLELossless, uid::RLELossless, "RLE Lossless"),
    encapsulated(XS_JPEGLSLossless, uid::JPEGLSLossless, "JPEG-LS Lossless"),
    encapsulated(XS_JPEGLSLossy, uid::JPEGLSLossy, "JPEG-LS Lossy (Near-lossless)"),
    {.id = XS_DeflatedLittleEndianExplicit,
     .uid = uid::DeflatedLittleEndianExplicit,
     .name = "Deflated Explicit VR Little Endian",
     .compression = SC_zlib},
    encapsulated(XS_JPEG2000LosslessOnly, uid::JPEG2000LosslessOnly, "JPEG 2000 (Lossless only)"),
    encapsulated(XS_JPEG2000, uid::JPEG2000, "JPEG 2000 (Lossless or Lossy)"),
    encapsulated(XS_MPEG2MainProfileAtMainLevel, uid::MPEG2MainProfileAtMainLevel,
                 "MPEG2 Main Profile @ Main Level"),
    encapsulated(XS_JPEG2000MulticomponentLosslessOnly, uid::JPEG2000MulticomponentLosslessOnly,
                 "JPEG 2000 Part 2 Multicomponent Image Compression (Lossless only)"),
    encapsulated(XS_JPEG2000Multicomponent, uid::JPEG2000Multicomponent,
                 "JPEG 2000 Part 2 Multicomponent Image Compression (Lossless or Lossy)"),
};
// `findRow` uses the id as an index, so a row out of order would give one syntax the properties of
// another.
static_assert(std::ranges::is_sorted(kSyntaxes, {}, &Row::id));
// The last id is 30, so 31 rows are needed. A syntax appended to the enumeration needs a row at
// the end of the table and its name here.
static_assert(std::size(kSyntaxes) == static_cast<size_t>(XS_JPEG2000Multicomponent) + 1);

const Row* findRow(DcmXferSyntax id) {
  // The cast turns `XS_Unknown`, which is -1, into the largest `size_t`. One comparison thus
  // refuses negative ids as well as those past the end.
  const auto index = static_cast<size_t>(id);
  return index < std::size(kSyntaxes) ? &kSyntaxes[index] : &kUnknownSyntax;
}

// Matches exactly, including case, and a UID with a padding character still attached is not found.
const Row* findRow(std::string_view uidOrName) {
  const Row* row = std::ranges::find_if(kSyntaxes, [uidOrName](const Row& candidate) {
    // An empty text matches the empty UID of the second row, so the scan stops at
    // `XS_BigEndianImplicit`.
    return candidate.uid == uidOrName || candidate.name == uidOrName;
  });
  // The iterator of a plain array is a pointer, so the match can be returned as it is and stays
  // valid for the whole run of the process.
  return row != std::end(kSyntaxes) ? row : &kUnknownSyntax;
}

}  // namespace

DcmTransferSyntaxInfo::DcmTransferSyntaxInfo(DcmXferSyntax id) : row_(findRow(id)) {}

// Null is sorted out first, since building a `string_view` from a null pointer is undefined.
DcmTransferSyntaxInfo::DcmTransferSyntaxInfo(const char* uidOrName)
    : row_(uidOrName != nullptr ? findRow(uidOrName) : &kUnknownSyntax) {}

DcmTransferSyntaxInfo::DcmTransferSyntaxInfo(std::string_view uidOrName)
    : row_(findRow(uidOrName)) {}

// Under an explicit syntax OB gives 12: tag 4, VR 2, reserved 2, length 4. US gives 8: tag 4, VR
// 2, length 2. An implicit header has no VR, so it is 8 for both: tag 4, length 4.
uint32_t DcmTransferSyntaxInfo::headerSizeForVR(DcmVRInfo vr) const {
  return isExplicitVR() && vr.usesExtendedLength() ? kLongHeaderSize : kShortHeaderSize;
}

}  // namespace zolpren
