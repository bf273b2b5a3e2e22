#pragma once

#include <random>
#include <string>

#include "data/stream/read_stream.h"

namespace zolpren::test {

/// Up to `count` bytes of the stream.
inline std::string readText(DcmReadStream& stream, size_t count) {
  std::string text(count, '\0');
  text.resize(stream.readBytes(std::as_writable_bytes(std::span(text))));
  return text;
}

/// The same bytes every time. They hardly compress, and a misplaced piece of them shows.
inline std::string noise(size_t size) {
  std::minstd_rand random;
  std::string text(size, '\0');
  for (char& character : text) {
    character = static_cast<char>(random() >> 8);
  }
  return text;
}

}  // namespace zolpren::test
