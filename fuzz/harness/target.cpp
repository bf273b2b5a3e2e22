/*
 * Connects libFuzzer to the `seeds` and `run` of the fuzzer it is linked with: the start mutes the
 * console and may write the seeds, then each input goes to `run`.
 */
#include "fuzz/harness/target.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "support/console/console.h"

extern "C" int LLVMFuzzerInitialize(int* /*count*/, char*** /*arguments*/) {
  using namespace zolpren;
  // Static, since the console still points to it after this function returns.
  static std::ostream discarded(nullptr);
  ConsoleStreams::shared().replaceOutputStream(&discarded);
  ConsoleStreams::shared().replaceErrorStream(&discarded);

  if (const char* corpus = std::getenv("ZOLPREN_FUZZ_CORPUS")) {
    int number = 0;
    for (const std::string& seed : fuzz::seeds()) {
      std::ofstream(concat(corpus, "/seed-", ++number).c_str(), std::ios::binary) << seed;
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zolpren::fuzz::run(std::as_bytes(std::span(data, size)));
  return 0;
}
