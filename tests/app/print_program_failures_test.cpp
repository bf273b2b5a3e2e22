/*
 * Runs the print program with wrong options, unusable inputs, faulty configuration and too little
 * disk space, and checks its messages, its exit code and what it leaves on disk. Wrong options end
 * with 1 before any work is done, failures during the work with 10, while lesser trouble gives a
 * warning and 0. A Workstation supplies the configuration, the database and the spool folder of a
 * run, and kindsStored condenses the database into a text to compare. For a full disk,
 * printOnFullDisk puts a shell with a file size limit around the program.
 */
#include <gmock/gmock.h>

#include "data/uid/uids.h"
#include "tests/app/workstation.h"

namespace zolpren {
namespace {

using namespace test;
using namespace std::string_literals;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using Words = std::vector<std::string>;

constexpr const char* kNoHardcopy =
    "error during creation of DICOM grayscale hardcopy image file\n";

/// What the database holds beside its index, as "HG HG SP".
std::string kindsStored(const Workstation& station) {
  std::string kinds;
  for (const std::string& name : station.list(Workstation::kDatabase)) {
    // A name without an underscore is kept whole, because find then gives npos. A stray file thus
    // shows up in the text and fails the comparison.
    if (name != "index.dat") kinds += (kinds.empty() ? "" : " ") + name.substr(0, name.find('_'));
  }
  return kinds;
}

/// An image whose pixel data is one empty fragment in JPEG baseline.
std::string compressedImage() {
  const std::string dataset = ImageBuilder(2, 2).remove(tag::PixelData).encoded();
  // The suffix s keeps the full length; a plain literal would end at its first zero byte. The item
  // is used twice below, because DICOM puts an offset table, empty here, before the fragments.
  const std::string item = "\xFE\xFF\x00\xE0\0\0\0\0"s;
  // The group length 0x1E is 30: 8 bytes of element header and the 22 characters of the UID. A UID
  // of another length needs both this number and the 0x16 changed.
  return std::string(128, '\0') + "DICM\x02\0\0\0UL\x04\0\x1E\0\0\0\x02\0\x10\0UI\x16\0"s +
         "1.2.840.10008.1.2.4.50" + dataset + "\xE0\x7F\x10\0OB\0\0\xFF\xFF\xFF\xFF"s + item +
         item + "\xFE\xFF\xDD\xE0\0\0\0\0"s;
}

// The good image stands before the wrong option in each command. A program that worked while still
// reading its arguments would have stored or spooled something before it met the error.
TEST(PrintProgramFailures, AWrongCommandLineStartsAndStoresNothing) {
  // The complaint about 4096 shows that 0 copies are accepted, since that option comes first. With
  // owner and label both given, the message names --label although --owner stands before it.
  const std::pair<Words, std::string> cases[] = {
      {{"--colour"}, "Unknown option --colour"},
      {{"--layout", "2"}, "Missing value for option --layout"},
      {{"--layout", "2", "0"}, "Invalid value for option --layout (underflow: 0)"},
      {{"--copies", "101"}, "Invalid value for option --copies (overflow: 101)"},
      {{"--reflection", "dim"}, "Invalid value for option --reflection (dim)"},
      {{"--copies", "0", "+Og", "4096"},
       "Invalid value for option --ovl-graylevel (overflow: 4096)"},
      {{"+O", "mark.pbm", "-1", "0"}, "Invalid value for option --overlay (underflow: -1)"},
      {{"--nospool", "--copies", "2"}, "--copies not allowed with --nospool"},
      {{"--nospool", "--owner", "me", "--label", "x"}, "--label not allowed with --nospool"},
      {{"@absent"}, "Cannot open command file absent"},
  };
  const Workstation station;
  ImageBuilder(2, 2).save(station.path("good.dcm"));
  // The pair is copied, because the arguments are extended below and the table is const.
  for (auto [arguments, message] : cases) {
    arguments.insert(arguments.begin(), {"--spool", "good.dcm"});
    const ProgramResult result = station.print(arguments);
    EXPECT_EQ(result.exitCode, 1) << message;
    EXPECT_THAT(result.output, EndsWith("\nerror: " + message + "\n"));
  }
  EXPECT_THAT(station.list(Workstation::kDatabase), IsEmpty());
  EXPECT_THAT(station.list(Workstation::kSpool), IsEmpty());
}

TEST(PrintProgramFailures, SaysWhatWentWrongAndLeavesNoStrayFile) {
  const TemporaryFolder inputs;
  const std::string good = ImageBuilder(4, 4).save(inputs.path("good"));
  const std::string whole = readFile(good);
  const std::string cut = inputs.write("cut", whole.substr(0, whole.size() - 9));
  const std::string text = inputs.write("text", "This is no image, whatever its name says.");
  const std::string jpeg = inputs.write("jpeg", compressedImage());
  const std::string colour = ImageBuilder(1, 1)
                                 .bits(8, 8)
                                 .pixels({1, 2, 3})
                                 .remove(tag::NumberOfFrames)
                                 .set(tag::SamplesPerPixel, "3")
                                 .set(tag::PlanarConfiguration, "0")
                                 .set(tag::PhotometricInterpretation, "RGB")
                                 .save(inputs.path("colour"));
  const std::string flat =
      ImageBuilder(2, 2).set(tag::PixelAspectRatio, "5000\\1").save(inputs.path("flat"));
  const auto unloadable = [](const std::string& name) {
    return "error: loading image file '" + name + "' failed.\n";
  };

  // A failure does not undo earlier work: with good, +p, good, good the first image is already
  // stored when the second fails, which leaves HG and no SP. Two images on a layout for one give a
  // warning and HG HG SP, so both hardcopies are written although the film has room for one.
  const struct {
    Words arguments;
    int exitCode;
    std::string output;
    std::string stored = {};
    std::string printKeys = {};
    std::string sections = {};
  } cases[] = {
      {{"-c", "absent", good}, 10, "error: can't open configuration file 'absent'\n"},
      {{"-c", ".", good}, 10, "error: can't open configuration file '.'\n"},
      {{cut}, 10, unloadable(cut)},
      {{text}, 10, unloadable(text)},
      {{jpeg}, 10, unloadable(jpeg)},
      {{colour}, 10, unloadable(colour)},
      {{good, "+p", good, good},
       10,
       "error: loading image file '" + good + "' with presentation state '" + good + "' failed.\n",
       "HG"},
      {{good}, 10, "error: can't determine bitmap size\n", "", "MinPrintResolution = 65536\\1"},
      {{good}, 10, "error: can't determine bitmap size\n", "", "MinPrintResolution = 50000\\1"},
      {{flat}, 10, kNoHardcopy},
      {{good},
       10,
       "absent/index.dat: No such file or directory\n"s + kNoHardcopy,
       "",
       "",
       "[DATABASE]\nDirectory = absent"},
      // The index can be opened, but the name of a file would not fit into its record.
      {{good},
       10,
       kNoHardcopy,
       "",
       "",
       "[DATABASE]\nDirectory = ." + std::string(228, '/') + "data base"},

      {{good, good},
       0,
       "warning: the film layout holds only 1 of 2 images, ignoring.\n",
       "HG HG SP"},
      {{"-p", "film", good}, 0, "warning: unable to select printer 'film', ignoring.\n", "HG SP"},
      {{"-p", "PAPER", "--img-request-size", "9", "-a", "text", "--plut", "CURVE", good},
       0,
       "warning: printer does not support requested image size\n"
       "warning: cannot set requested presentation LUT 'CURVE', ignoring.\n"
       "warning: printer 'PAPER' does not support annotations, ignoring.\n",
       "HG SP"},
      {{"--max-density", "dark", good},
       0,
       "warning: cannot set max density to 'dark', ignoring.\n",
       "HG SP"},
      {{"-s"},
       0,
       "warning: unable to spool print job to printer 'FILM', ignoring.\n",
       "",
       "Spooler = true"},
      {{"-s", good},
       0,
       "warning: unable to start print spooler, ignoring.\n"
       "warning: unable to spool print job to printer 'FILM', ignoring.\n"
       "warning: unable to stop print spooler, ignoring.\n",
       "HG SP",
       "Spooler = ./absent\nDirectory = absent"},
      {{"-s", "-c", "/dev/null"},
       0,
       "warning: unable to start print spooler, ignoring.\n"
       "warning: no printer (undefined in config file?), cannot spool print job.\n"
       "warning: unable to stop print spooler, ignoring.\n"},
  };
  for (const auto& [arguments, exitCode, output, stored, printKeys, sections] : cases) {
    SCOPED_TRACE(output);
    const Workstation station(printKeys, sections);
    const ProgramResult result = station.print(arguments);
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_THAT(result.output, EndsWith(output));
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(kindsStored(station), stored);
  }
}

/// No file can grow beyond so many blocks of 512 bytes. The messages pass through a pipe, to which
/// the limit does not apply; the exit code follows them.
std::string printOnFullDisk(const Workstation& station, int blocks, const Words& arguments) {
  // The shell takes the first argument after its script as $0, here the limit, and the others as
  // $@, the program's command line, which therefore needs no quoting. The parentheses confine the
  // limit to a subshell. The exit code is echoed because the pipeline itself returns that of cat.
  // A run killed by the signal for an oversized file would show a number above 128.
  Words command = station.command(arguments);
  command.insert(command.begin(), {"sh", "-c", R"((ulimit -f "$0"; "$@"; echo "exit $?") | cat)",
                                   std::to_string(blocks)});
  return runProgram(command, station.path()).allOutput();
}

TEST(PrintProgramFailures, AFullDiskLeavesNoPartOfAFile) {
  const Workstation station("Spooler = true");
  ImageBuilder(512, 512).save(station.path("large"));
  ImageBuilder(2, 2).save(station.path("small"));

  // The limit is 200 * 512 = 102400 bytes, far less than 512 * 512 = 262144 pixels need.
  EXPECT_EQ(printOnFullDisk(station, 200, {"large"}), kNoHardcopy + "exit 10\n"s);
  EXPECT_EQ(kindsStored(station), "");

  EXPECT_EQ(printOnFullDisk(station, 0, {"--spool", "small"}),
            kNoHardcopy + "warning: unable to stop print spooler, ignoring.\nexit 10\n"s);
  EXPECT_THAT(station.list(Workstation::kSpool), IsEmpty());

  // One text of 60000 characters would fit into 102400 bytes, both together do not. The small
  // hardcopy does fit, so only the Stored Print object fails and HG stays, known to the index.
  EXPECT_EQ(printOnFullDisk(station, 200,
                            {"--configinfo", std::string(60000, 'x'), "--img-configinfo",
                             std::string(60000, 'y'), "small"}),
            "error during creation of DICOM stored print object\nexit 10\n");
  EXPECT_EQ(kindsStored(station), "HG");
  EXPECT_TRUE(station.index().isConsistent());
}

TEST(PrintProgramFailures, AHardcopyThatTheIndexCannotTakeGoes) {
  const Workstation station;
  ImageBuilder(2, 2).save(station.path("small"));
  ASSERT_EQ(runProgram(station.command({"small"}), station.path()).exitCode, 0);
  const std::string kinds = kindsStored(station);
  const std::string index = readFile(station.database() + "/index.dat");

  // Blocks of 512 bytes: room for the hardcopy, none for one more record in the index.
  const int blocks = static_cast<int>((index.size() + 511) / 512);
  // The division rounds up: an index of 1000 bytes gives 1511 / 512 = 2 blocks, or 1024 bytes. Up
  // to 511 bytes can remain free, so the test relies on a record being longer than that.
  EXPECT_THAT(printOnFullDisk(station, blocks, {"small"}), EndsWith("exit 10\n"));
  EXPECT_EQ(kindsStored(station), kinds);
  EXPECT_TRUE(readFile(station.database() + "/index.dat") == index);
}

TEST(PrintProgramFailures, SpoolsNoFilmThatHasLostAnImage) {
  const Workstation station("Spooler = true");
  ImageBuilder(2, 2).save(station.path("small"));
  // The quota would take a gigabyte. Instead the run waits for its overlay between two images,
  // while the first one's record is taken away. The pipe stays open throughout, so that the run
  // never sees its end and the script never waits for a reader.
  Words command = station.command({"--spool", "-l", "2", "1", "+O", "mark", "0", "0"});
  // Here $0 is the index and $@ the command. Opening the pipe for both reading and writing does
  // not block. The first echo feeds the overlay of the first image. Once the index has content, or
  // the run is gone, the index is removed, and only then may the second echo release the second
  // image; sent earlier, it could let the film be finished before the loss. With wait as the last
  // command the shell returns the exit code of the run.
  command.insert(command.begin(), {"sh", "-c", R"(
    mkfifo mark
    exec 3<>mark
    timeout 60 "$@" small small &
    echo P1 0 0 >&3
    until [ -s "$0" ] || ! kill -0 $!; do sleep 0.01; done
    rm "$0"
    echo P1 0 0 >&3
    wait $!)",
                                   station.database() + "/index.dat"});

