/*
 * Builds a complete installation in a temporary folder and reads back what the print program
 * leaves there. The constructor writes the spooler script and the configuration, and the other
 * methods start the program or collect its stored objects, spool files and spooler calls. The
 * spooler reports through files in the folder `started`, which has to exist before the first
 * print, so the constructor creates it first.
 */
#include "tests/app/workstation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "support/text/format.h"
#include "tests/fixtures/conditions.h"

namespace zolpren::test {
namespace {

// Goes to the script's own folder, then writes each argument in angle brackets, so that blanks and
// empty arguments stay visible. The process id gives each run its own file. Writing under another
// name and moving the file afterwards means that `started` never shows a half-written one.
constexpr std::string_view kSpooler = R"(#!/bin/sh
cd "${0%/*}" || exit
printf '<%s>' "$@" >"starting.$$" && mv "starting.$$" "started/$$"
)";

constexpr std::string_view kPeers = R"([[COMMUNICATION]]
[ARCHIVE]
Hostname = archive.zarvo.example
[FILM]
Type = printer
Hostname = film.zarvo.example
AETitle = IMAGER
SupportsImageSize = yes
Annotation = 3\TITLE
[PAPER]
Type = localprinter
Hostname = paper.zarvo.example
[LABELLER]
Hostname = labeller.zarvo.example
SessionLabelAnnotation = yes
[[LUT]]
[CURVE]
Filename = curve.dcm
)";

}  // namespace

Workstation::Workstation(std::string_view printKeys, std::string_view moreSections) {
  makeFolder("started");
  // The blank in the name is why the configuration puts the path in quotes. The word `own` after
  // the quotes is an argument and not part of the path.
  const std::string spooler = write("my spooler", kSpooler);
  // The script can only be started once it has the execute permission.
  std::filesystem::permissions(spooler, std::filesystem::perms::owner_all);
  write("my zolpren.cfg",
        concat("[[GENERAL]]\n[PRINT]\n", printKeys, "\nDirectory = ", makeFolder(kSpool),
               "\nSpooler = \"", spooler, "\" own\n", moreSections,
               "\n[DATABASE]\nDirectory = ", makeFolder(kDatabase), "\n[LUT]\nDirectory = ", path(),
               "\n[APPLICATION]\nLogLevel = info\nLogFile = viewer.log\nLogDirectory = ", path(),
               "\n", kPeers));
}

std::vector<std::string> Workstation::command(const std::vector<std::string>& arguments) const {
  std::vector<std::string> words = {builtProgram("zolpren"), "--config", configuration()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

std::vector<DcmDataset> Workstation::stored(std::string_view classUID) const {
  std::vector<DcmDataset> objects;
  for (const RawIndex::Record& record : index().records) {
    if (record.sopClassUid == classUID) objects.push_back(loadDataset(record.fileName));
  }
  return objects;
}

std::vector<std::string> Workstation::spoolFiles() const {
  std::vector<std::string> contents;
  for (const std::string& name : list(kSpool)) {
    contents.push_back(readFile(path(concat(kSpool, '/', name))));
  }
  return contents;
}

// Looks up to 6000 times at intervals of 10 ms, so it gives up after about a minute. It then
// returns the lines there are, and the caller notices the shortage by comparing. The names hold
// process ids, whose order means nothing, hence the sorting by content.
std::vector<std::string> Workstation::spoolerArguments(size_t count) const {
  for (int attempt = 0; attempt < 6000 && list("started").size() < count; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<std::string> lines;
  for (const std::string& name : list("started"))
    lines.push_back(readFile(path("started/" + name)));
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<uint16_t> Workstation::writeCurveLut() const {
  std::vector<uint16_t> entries;
  for (int value = 0; value < 4096; ++value) {
    // Integer division rounds down: 0 gives 0, 2048 gives 1024 and 4095 gives 4095. The largest
    // square, 16769025, fits in an `int`.
    entries.push_back(static_cast<uint16_t>(value * value / 4095));
  }
  ImageBuilder(1, 1).lut(tag::PresentationLUTSequence, 0, 12, entries).save(path("curve.dcm"));
  return entries;
}

DcmDataset loadDataset(const std::string& fileName) {
  DcmFileFormat file;
  EXPECT_GOOD(file.loadFromFile(fileName)) << fileName;
  return file.dataset();
}

std::vector<uint16_t> pixelsOf(const DcmItem& image) {
  std::span<const uint16_t> pixels;
  EXPECT_GOOD(image.findArrayU16(tag::PixelData, pixels));
  // Copies the values, because the span only refers to memory of the image.
  return {pixels.begin(), pixels.end()};
}

}  // namespace zolpren::test
