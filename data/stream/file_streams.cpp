/*
 * Reads and writes plain files for the streams. An opened file is shared as one descriptor with
 * the size and version it had at opening, while each source keeps its own offset and reads by
 * position, so sources do not disturb one another. Small reads are served from a window and small
 * writes are gathered, and large ones bypass both. Failures collect in the condition of the source
 * or sink, which then stops moving bytes.
 */
#include "data/stream/file_streams.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "data/base/conditions.h"
#include "support/text/format.h"

namespace zolpren {

std::shared_ptr<const DcmOpenFile> DcmOpenFile::open(const PlainString& fileName) {
  auto opened = std::make_shared<DcmOpenFile>();
  // Without O_NONBLOCK a named pipe would hold us until somebody writes to it.
  opened->file = File::open(fileName, O_RDONLY | O_NONBLOCK);
  if (!opened->file.isOpen()) {
    opened->condition = fileReadError(errno);
  } else if (const auto size = opened->file.sizeIfRegular()) {
    opened->size = *size;
    opened->version = opened->file.version().value_or(FileVersion{});
  } else {
    opened->condition = fileReadError(opened->file.isDirectory() ? EISDIR : ESPIPE);
  }
  opened->name = fileName;
  return opened;
}

StatusCondition DcmOpenFile::checkUnchanged() const {
  // `file.version()` may be empty, and an empty optional never equals a value, so a version that
  // cannot be read counts as a change.
  if (file.version() == version) return StatusNormal;
  return StatusCondition::compose(DcmCondFileReadError,
                                  concat(name, ": changed since it was opened"));
}

DcmFileSource::DcmFileSource(const PlainString& fileName, uint64_t offset)
    : DcmFileSource(DcmOpenFile::open(fileName), offset) {}

DcmFileSource::DcmFileSource(std::shared_ptr<const DcmOpenFile> file, uint64_t offset)
    : file_(std::move(file)), offset_(offset) {
  report(file_->condition);
}

uint64_t DcmFileSource::bytesAvailable() const {
  // The comparison comes first because an offset beyond the end would make the unsigned difference
  // wrap.
  return isGood() && offset_ < file_->size ? file_->size - offset_ : 0;
}

size_t DcmFileSource::readBytes(std::span<std::byte> out) {
  if (!isGood()) return 0;
  const size_t ready = readFromWindow(out);
  return ready == out.size() ? ready : ready + readPastWindow(out.subspan(ready));
}

// Called once the window has nothing more at the offset. If 100 bytes came from the window for a
// request of 5000, the other 4900 reach `kDirectReadSize` and are read straight into `out`; a rest
// of 200 would refill the window instead. `fetch` does not advance, so `skipBytes` does it for the
// direct read.
size_t DcmFileSource::readPastWindow(std::span<std::byte> out) {
  out = out.first(std::min<uint64_t>(out.size(), bytesAvailable()));
  if (out.empty()) return 0;
  if (out.size() >= kDirectReadSize) return fetch(out) ? skipBytes(out.size()) : 0;

  windowOffset_ = offset_;
  windowSize_ = std::min<uint64_t>(kWindowSize, bytesAvailable());
  return fetch(std::span(window_).first(windowSize_)) ? readFromWindow(out) : 0;
}

uint64_t DcmFileSource::skipBytes(uint64_t count) {
  const uint64_t skipped = std::min(count, bytesAvailable());
  offset_ += skipped;
  return skipped;
}

void DcmFileSource::putBack(uint64_t count) {
  if (count > offset_) {
    report(DcmCondPutbackFailed);
    return;
  }
  offset_ -= count;
}

size_t DcmFileSource::readFromWindow(std::span<std::byte> out) {
  // The first test keeps the subtraction from wrapping after `putBack` has gone to before the
  // window. An empty window fails the second.
  if (offset_ < windowOffset_ || offset_ - windowOffset_ >= windowSize_) return 0;
  const size_t start = offset_ - windowOffset_;
  const size_t count = std::min(out.size(), windowSize_ - start);
  std::copy_n(window_.data() + start, count, out.data());
  offset_ += count;
  return count;
}

bool DcmFileSource::fetch(std::span<std::byte> out) {
  const std::optional<size_t> count = file_->file.readAt(offset_, out);
  // Saved at once, since the check below makes calls of its own that may overwrite `errno`.
  const int readError = errno;
  report(file_->checkUnchanged());
  if (count != out.size()) report(fileReadError(count ? ENODATA : readError));
  return isGood();
}

DcmFileSink::DcmFileSink(const PlainString& fileName)
    : file_(File::open(fileName, O_WRONLY | O_CREAT | O_TRUNC)) {
  if (!file_.isOpen()) report(fileWriteError(errno));
}

DcmFileSink::DcmFileSink(File file) : file_(std::move(file)) {
  if (!file_.isOpen()) report(fileWriteError(EBADF));
}

uint64_t DcmFileSink::spaceAvailable() const {
  return isGood() ? std::numeric_limits<uint32_t>::max() : 0;
}

size_t DcmFileSink::writeBytes(std::span<const std::byte> bytes) {
  if (!file_.isOpen() && !bytes.empty()) report(fileWriteError(EBADF));
  // Gathered bytes must reach the file before these do. With 30000 gathered, 4000 more exceed the
  // 2768 free, so the 30000 are written and the 4000 start a new batch.
  if (bytes.size() > kGatherSize - gathered_.size()) flushPending();
  if (bytes.size() < kGatherSize) return isGood() ? gathered_.push(bytes) : 0;
  writeToFile(bytes);
  return isGood() ? bytes.size() : 0;
}

void DcmFileSink::flushPending() {
  writeToFile(gathered_.content());
  // Dropped even if the write failed; the condition is bad by then and tells of the loss.
  gathered_.consume(gathered_.size());
}

void DcmFileSink::close() {
  flushPending();
  if (file_.isOpen() && !file_.close()) report(fileWriteError(errno));
}

void DcmFileSink::writeToFile(std::span<const std::byte> bytes) {
  if (isGood() && !bytes.empty() && !file_.write(bytes)) report(fileWriteError(errno));
}

std::unique_ptr<DcmReadStreamFactory> DcmFileReadStream::makeFactory() const {
  // A filter reads ahead in compressed data, so the file offset would not match the place its
  // reader has reached.
  if (hasFilter()) return nullptr;
  return std::make_unique<DcmFileReadStreamFactory>(file_.file(), file_.offset());
}

std::unique_ptr<DcmReadStream> DcmFileReadStreamFactory::createStream() const {
  return std::make_unique<DcmFileReadStream>(file_, offset_);
}

std::unique_ptr<DcmReadStreamFactory> DcmFileReadStreamFactory::duplicate() const {
  return std::make_unique<DcmFileReadStreamFactory>(*this);
}

StatusCondition DcmFileWriteStream::close() {
  flushPending();
  file_.close();
  // The last write and the closing happen inside `file_`, so its condition still has to be asked
  // when the stream's own is good.
  return isGood() ? file_.condition() : condition();
}

}  // namespace zolpren
