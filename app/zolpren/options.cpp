/*
 * Declares the command line of the print tool and turns what was typed into `PrintOptions`. The
 * table `kOptions` is the centre: `declareSyntax()` gives its lines to the parser, and
 * `OptionReader` later asks the parser for the same names. Options that are plain texts are copied
 * by a loop over the table, while the others have code of their own in the reader.
 * `parseOptions()` ties this together and must parse before it reads. The reader's steps have a
 * fixed order, since some depend on the results of earlier ones.
 */
#include "app/zolpren/options.h"

#include <zlib.h>

#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "support/cli/tool_application.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

constexpr const char* kProgramName = "zolpren";
constexpr const char* kDescription =
    "Read DICOM images and presentation states and render print job";
constexpr const char* kIdentification =
    "$PLARO: zolpren v" ZOLPREN_VERSION " " ZOLPREN_RELEASE_DATE "$";

constexpr uint32_t kLongColumn = 21;
constexpr uint32_t kShortColumn = 4;
constexpr uint32_t kParameterColumn = 27;
// The usage text of `--copies` states this limit too, so both must change together.
constexpr uint16_t kMaxCopies = 100;

/// A line of the usage text: an option or, without a name, the title of a group.
struct Option {
  std::string_view name;
  std::string_view shortName;
  // How many values the parser takes after the name. The reading code must fetch as many, as
  // `readLayout()` does with its 2.
  int32_t valueCount;
  std::string_view values;
  std::string_view help;
  /// Of an option that is just a text: where the last one given goes.
  PrintOptions::Text PrintOptions::*text = nullptr;
  bool exclusive = false;
};

// The title travels in `help`; the empty name is what marks the line as a group.
constexpr Option group(std::string_view title) { return {"", "", 0, "", title}; }

constexpr Option flag(std::string_view name, std::string_view shortName, std::string_view help) {
  return {name, shortName, 0, "", help};
}

constexpr Option exclusive(std::string_view name, std::string_view shortName,
                           std::string_view help) {
  return {name, shortName, 0, "", help, nullptr, true};
}

// The member pointer is all that `readTexts()` needs, so a new option of this sort takes one line
// in the table and a member in `PrintOptions`.
constexpr Option text(std::string_view name, std::string_view help,
                      PrintOptions::Text PrintOptions::*member) {
  return {name, "", 1, "[v]alue: string", help, member};
}

