/*
 * Writes an image as a BMP file and puts one rendered frame into a dataset. For a BMP, the header
 * is built around the padded bitmap from makeDeviceBitmap(), and writeAll() sends both to the
 * file. For a dataset, the frame is rendered first, so a failed rendering changes nothing; then
 * come the image attributes, the window, the pixel data and the attributes that depend on them.
 * Those steps form a chain that stops at the first failure, and what was written before it stays
 * in the dataset.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "data/dict/tags.h"
#include "data/tree/item.h"
#include "image/picture/picture_base.h"
#include "support/text/format.h"
#include "support/util/file_and_text_util.h"

namespace zolpren {
namespace {

PlainString spacingText(double height, double width) {
  constexpr PlainString::size_type kMaxLength = 14;
  const auto decimal = [](double value) {
    // The text is cut, not rounded. Fixed notation ensures that the cut cannot take away an
    // exponent.
    return FileAndTextUtil::ftoa(value, float_format::fixed).substr(0, kMaxLength);
  };
  return concat(decimal(height), '\\', decimal(width));
}

/// The simplest ratio of two IS values that matches, found by continued fractions.
PlainString ratioText(double height, double width) {
  constexpr double kLimit = INT32_MAX;
  constexpr double kTolerance = 1e-7;
  // Two zero sides give NaN, which counts as square pixels. The clamp turns an infinite ratio into
  // the largest one and a negative or zero ratio into the smallest, so both terms can stay within
  // a signed 32-bit value.
  const double ratio =
      std::isnan(height / width) ? 1.0 : std::clamp(height / width, 1 / kLimit, kLimit);
  double upper = 1;
  double lower = 0;
  double previousUpper = 0;
  double previousLower = 1;
  // The start value 1/0 is infinite, so the loop runs at least once. For 1.5 the first step gives
  // 1/1 and leaves a rest of 2; the second gives (2 * 1 + 1) / (2 * 1 + 0) = 3/2, which matches.
  for (double rest = ratio; !(std::abs(upper / lower - ratio) <= kTolerance * ratio);) {
    const double whole = std::floor(rest);
    const double nextUpper = whole * upper + previousUpper;
    const double nextLower = whole * lower + previousLower;
    // Written as a negation so that NaN also ends the loop, as does the infinite rest that follows
    // an exact whole number. The last pair that fitted is kept.
    if (!(nextUpper <= kLimit && nextLower <= kLimit)) break;
    previousUpper = std::exchange(upper, nextUpper);
    previousLower = std::exchange(lower, nextLower);
    rest = 1 / (rest - whole);
  }
  // After a whole part of 0 the upper term is still 0, so leaving the loop there needs the minimum
  // of 1.
  return concat(std::max(truncLow32(upper), 1U), '\\', std::max(truncLow32(lower), 1U));
}

/// A dataset that had a VOI transform gets the window that leaves rendered values as they are.
bool writeNeutralWindow(DcmItem& dataset, uint32_t bits) {
  dataset.remove(tag::WindowCenterWidthExplanation);
  // The LUT is removed before the test below, as its earlier presence alone calls for a window. A
  // dataset without LUT or window is left without one.
  const bool hadLut = dataset.remove(tag::VOILUTSequence) != nullptr;
  if (!hadLut && !dataset.containsTag(tag::WindowCenter) &&
      !dataset.containsTag(tag::WindowWidth)) {
    return true;
  }
  // For 8 bits this gives width 256 and centre 128, which map 0 to 255 onto themselves. For 32
  // bits adding 1 would wrap, so the largest value is used.
  const uint32_t width = bits < kMaxOutputBits ? maxValueOfBits(bits) + 1 : UINT32_MAX;
  return dataset.setElementText(tag::WindowCenter, concat(width / 2)).good() &&
         dataset.setElementText(tag::WindowWidth, concat(width)).good();
}

/// The file header, the information header and, for 8 bits, a grey palette.
std::string bitmapHeader(FrameSize size, int bits, size_t pixelBytes) {
  constexpr uint32_t kFileHeaderSize = 14;
  constexpr uint32_t kInfoHeaderSize = 40;
  constexpr uint32_t kPaletteEntrySize = 4;
  constexpr uint32_t kGreyStep = 0x010101;
  const uint32_t colours = bits == CHAR_BIT ? 1U << CHAR_BIT : 0;
  // Where the pixels start: 14 + 40 + 256 * 4 = 1078 for 8 bits, and 54 for 24 bits.
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + colours * kPaletteEntrySize;

  std::string header = "BM";
  // Appends the lowest byte first, as BMP requires, whatever the byte order of the host. The type
  // of the argument sets the width of the field, hence the explicit casts.
  const auto append = [&header](auto value) {
    for (size_t i = 0; i < sizeof(value); ++i) {
      header += static_cast<char>(value >> (CHAR_BIT * i));
    }
  };
  append(static_cast<uint32_t>(offset + pixelBytes));
  append(uint32_t{0});  // Reserved.
  append(offset);
  append(kInfoHeaderSize);
  append(uint32_t{size.columns});
  // A positive height means that the bottom row comes first, which is why writeBitmapFile() asks
  // for an upside-down bitmap.
  append(uint32_t{size.rows});
  append(uint16_t{1});  // Planes.
  append(static_cast<uint16_t>(bits));
  header.resize(kFileHeaderSize + kInfoHeaderSize);  // No compression, resolution or colour counts.
  for (uint32_t grey = 0; grey < colours; ++grey) {
    // The multiplication repeats the grey in three bytes and leaves the fourth 0: 5 becomes
    // 0x050505.
    append(grey * kGreyStep);
  }
  return header;
}

}  // namespace

bool DiPictureBase::writeBitmapFile(std::FILE* file, uint32_t frame, int bits) {
  if (file == nullptr || (bits != kGreyBitmapBits && bits != kRgbBitmapBits)) return false;
  SampleBuffer bitmap;
  const size_t length =
      makeDeviceBitmap(bitmap, frame, bits, /*upsideDown=*/true, /*padRows=*/true);
  const std::string header = bitmapHeader(size(), bits, length);
  // The header is built before `length` is checked, but nothing is written when it is 0. The sum
  // must fit because the header stores the file size in 32 bits.
  return length > 0 && header.size() + length <= UINT32_MAX &&
         writeAll(file, header, bitmap.bytes().first(length));
}

