/*
 * Compresses what is written and hands it to the sink below, holding back on either side whatever
 * cannot move yet. New bytes go straight into zlib if no older input waits, and otherwise queue
 * behind it. The end of the data has to be announced with `flushPending`, repeated until
 * `allFlushed` if the sink below was full.
 */
#include "data/stream/deflate_filter.h"

#include "data/base/conditions.h"
#include "data/base/switches.h"

namespace zolpren {

DcmDeflateFilter::DcmDeflateFilter() {
  report(zlib_.startDeflating(deflateCompressionLevel.get()));
}

bool DcmDeflateFilter::allFlushed() const {
  return !isUsable() || (zlib_.ended() && output_.empty() && sink_->allFlushed());
}

uint64_t DcmDeflateFilter::spaceAvailable() const {
  return isGood() ? kQueueSize - input_.size() : 0;
}

size_t DcmDeflateFilter::writeBytes(std::span<const std::byte> bytes) {
  if (finishing_ && !bytes.empty()) {
    report(DcmCondIllegalCall);
  }
  if (!isUsable() || finishing_) return 0;
  deflateInput(/*finish=*/false);
  // Older input has to be compressed first, or the bytes would change their order.
  const size_t direct = input_.empty() ? deflateFrom(bytes, /*finish=*/false) : 0;
  return isGood() ? direct + input_.push(bytes.subspan(direct)) : 0;
}

void DcmDeflateFilter::flushPending() {
  if (!isUsable()) return;
  finishing_ = true;
  deflateInput(/*finish=*/true);
  flushOutput();
  sink_->flushPending();
  report(sink_->condition());
}

size_t DcmDeflateFilter::deflateFrom(std::span<const std::byte> bytes, bool finish) {
  size_t used = 0;
  // When finishing, running out of input is not enough, because zlib may still hold output. A sink
  // that takes nothing leaves no room and so breaks the loop.
  while (isGood() && (finish ? !zlib_.ended() : used < bytes.size())) {
    if (output_.size() == kQueueSize) {
      flushOutput();
    }
    const std::span<std::byte> room = output_.makeRoom();
    if (room.empty()) break;
    const ZlibStream::Progress progress = zlib_.convert(bytes.subspan(used), room, finish);
    used += progress.consumed;
    output_.commit(progress.produced);
    report(progress.result);
  }
  return used;
}

void DcmDeflateFilter::deflateInput(bool finish) {
  input_.consume(deflateFrom(input_.content(), finish));
}

void DcmDeflateFilter::flushOutput() {
  output_.consume(sink_->writeBytes(output_.content()));
  report(sink_->condition());
}

}  // namespace zolpren
