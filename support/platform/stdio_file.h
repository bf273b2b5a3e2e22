#pragma once

#include <cstdio>
#include <memory>

#include "support/platform/file.h"

namespace zolpren {

/// An owned stream of the C library. A writer closes it itself, to learn whether that worked.
using StdioFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

/// A stream that takes `file` over; `mode` is that of fopen(3). Null on failure.
inline StdioFile openStdioFile(File file, const char* mode) {
  StdioFile stream(::fdopen(file.descriptor(), mode), &std::fclose);
  if (stream) file.release();
  return stream;
}

}  // namespace zolpren
