/*
 * Pulls compressed bytes from the source below and keeps inflated ones ready ahead of the reader.
 * Reading and skipping share one path, which refills before and after each piece, so that the end
 * or a failure shows without a further read. Bytes already delivered stay in the output queue for
 * a while, which is what lets `putBack` work by moving the queue's front.
 */
#include "data/stream/inflate_filter.h"

#include <algorithm>

#include "data/base/conditions.h"
#include "data/base/switches.h"

namespace zolpren {

DcmInflateFilter::DcmInflateFilter() {
  report(zlib_.startInflating(inflateExpectsZlibHeader.get()));
}

bool DcmInflateFilter::atEnd() const {
  return !isGood() || source_ == nullptr || (output_.empty() && zlib_.ended());
}

size_t DcmInflateFilter::readBytes(std::span<std::byte> out) {
  return deliver(out.data(), out.size());
}

uint64_t DcmInflateFilter::skipBytes(uint64_t count) { return deliver(nullptr, count); }

void DcmInflateFilter::putBack(uint64_t count) {
  if (count > kept_) {
    report(DcmCondPutbackFailed);
    return;
  }
  output_.restore(count);
  kept_ -= count;
}

uint64_t DcmInflateFilter::deliver(std::byte* out, uint64_t count) {
  if (source_ == nullptr) return 0;
  uint64_t delivered = 0;
  fillOutput();
  while (delivered < count && bytesAvailable() > 0) {
    const size_t piece = std::min(count - delivered, bytesAvailable());
    if (out != nullptr) {
      std::copy_n(output_.content().data(), piece, out + delivered);
    }
    output_.consume(piece);
    // Must match what `makeRoom` is told to preserve: after 1000 kept bytes, a piece of 100 gives
    // 1024, and older ones may be overwritten.
    kept_ = std::min(kept_ + piece, kPutBackSize);
    delivered += piece;
    fillOutput();
  }
  return delivered;
}

void DcmInflateFilter::fillOutput() {
  while (isGood() && !zlib_.ended() && output_.size() < kLookAhead) {
    const bool tookInput = fillInput();
    // There is always room here: fewer than 4096 bytes wait and at most 1024 are kept, out of
    // 16384.
    const bool inflated = inflateInto(output_.makeRoom(kept_));
    // No progress on either side means that the source has nothing now. That is an error only if
    // nothing more will come; otherwise a later call goes on from here.
    if (!tookInput && !inflated) {
      if (source_->atEnd() && !zlib_.ended()) {
        report(DcmCondInvalidStream);
      }
      return;
    }
  }
  if (zlib_.ended()) {
    // A block must be used up before its owner can take it back.
    source_->skipBytes(source_->bytesAvailable());
  }
}

bool DcmInflateFilter::fillInput() {
  if (!input_.empty()) return false;
  input_.commit(source_->readBytes(input_.makeRoom()));
  report(source_->condition());
  return !input_.empty();
}

bool DcmInflateFilter::inflateInto(std::span<std::byte> room) {
  const ZlibStream::Progress progress = zlib_.convert(input_.content(), room);
  input_.consume(progress.consumed);
  output_.commit(progress.produced);
  report(progress.result);
  return progress.consumed > 0 || progress.produced > 0;
}

}  // namespace zolpren
