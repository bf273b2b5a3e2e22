#pragma once

#include <zlib.h>

#include <cstddef>
#include <span>

#include "support/base/status.h"

namespace zolpren {

/// One run of zlib in either direction. The library keeps the address of its state, so the object
/// stays where it is.
class ZlibStream {
 public:
  /// What one call of the library did.
  struct Progress {
    size_t consumed = 0;
    size_t produced = 0;
    StatusCondition result = StatusNormal;
  };

  ZlibStream() = default;
  ZlibStream(const ZlibStream&) = delete;
  ZlibStream& operator=(const ZlibStream&) = delete;
  ~ZlibStream();

  /// One of these comes first; each fails with `DcmCondZlibError`.
  StatusCondition startInflating(bool expectHeader);
  StatusCondition startDeflating(int level);

  /// Converts as much of `input` as `output` has room for. `finish` says that a deflated stream is
  /// to end with this input.
  Progress convert(std::span<const std::byte> input, std::span<std::byte> output,
                   bool finish = false);

  /// Whether the end of the compressed stream was read or written.
  bool ended() const { return ended_; }

 private:
  StatusCondition resultOf(int code) const;

  z_stream state_{};
  bool deflating_ = false;
  bool ended_ = false;
};

}  // namespace zolpren