// Options belong to the group title above them, so the order matters for the usage text. The names
// are repeated as literals in `OptionReader`; a name changed in one place only would no longer be
// found.
constexpr Option kOptions[] = {
    group("general options:"),
    exclusive("--help", "-h", "print this help text and exit"),
    exclusive("--version", "", "print version information and exit"),
    flag("--verbose", "-v", "verbose mode, print actions"),
    flag("--debug", "-d", "debug mode, print debug information"),

    group("processing options:"),
    {"--pstate", "+p", 1, "[p]state-file: string", "render the following image with pres. state p"},
    {"--config", "-c", 1, "[f]ilename: string", "process using settings from configuration file f",
     &PrintOptions::configurationFile},
    {"--printer", "-p", 1, "[n]ame: string (default: 1st printer in cfg file)",
     "select printer with identifier n from cfg file", &PrintOptions::printer},

    group("spooling options:"),
    flag("--spool", "-s", "spool print job to DICOM printer"),
    flag("--nospool", "", "do not spool print job to DICOM printer (default)"),

    group("film orientation options:"),
    flag("--portrait", "", "set portrait orientation"),
    flag("--landscape", "", "set landscape orientation"),
    flag("--default-orientation", "", "use printer default (default)"),

    group("trim (border) options:"),
    flag("--trim", "", "set trim on"),
    flag("--no-trim", "", "set trim off"),
    flag("--default-trim", "", "use printer default (default)"),

    group("requested decimate/crop behaviour options:"),
    flag("--request-decimate", "", "request decimate"),
    flag("--request-crop", "", "request crop"),
    flag("--request-fail", "", "request failure"),
    flag("--default-request", "", "use printer default (default)"),

    group("print presentation LUT options:"),
    flag("--default-plut", "", "do not create presentation LUT (default)"),
    flag("--identity", "", "set IDENTITY presentation LUT shape"),
    flag("--lin-od", "", "set LIN OD presentation LUT shape"),
    {"--plut", "", 1, "[l]ut identifier: string", "add LUT [l] to print job"},
    flag("--inverse-plut", "",
         "render the inverse presentation LUT into the\nbitmap of the hardcopy grayscale image"),
    {"--illumination", "", 1, "[v]alue: integer (0..65535)", "set illumination to v (in cd/m^2)"},
    {"--reflection", "", 1, "[v]alue: integer (0..65535)",
     "set reflected ambient light to v (in cd/m^2)"},

    group("basic film session options (only with --spool):"),
    {"--copies", "", 1, "[v]alue: integer (1..100, default: 1)", "set number of copies to v"},
    text("--medium-type", "set medium type to v", &PrintOptions::mediumType),
    text("--destination", "set film destination to v", &PrintOptions::destination),
    text("--label", "set film session label to v", &PrintOptions::label),
    text("--priority", "set print priority to v", &PrintOptions::priority),
    text("--owner", "set film session owner ID to v", &PrintOptions::owner),

    group("annotation options:"),
    flag("--no-annotation", "", "do not create annotation (default)"),
    {"--annotation", "-a", 1, "[t]ext: string", "create annotation with text t"},
    flag("--print-date", "+pd", "prepend date/time to annotation (default)"),
    flag("--print-no-date", "-pd", "do not prepend date/time to annotation"),
    flag("--print-name", "+pn", "prepend printer name to annotation (default)"),
    flag("--print-no-name", "-pn", "do not prepend printer name to annotation"),
    flag("--print-lighting", "+pl", "prepend illumination to annotation (default)"),
    flag("--print-no-lighting", "-pl", "do not prepend illumination to annotation"),

    group("overlay options:"),
    {"--overlay", "+O", 3, "[f]ilename : string, [x] [y] : integer",
     "load overlay data from PBM file f and\ndisplay at position (x,y)"},
    {"--ovl-graylevel", "+Og", 1, "[v]alue: integer (0..4095)",
     "use overlay gray level v (default: 4095 = white)"},

    group("other print options:"),
    {"--layout", "-l", 2, "[c]olumns [r]ows: integer (default: 1 1)",
     "use 'STANDARD\\c,r' image display format"},
    text("--filmsize", "set film size ID to v", &PrintOptions::filmSize),
    text("--magnification", "set magnification type to v", &PrintOptions::magnification),
    text("--smoothing", "set smoothing type to v", &PrintOptions::smoothing),
    text("--configinfo", "set configuration information to v", &PrintOptions::configInfo),
    text("--resolution", "set requested resolution ID to v", &PrintOptions::resolution),
    text("--border", "set border density to v", &PrintOptions::borderDensity),
    text("--empty-image", "set empty image density to v", &PrintOptions::emptyImageDensity),
    text("--max-density", "set max density to v", &PrintOptions::maxDensity),
    text("--min-density", "set min density to v", &PrintOptions::minDensity),
    text("--img-polarity", "set image box polarity to v (NORMAL or REVERSE)",
         &PrintOptions::imagePolarity),
    text("--img-request-size", "set requested image size to v (width in mm)",
         &PrintOptions::imageRequestedSize),
    text("--img-magnification", "set image box magnification type to v",
         &PrintOptions::imageMagnification),
    text("--img-smoothing", "set image box smoothing type to v", &PrintOptions::imageSmoothing),
    text("--img-configinfo", "set image box configuration information to v",
         &PrintOptions::imageConfigInfo),
};

void declareSyntax(CmdLineParser& parser) {
  parser.setOptionColumns(kLongColumn, kShortColumn);
  parser.setParamColumn(kParameterColumn);
  // Zero files must be allowed, or `--version` could not stand alone.
  parser.addParam("imagefile_in", "DICOM image file(s) to be printed", ParamMode::zeroOrMore);
  for (const Option& option : kOptions) {
    if (option.name.empty()) {
      parser.addGroup(option.help);
    } else {
      parser.addOption(option.name, option.shortName, option.valueCount, option.values, option.help,
                       option.exclusive);
    }
  }
}

