// The whole print program against dd, which moves the same bytes and does nothing else.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/harness/ratio.h"
#include "support/platform/process.h"
#include "support/text/format.h"
#include "tests/fixtures/image_builder.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren::bench {
namespace {

namespace fs = std::filesystem;
using Command = std::vector<PlainString>;

constexpr int kRepeats = 5;
constexpr double kLargeTimeLimit = 2.4;
constexpr double kManyTimeLimit = 4;
constexpr double kMemoryLimit = 2.3;
// The job of 200 images may need hardly more memory than that of 20, so the peak must not grow
// with the number of images.
constexpr double kGrowthLimit = 1.1;
constexpr size_t kManyImages = 200;
constexpr size_t kFewImages = 20;

struct Cost {
  // Starts far above any real time, so the first repeat replaces it. In the end a cost holds the
  // shortest time but the highest peak of its repeats.
  double seconds = 1e9;
  double peakBytes = 0;
};

/// Returns the most memory that the child had.
double awaitSuccess(int child, std::string_view step) {
  int status = 0;
  rusage usage{};
  // `wait4` reports the usage of this one child, where `getrusage` would mix in the children
  // before it. A status of 0 means a normal exit with code 0, so a signal fails here too.
  require(::wait4(child, &status, 0, &usage) == child && status == 0, step);
  // Linux gives `ru_maxrss` in kilobytes.
  return static_cast<double>(usage.ru_maxrss) * 1024;
}

/// How the bench's images store their pixels, and what the print does with them.
struct ImageKind {
  const char* name;
  uint16_t bitsStored;
  const char* rescaleIntercept;  // none when empty
  const char* windowCenter;
  const char* windowWidth;
};

/// What a modern detector writes, and what CT scanners write: 12 bits in 16 with HighBit 11 and
/// the rescale to Hounsfield units.
constexpr ImageKind kSixteenBits = {"16 bits", 16, "", "30000", "50000"};
constexpr ImageKind kCtBits = {"12 bits in 16, rescaled", 12, "-1024", "40", "400"};

/// A child's peak memory starts at its parent's, so this process must never hold an image.
void makeImage(const std::string& path, uint16_t side, const ImageKind& kind = kSixteenBits) {
  const int child = ::fork();
  if (child == 0) {
    // 12 stored bits give 0xFFF and 16 give 0xFFFF, which keeps each pixel within its range.
    const uint32_t mask = (1U << kind.bitsStored) - 1;
    std::vector<int64_t> pixels(size_t{side} * side);
    for (size_t index = 0; index < pixels.size(); ++index) {
      // A diagonal ramp with some texture. With a side of 512, index 5 gives (5 + 0) * 8 + 25 =
      // 65; at a side of 4096 the far corner exceeds 16 bits and wraps through the mask.
      pixels[index] = ((index % side + index / side) * 8 + index * index % 251) & mask;
    }
    test::ImageBuilder image(side, side);
    image.bits(16, kind.bitsStored)
        .pixels(pixels)
        .set(tag::WindowCenter, kind.windowCenter)
        .set(tag::WindowWidth, kind.windowWidth);
    if (*kind.rescaleIntercept != '\0') {
      image.set(tag::RescaleIntercept, kind.rescaleIntercept).set(tag::RescaleSlope, "1");
    }
    image.save(path);
    // Ends the child at once, without exit handlers or a second flush of the stdio buffers it
    // inherited from the parent.
    std::_Exit(EXIT_SUCCESS);
  }
  awaitSuccess(child, "making an image");
}

/// Each repeat finds `output` an empty folder.
Cost measure(const Command& command, const std::string& output) {
  Cost cost;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    fs::remove_all(output);
    fs::create_directory(output);
    // Times a single call, since the folder has to be emptied between repeats and that must not
    // count. Waiting for the child is part of the timed work; otherwise only its start would be
    // measured.
    const double seconds = bestSeconds(1, [&] {
      const auto child = spawnProcess(command);
      require(child.has_value(), command[0]);
      cost.peakBytes = std::max(cost.peakBytes, awaitSuccess(*child, command[0]));
    });
    cost.seconds = std::min(cost.seconds, seconds);
  }
  return cost;
}

// Images and configuration lie beside the output folder, not in it, so they survive when `measure`
// empties that folder.
class Bench {
 public:
  Bench() {
    // The database is placed in the output folder, so each repeat of a print starts without the
    // files of the one before.
    folder_.write("print.cfg", concat("[[GENERAL]]\n[DATABASE]\nDirectory = ", output_,
                                      "\n[PRINT]\nMinPrintResolution = 1024\\1024\n"));
  }

  void printOneLargeImage(const ImageKind& kind) {
    const std::string image = folder_.path("large.dcm");
    makeImage(image, 4096, kind);
    const Cost printing = print(image, 1);
    const Cost copying = copy(image);
    reportRatio(concat("print 4096 x 4096, ", kind.name, " / copy of the file"), printing.seconds,
                copying.seconds, kLargeTimeLimit);
    reportRatio("  its peak memory / size of the file", printing.peakBytes,
                static_cast<double>(fs::file_size(image)), kMemoryLimit);
  }

  void printManySmallImages() {
    const std::string image = folder_.path("small.dcm");
    makeImage(image, 512);
    const Cost few = print(image, kFewImages);
    const Cost many = print(image, kManyImages);

    // Lies outside the output folder, which the copy below empties before it reads this file. The
    // joining must therefore come right after the print of 200, while its files are still there.
    const std::string written = folder_.path("written");
    const test::ProgramResult joined =
        test::runProgram({"sh", "-c", R"(cat ./* >"$0")", written}, output_);
    require(joined.exitCode == 0, "joining what was written");
    // The copy moves all that the print wrote, not the small source image.
    reportRatio("print 200 x 512^2 at 1024^2 / copy of the output", many.seconds,
                copy(written).seconds, kManyTimeLimit);
    reportRatio("  its peak memory / that for 20", many.peakBytes, few.peakBytes, kGrowthLimit);
  }

 private:
  Cost print(const std::string& image, size_t count) const {
    Command command = {test::builtProgram("zolpren"),
                       "--config",
                       folder_.path("print.cfg"),
                       "--layout",
                       concat(count),
                       "1"};
    // The same file is named `count` times and is loaded and stored anew each time.
    command.insert(command.end(), count, image);
    return measure(command, output_);
  }

  Cost copy(const std::string& file) const {
    return measure({"dd", "if=" + file, "of=" + output_ + "/copy", "bs=1M", "status=none"},
                   output_);
  }

  test::TemporaryFolder folder_;
  // Must be declared after `folder_`, whose path it needs when it is initialised.
  std::string output_ = folder_.path("output");
};

}  // namespace
}  // namespace zolpren::bench

int main() {
  zolpren::bench::Bench bench;
  bench.printOneLargeImage(zolpren::bench::kSixteenBits);
  bench.printOneLargeImage(zolpren::bench::kCtBits);
  bench.printManySmallImages();
}