  const ProgramResult result = runProgram(command, station.path());
  EXPECT_EQ(result.exitCode, 10);
  EXPECT_EQ(result.output, "error: image #1 of the film is no longer in the database\n");
  EXPECT_EQ(kindsStored(station), "HG HG");
  EXPECT_THAT(station.spoolFiles(), testing::Each(EndsWith("terminate\n")));
}

// The bitmap has 3 columns and 2 rows, and marked pixels become 9. Values are read as whole
// numbers, so 0110 0 1 covers three columns as 9, 0, 9, and 7 marks a pixel just as 1 does. Values
// that run out leave their pixels alone. In 32 bits, column 4294967295 plus width 2 would wrap to
// 1 and seem to fit, yet it has to be refused.
TEST(PrintProgramFailures, AnOverlayNeverLeavesTheBitmap) {
  const std::string misplaced = "error: invalid position for overlay PBM file 'mark'\n";
  const struct {
    std::string contents;
    std::string x;
    std::vector<uint16_t> pixels;
    std::string output = {};
  } cases[] = {
      {"P1 2 2 1,0;0 7", "1", {0, 9, 0, 0, 0, 9}},
      {"P1 3 1 0110 0 1", "0", {9, 0, 9, 0, 0, 0}},
      {"P1 3 2 1 1", "0", {9, 9, 0, 0, 0, 0}},
      {"P1 0 0", "3", {}},
      {"P1 3 1 1 1 1", "1", {}, misplaced},
      {"P1 2 1 1 1", "4294967295", {}, misplaced},
      {"P1 4294967295 1 1 1", "2", {}, misplaced},
      {"P1 1 99999999999999999999999 1", "0", {}, misplaced},
      {"P1 -1 1 1", "1", {}, misplaced},
      {"P1\n# made by hand\n1 1 1", "0", {}, misplaced},
      {"P4 1 1 1", "0", {}, "error: overlay PBM file 'mark' has no magic number P1\n"},
      {"", "0", {}, "error: can't open overlay PBM file 'mark'\n"},
  };
  for (const auto& [contents, x, pixels, output] : cases) {
    SCOPED_TRACE(contents);
    const Workstation station;
    ImageBuilder(3, 2).pixels({0, 0, 0, 0, 0, 0}).save(station.path("black"));
    // Empty contents stand for a missing file, hence the message that it can't be opened.
    if (!contents.empty()) station.write("mark", contents);
    const ProgramResult result = station.print({"+O", "mark", x, "0", "+Og", "9", "black"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, output);
    EXPECT_EQ(pixelsOf(station.stored(uid::HardcopyGrayscaleImageStorage).at(0)),
              pixels.empty() ? std::vector<uint16_t>(6) : pixels);
  }
}

}  // namespace
}  // namespace zolpren