[[noreturn]] void printVersion(const ToolApplication& application) {
  application.printHeader(/*hostInformation=*/true);
  // `zlibVersion()` names the library in use at run time, which may differ from the header this
  // was compiled with.
  printErrorLine("\nExternal libraries used:\n- ZLIB, Version ", zlibVersion());
  std::exit(EXIT_SUCCESS);
}

/// Turns a parsed command line into options. A wrong value ends the process.
class OptionReader {
 public:
  // Only references are kept, so application and parser must outlive the reader.
  OptionReader(const ToolApplication& application, CmdLineParser& parser)
      : application_(application), parser_(parser) {}

  /// Of several errors, the one that is met first in this order is reported.
  PrintOptions read() {
    options_.verbose = parser_.findOption("--verbose");
    options_.debug = parser_.findOption("--debug");
    // Must come before `readFilmSession()`, which needs the final choice between `--spool` and
    // `--nospool`.
    readChoices();
    readLut();
    readAnnotation();
    // The highest level allowed is also the default.
    options_.overlayGrayLevel = readNumber("--ovl-graylevel", 0, kWhite).value_or(kWhite);
    readTexts();
    readFilmSession();
    readLayout();
    readOverlays();
    readImages();
    // Moves the result out, so a reader can be used only once.
    return std::move(options_);
  }

 private:
  /// Of these alternatives, the one given last sets `setting`.
  template <typename T>
  void choose(T& setting, std::initializer_list<std::pair<std::string_view, T>> alternatives) {
    // The block makes the alternatives compete by their place on the command line instead of their
    // order in this list. After `--spool --nospool`, `spool` is false. If none is given, `setting`
    // keeps the value it had.
    parser_.beginOptionBlock();
    for (const auto& [name, value] : alternatives) {
      if (parser_.findOption(name)) setting = value;
    }
    parser_.endOptionBlock();
  }

  /// The next value of the option that was found last.
  template <typename T>
  T nextValue() {
    T value{};
    application_.validateValue(parser_.getValue(value));
    return value;
  }

  // An option that is absent gives no value, which differs from one given with an empty text. A
  // `position` other than 0 limits the search, as `readImages()` needs.
  PrintOptions::Text readText(std::string_view name, int32_t position = 0) {
    if (!parser_.findOption(name, position)) return std::nullopt;
    return nextValue<PlainString>();
  }

  std::optional<uint16_t> readNumber(std::string_view name, uint16_t min, uint16_t max) {
    if (!parser_.findOption(name)) return std::nullopt;
    // Read into a wider type so that the range is checked before narrowing: 70000 is refused,
    // where 16 bits would have turned it into 4464.
    uint32_t value = 0;
    application_.validateValue(parser_.getValueAndCheckMinMax(value, min, max));
    return static_cast<uint16_t>(value);
  }

  // Looks at the choice already made, not at whether `--nospool` was typed. An option that needs
  // spooling is thus also refused if neither of the two was given and `spool` is false by default.
  void requireSpooling(std::string_view name) {
    if (parser_.findOption(name)) application_.checkConflict(name, "--nospool", !options_.spool);
  }

  void readChoices() {
    choose(options_.orientation, {{"--portrait", FilmOrientationCode::portrait},
                                  {"--landscape", FilmOrientationCode::landscape},
                                  {"--default-orientation", FilmOrientationCode::printerDefault}});
    choose(options_.trim, {{"--trim", TrimCode::yes},
                           {"--no-trim", TrimCode::no},
                           {"--default-trim", TrimCode::printerDefault}});
    choose(options_.decimateCrop, {{"--request-decimate", DecimateCropCode::decimate},
                                   {"--request-crop", DecimateCropCode::crop},
                                   {"--request-fail", DecimateCropCode::fail},
                                   {"--default-request", DecimateCropCode::unspecified}});
    choose(options_.spool, {{"--spool", true}, {"--nospool", false}});
  }

  void readLut() {
    using enum PrintOptions::LutShape;
    // Here no value means that `--plut` was chosen, as that option brings an identifier instead of
    // a shape.
    std::optional<PrintOptions::LutShape> shape = unchanged;
    choose(shape, {{"--default-plut", unchanged},
                   {"--identity", identity},
                   {"--lin-od", linOD},
                   {"--plut", std::nullopt}});
    options_.lutShape = shape.value_or(unchanged);
    // After `--identity --plut A` the shape is `unchanged` and the identifier is A. After `--plut
    // A --identity` the shape is `identity` and the identifier is not read.
    if (!shape) options_.lutId = readText("--plut");
    options_.inverseLut = parser_.findOption("--inverse-plut");
  }

