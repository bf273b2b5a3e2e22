/*
 * Runs the print tool: it prepares the process, loads the data dictionary, and parses the options
 * for the print job, whose result becomes the exit code.
 */
#include <cstdio>
#include <new>

#include "app/zolpren/options.h"
#include "app/zolpren/print_run.h"
#include "data/dict/global_dictionary.h"
#include "support/base/buffer.h"
#include "support/console/console.h"
#include "support/platform/process.h"

int main(int count, char** arguments) {
  using namespace zolpren;
  mergeStderrIntoStdout();
  ignoreWriteSignals();
  keepFreedMemoryForReuse();
  try {
    // Whatever is wrong with a dictionary file is said first.
    globalDataDictionary();
    return runPrintJob(parseOptions(count, arguments));
  } catch (const std::bad_alloc&) {
    // Other exceptions are not caught here.
    std::fputs("out of memory error\n", stderr);
    return kExitRunFailed;
  }
}