bool DiPictureBase::writeAll(std::FILE* file, std::string_view header,
                             std::span<const std::byte> body) {
  // Flushing brings out write errors that buffering would otherwise hide. The file stays open for
  // the caller.
  return std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
         std::fwrite(body.data(), 1, body.size(), file) == body.size() && std::fflush(file) == 0;
}

bool DiPictureBase::writeFrameToDataset(DcmItem& dataset, uint32_t frame, int bits, bool planar) {
  bits = normalizeBitDepth(bits);
  // The values lie in the image's own memory, so nothing may render this image again before
  // writePixelData() has used them.
  const void* values = renderFrame(frame, bits, planar);
  if (values == nullptr) return false;
  const DiPhotometricCode code = photometricCode();
  const uint16_t samplesPerPixel = isMonochrome(code) ? 1 : 3;
  const char* colourModel = code == DiPhotometricCode::YbrFull ? "YBR_FULL" : "RGB";
  const auto stored = static_cast<uint16_t>(bits);
  const size_t sampleSize = bytesPerSample(representationForBits(stored, /*signedSamples=*/false));
  // Both monochrome codes are written as MONOCHROME2. Twelve bits take two bytes per value and so
  // give 16 allocated bits, 12 stored and high bit 11.
  return writeImageAttributes(dataset, isMonochrome(code) ? "MONOCHROME2" : colourModel,
                              samplesPerPixel, 1,
                              layoutOf(sampleSize, stored, /*isSigned=*/false)) &&
         (isMonochrome(code) || dataset.setElementU16(tag::PlanarConfiguration, planar).good()) &&
         writeNeutralWindow(dataset, stored) &&
         writePixelData(dataset, values, size().area() * samplesPerPixel, sampleSize) &&
         refreshDatasetAttributes(dataset);
}

BitLayout DiPictureBase::layoutOf(size_t sampleSize, uint32_t bitsStored, bool isSigned) {
  const auto allocated = static_cast<uint16_t>(sampleSize * CHAR_BIT);
  // With one byte per sample, 0 becomes 1 and 12 becomes 8, so the high bit below can neither wrap
  // nor leave the sample.
  const auto stored = static_cast<uint16_t>(std::clamp<uint32_t>(bitsStored, 1, allocated));
  return {allocated, stored, static_cast<uint16_t>(stored - 1), isSigned};
}

bool DiPictureBase::writeImageAttributes(DcmItem& dataset, const char* photometric,
                                         uint16_t samplesPerPixel, uint32_t frames,
                                         BitLayout layout) const {
  const std::pair<DcmTagId, uint16_t> numbers[] = {
      {tag::SamplesPerPixel, samplesPerPixel},
      {tag::Rows, rows()},
      {tag::Columns, columns()},
      {tag::BitsAllocated, layout.bitsAllocated},
      {tag::BitsStored, layout.bitsStored},
      {tag::HighBit, layout.highBit},
      {tag::PixelRepresentation, layout.isSigned},
  };
  return dataset.setElementText(tag::PhotometricInterpretation, photometric).good() &&
         dataset.setElementText(tag::NumberOfFrames, concat(frames)).good() &&
         std::ranges::all_of(numbers, [&](const auto& number) {
           return dataset.setElementU16(number.first, number.second).good();
         });
}

bool DiPictureBase::writePixelData(DcmItem& dataset, const void* samples, size_t count,
                                   size_t sampleSize) {
  if (sampleSize == 1) {
    const std::span bytes(static_cast<const uint8_t*>(samples), count);
    return dataset.setElementArrayU8(tag::PixelData, bytes).good();
  }
  // Four-byte samples are passed as two words each, in memory order: 100 samples make 200 words.
  const std::span words(static_cast<const uint16_t*>(samples),
                        count * sampleSize / sizeof(uint16_t));
  return dataset.setElementArrayU16(tag::PixelData, words).good();
}

// The smallest and largest values described the former samples, so they go. Of the size attributes
// only the one that gave the sizes is kept and rewritten; with source `none` all of them are
// removed.
bool DiPictureBase::refreshDatasetAttributes(DcmItem& dataset) const {
  dataset.remove(tag::SmallestImagePixelValue);
  dataset.remove(tag::LargestImagePixelValue);

  const auto sizeText =
      traits_.sizeSource == SizeSource::pixelAspectRatio ? ratioText : spacingText;
  bool written = true;
  for (const SizeAttribute& attribute : sizeAttributes()) {
    if (attribute.source == traits_.sizeSource) {
      written = dataset.setElementText(attribute.id, sizeText(pixelHeight(), pixelWidth())).good();
    } else {
      dataset.remove(attribute.id);
    }
  }
  return written;
}

}  // namespace zolpren
