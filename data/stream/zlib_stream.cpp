#include "data/stream/zlib_stream.h"

#include <algorithm>

#include "data/base/conditions.h"
#include "support/text/numbers.h"

namespace zolpren {
namespace {

/// A negative window size asks for raw deflate data, as PS3.5 A.5 does.
constexpr int kRawWindowBits = -MAX_WBITS;
constexpr int kMemoryLevel = 8;

}  // namespace

ZlibStream::~ZlibStream() {
  if (deflating_) {
    deflateEnd(&state_);
  } else {
    inflateEnd(&state_);
  }
}

StatusCondition ZlibStream::startInflating(bool expectHeader) {
  return resultOf(inflateInit2(&state_, expectHeader ? MAX_WBITS : kRawWindowBits));
}

StatusCondition ZlibStream::startDeflating(int level) {
  deflating_ = true;
  return resultOf(
      deflateInit2(&state_, level, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY));
}

ZlibStream::Progress ZlibStream::convert(std::span<const std::byte> input,
                                         std::span<std::byte> output, bool finish) {
  const uInt offered = clampedTo<uInt>(input.size());
  const uInt room = clampedTo<uInt>(output.size());
  // The library declares its input mutable but only reads it.
  state_.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(input.data()));
  state_.avail_in = offered;
  state_.next_out = reinterpret_cast<Bytef*>(output.data());
  state_.avail_out = room;

  const int code =
      deflating_ ? deflate(&state_, finish ? Z_FINISH : Z_NO_FLUSH) : inflate(&state_, Z_NO_FLUSH);
  ended_ = ended_ || code == Z_STREAM_END;
  return {offered - state_.avail_in, room - state_.avail_out, resultOf(code)};
}

StatusCondition ZlibStream::resultOf(int code) const {
  // Z_BUF_ERROR only says that there was no input or no room.
  if (code == Z_OK || code == Z_STREAM_END || code == Z_BUF_ERROR) return StatusNormal;
  return zlibError(state_.msg);
}

}  // namespace zolpren
