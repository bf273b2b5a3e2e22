#include "data/tree/whole_file.h"

#include <cerrno>
#include <utility>

#include "data/stream/file_streams.h"
#include "support/platform/file_replacement.h"

namespace zolpren {

StatusCondition readWholeFile(DcmNode& node, std::string_view fileName, DcmXferSyntax xfer,
                              DcmGroupLengthEncoding groupLengths, uint32_t maxReadLength) {
  if (fileName.empty()) return StatusIllegalParameter;
  DcmFileReadStream stream(fileName);
  RETURN_IF_BAD(stream.condition());
  RETURN_IF_BAD(node.makeEmpty());

  node.resetTransfer();
  StatusCondition result = node.read(stream, xfer, groupLengths, maxReadLength);
  node.finishTransfer();
  return result;
}

StatusCondition writeWholeFile(DcmNode& node, std::string_view fileName,
                               const std::function<StatusCondition(DcmWriteStream&)>& write) {
  if (fileName.empty()) return StatusIllegalParameter;
  FileReplacement replacement(fileName);
  if (!replacement.file().isOpen()) return fileWriteError(errno);
  File file = replacement.file().duplicate();
  if (!file.isOpen()) return fileWriteError(errno);

  DcmFileWriteStream stream(std::move(file));
  node.resetTransfer();
  const StatusCondition result = write(stream);
  node.finishTransfer();
  RETURN_IF_BAD(result);
  RETURN_IF_BAD(stream.close());
  return replacement.commit() ? StatusNormal : fileWriteError(errno);
}

}  // namespace zolpren
