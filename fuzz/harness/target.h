#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

/// What each fuzzer defines. The harness silences the console and talks to libFuzzer.
namespace zolpren::fuzz {

/// Well-formed inputs for the mutations to start from. They are written into the folder that
/// ZOLPREN_FUZZ_CORPUS names.
std::vector<std::string> seeds();

/// Feeds one input to the code under test.
void run(std::span<const std::byte> input);

}  // namespace zolpren::fuzz
