#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/tree/dataset.h"
#include "tests/fixtures/image_builder.h"
#include "tests/fixtures/run_program.h"
#include "tests/fixtures/storage_area.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren::test {

/// An installation in a temporary folder, with blanks in all its paths: a database, a spool folder,
/// a log, a spooler that records its arguments, and a configuration.
///
/// The printer FILM has an annotation box and takes an image size; PAPER does neither.
class Workstation : public TemporaryFolder {
 public:
  /// `printKeys` begin the section [PRINT], and so override its keys. `moreSections` follow within
  /// [[GENERAL]]. The LUT of id CURVE is the file "curve.dcm".
  explicit Workstation(std::string_view printKeys = {}, std::string_view moreSections = {});

  std::string configuration() const { return path("my zolpren.cfg"); }
  std::string database() const { return path(kDatabase); }
  RawIndex index() const { return RawIndex(database()); }
  std::string log() const { return readFile(path("viewer.log")); }

  /// The print program with this configuration, and then `arguments`. It runs in this folder.
  std::vector<std::string> command(const std::vector<std::string>& arguments) const;
  ProgramResult print(const std::vector<std::string>& arguments) const {
    return runProgram(command(arguments), path());
  }

  /// The registered objects of one class, in the order of their records.
  std::vector<DcmDataset> stored(std::string_view classUID) const;

  /// The contents of the spool folder's files, in the order of their names.
  std::vector<std::string> spoolFiles() const;

  /// Waits for `count` spoolers, and gives a sorted line of "<argument>"s for each.
  std::vector<std::string> spoolerArguments(size_t count) const;

  /// Writes "curve.dcm": 4096 entries of 12 bits, which rise as a square.
  std::vector<uint16_t> writeCurveLut() const;

  static constexpr std::string_view kDatabase = "data base";
  static constexpr std::string_view kSpool = "spool folder";
};

DcmDataset loadDataset(const std::string& fileName);
std::vector<uint16_t> pixelsOf(const DcmItem& image);

}  // namespace zolpren::test