  void readAnnotation() {
    bool annotate = false;
    choose(annotate, {{"--no-annotation", false}, {"--annotation", true}});
    // The text is fetched only if `--annotation` won, so `--annotation X --no-annotation` leaves
    // no annotation. The three settings below are read in either case.
    if (annotate) options_.annotation = readText("--annotation");
    choose(options_.annotateDate, {{"--print-date", true}, {"--print-no-date", false}});
    choose(options_.annotatePrinterName, {{"--print-name", true}, {"--print-no-name", false}});
    choose(options_.annotateLighting, {{"--print-lighting", true}, {"--print-no-lighting", false}});
  }

  void readTexts() {
    for (const Option& option : kOptions) {
      // This covers the configuration file and the printer too. Options with a null member, such
      // as `--plut`, are left to their own readers.
      if (option.text) options_.*option.text = readText(option.name);
    }
  }

  // The texts among these were already stored by `readTexts()`; for them only the conflict with
  // `--nospool` is checked here. Illumination and reflection are allowed without spooling.
  void readFilmSession() {
    requireSpooling("--medium-type");
    options_.illumination = readNumber("--illumination", 0, UINT16_MAX);
    options_.reflection = readNumber("--reflection", 0, UINT16_MAX);
    for (const char* name : {"--destination", "--label", "--priority", "--owner", "--copies"}) {
      requireSpooling(name);
    }
    // Zero copies are refused like 101; without the option the value stays empty.
    options_.copies = readNumber("--copies", 1, kMaxCopies);
  }

  void readLayout() {
    // Without the option, columns and rows keep their defaults. `--layout 2 3` means two columns
    // and three rows.
    if (!parser_.findOption("--layout")) return;
    application_.validateValue(parser_.getValueAndCheckMin(options_.columns, 1));
    application_.validateValue(parser_.getValueAndCheckMin(options_.rows, 1));
  }

  void readOverlays() {
    // The first search starts from the beginning and later ones go on from the last match, so
    // every `--overlay` adds an entry.
    for (FindMode mode = FindMode::first; parser_.findOption("--overlay", 0, mode);
         mode = FindMode::next) {
      // A braced list is evaluated from left to right, which the three reads rely on: `+O logo.pbm
      // 10 20` gives the file, then x = 10 and y = 20. Arguments of an ordinary call would have no
      // fixed order.
      options_.overlays.push_back(
          {nextValue<PlainString>(), nextValue<uint32_t>(), nextValue<uint32_t>()});
    }
  }

  void readImages() {
    // The parser counts parameters from 1.
    for (int32_t number = 1; number <= parser_.getParamCount(); ++number) {
      // The reference is good only until the next `emplace_back()`, which may move the elements.
      PrintOptions::Image& image = options_.images.emplace_back();
      application_.checkParam(parser_.getParam(number, image.fileName));
      // The negative number asks for an option directly before that parameter. In `+p s.dcm a.dcm
      // b.dcm` the search at -1 finds s.dcm for a.dcm; the one at -2 finds nothing, so b.dcm has
      // no state.
      image.stateFileName = readText("--pstate", /*directly before parameter*/ -number);
    }
  }

  const ToolApplication& application_;
  CmdLineParser& parser_;
  PrintOptions options_;
};

}  // namespace

PrintOptions parseOptions(int count, const char* const* arguments) {
  ToolApplication application(kProgramName, kDescription, kIdentification);
  CmdLineParser parser;
  declareSyntax(parser);
  application.parseCommandLine(parser, count, arguments, parse_flag::expandWildcards);
  // Answered only when no image is named. It comes before the reader, so that no other option is
  // evaluated first.
  if (parser.getParamCount() == 0 && parser.findOption("--version")) printVersion(application);
  // The reader is a temporary that borrows both locals, which live until the result has been moved
  // out.
  return OptionReader(application, parser).read();
}

}  // namespace zolpren
