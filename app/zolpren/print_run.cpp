/*
 * Turns the parsed options into one print job held by a single viewer object. The film box and
 * film session are filled in first; then each image is loaded, given its LUT, rendered, overlaid
 * and stored as a hardcopy before the next is touched. Annotation and image boxes follow once all
 * hardcopies are stored, and the film is then stored in the database or queued for the printer. A
 * refused setting only gives a warning and the run goes on, while a step that returns false ends
 * the run with `kExitRunFailed`.
 */
#include "app/zolpren/print_run.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "app/database/bitmap_image.h"
#include "app/viewer_interface.h"
#include "app/zolpren/overlay_file.h"
#include "image/base/messages.h"
#include "print/job/stored_print.h"
#include "pstate/viewer/viewer_presentation_state.h"
#include "support/console/console.h"
#include "support/platform/file.h"

namespace zolpren {
namespace {

/// An option whose text is handed on as it is, and what a warning calls it.
template <typename Setter>
struct TextSetting {
  // Names a member rather than a value, so the tables below can be constants and are read against
  // the options of the current run.
  PrintOptions::Text PrintOptions::*option;
  Setter assign;
  std::string_view name;
};

using FilmBoxSetter = StatusCondition (StoredPrintObject::*)(std::string_view);
// `applyTexts` goes through this table from top to bottom and skips each option that was not
// given.
constexpr TextSetting<FilmBoxSetter> kFilmBoxSettings[] = {
    {&PrintOptions::filmSize, &StoredPrintObject::assignFilmSize, "film size ID"},
    {&PrintOptions::magnification, &StoredPrintObject::assignMagnification, "magnification type"},
    {&PrintOptions::smoothing, &StoredPrintObject::assignSmoothing, "smoothing type"},
    {&PrintOptions::configInfo, &StoredPrintObject::assignConfigInfo, "configuration information"},
    {&PrintOptions::resolution, &StoredPrintObject::assignResolution, "requested resolution ID"},
    {&PrintOptions::borderDensity, &StoredPrintObject::assignBorderDensity, "border density"},
    {&PrintOptions::emptyImageDensity, &StoredPrintObject::assignEmptyImageDensity,
     "empty image density"},
    {&PrintOptions::maxDensity, &StoredPrintObject::assignMaxDensity, "max density"},
    {&PrintOptions::minDensity, &StoredPrintObject::assignMinDensity, "min density"},
};

using FilmSessionSetter = StatusCondition (PrintJob::*)(std::string_view);
constexpr TextSetting<FilmSessionSetter> kFilmSessionSettings[] = {
    {&PrintOptions::mediumType, &PrintJob::assignMediumType, "film session medium type"},
    {&PrintOptions::destination, &PrintJob::assignFilmDestination, "film destination"},
    {&PrintOptions::label, &PrintJob::assignSessionLabel, "film session label"},
    {&PrintOptions::priority, &PrintJob::assignPrintPriority, "film session print priority"},
    {&PrintOptions::owner, &PrintJob::assignOwnerId, "film session owner ID"},
};

using ImageBoxSetter = StatusCondition (StoredPrintObject::*)(size_t, std::string_view);
// These setters take the index of a box before the text, so `applyTexts` cannot call them;
// `setUpImageBoxes` walks this table once for each box instead.
constexpr TextSetting<ImageBoxSetter> kImageBoxSettings[] = {
    {&PrintOptions::imagePolarity, &StoredPrintObject::assignImagePolarity, "polarity"},
    {&PrintOptions::imageRequestedSize, &StoredPrintObject::assignImageRequestedSize,
     "requested size"},
    {&PrintOptions::imageMagnification, &StoredPrintObject::assignImageMagnification,
     "magnification type"},
    {&PrintOptions::imageSmoothing, &StoredPrintObject::assignImageSmoothing, "smoothing type"},
    {&PrintOptions::imageConfigInfo, &StoredPrintObject::assignImageConfigInfo,
     "configuration information"},
};

// The pieces must read on into ", ignoring.", so they carry no full stop. Messages that need
// another ending call `printErrorLine` themselves.
void warn(const auto&... pieces) { printErrorLine("warning: ", pieces..., ", ignoring."); }

// The pieces are evaluated by the caller even when the result is good, so they must be valid in
// both cases.
void warnIfBad(const StatusCondition& result, const auto&... pieces) {
  if (result.bad()) warn(pieces...);
}

// A refused count of 3 copies gives "warning: cannot set film session number of copies to '3',
// ignoring."
void warnIfNotSet(const StatusCondition& result, std::string_view name, const auto& value) {
  warnIfBad(result, "cannot set ", name, " to '", value, "'");
}

/// Prints the message of an error that ends the run, and returns false.
bool fail(const auto&... pieces) {
  printErrorLine(pieces...);
  // The constant result allows `return stored.good() || fail(...)`, where the message is printed
  // only if the left side is false.
  return false;
}

/// The spoolers run for the length of a scope, however it is left.
class RunningSpoolers {
 public:
  // A failed launch is just a warning and the object still counts as built, so the destructor asks
  // for a stop in that case too.
  explicit RunningSpoolers(PrintSpooler& spooler) : spooler_(spooler) {
    warnIfBad(spooler_.launchPrintSpooler(), "unable to start print spooler");
  }
  // A copy would stop the same spooler a second time.
  RunningSpoolers(const RunningSpoolers&) = delete;
  RunningSpoolers& operator=(const RunningSpoolers&) = delete;
  ~RunningSpoolers() { warnIfBad(spooler_.stopPrintSpooler(), "unable to stop print spooler"); }

 private:
  // Must outlive this object. In `run` it does, for the guard is a local there and the viewer is a
  // member of `PrintRun`.
  PrintSpooler& spooler_;
};

/// The steps that give false have failed, and said so.
class PrintRun {
 public:
  explicit PrintRun(const PrintOptions& options)
      : options_(options), viewer_(options.configurationFile.value_or("")) {}

  bool run() {
    // Later steps ask what the current printer supports, so it has to be chosen before them.
    selectPrinter();
    setUpFilmBox();
    setUpFilmSession();

    // Stays empty unless the job is to be spooled. As a local of `run` it is destroyed after
    // `spoolFilm` has queued the job, and also when an image fails.
    std::optional<RunningSpoolers> spoolers;
    if (options_.spool) spoolers.emplace(viewer_);
    for (const PrintOptions::Image& image : options_.images) {
      // These three steps share the viewer's current image and state, so they must all be done for
      // one image before the next is loaded.
      if (!load(image)) return false;
      applyLut();
      if (!storeHardcopy()) return false;
    }

    setUpAnnotation();
    // Reads the number of boxes from the film, which is why it waits until the loop has stored the
    // hardcopies.
    setUpImageBoxes();
    warnOfImagesBeyondFilm();
    if (!checkImagesOfFilm()) return false;
    if (!options_.spool) return storeFilm();
    spoolFilm();
    return true;
  }

 private:
  StoredPrintObject& film() { return viewer_.printHandler(); }
  const PlainString& printer() const { return viewer_.currentPrinter(); }

  void sayIfVerbose(const auto&... pieces) const {
    if (options_.verbose) printErrorLine(pieces...);
  }

  // `target` must be of the class that the table's setters belong to, or derive from it: the film
  // for the film box, the viewer for the film session.
  void applyTexts(auto& target, const auto& settings) {
    for (const auto& setting : settings) {
      const PrintOptions::Text& text = options_.*setting.option;
      if (text) warnIfNotSet((target.*setting.assign)(*text), setting.name, *text);
    }
  }

  void selectPrinter() {
    if (const auto& id = options_.printer) {
      warnIfBad(viewer_.chooseCurrentPrinter(*id), "unable to select printer '", *id, "'");
    }
    // Only a warning: the option is kept, and `setUpImageBoxes` still hands it to each box.
    if (options_.imageRequestedSize && !viewer_.peerSupportsImageSize(printer())) {
      printErrorLine("warning: printer does not support requested image size");
    }
  }

  void setUpFilmBox() {
    warnIfBad(film().assignDisplayFormat(options_.columns, options_.rows),
              "cannot set image display format to columns=", options_.columns,
              ", rows=", options_.rows);
    applyTexts(film(), kFilmBoxSettings);
    warnIfBad(film().assignOrientation(options_.orientation), "cannot set film orientation");
    warnIfBad(film().assignTrim(options_.trim), "cannot set trim");
    warnIfBad(film().assignDecimateCrop(options_.decimateCrop),
              "cannot set requested decimate/crop behaviour");
    // An absent value leaves the attribute untouched, whereas orientation, trim and decimate/crop
    // above are assigned in every run, with their defaults if nothing was asked for.
    if (const auto light = options_.illumination) {
      warnIfNotSet(film().assignIllumination(*light), "illumination", *light);
    }
    if (const auto light = options_.reflection) {
      warnIfNotSet(film().assignReflectedLight(*light), "reflected ambient light", *light);
    }
  }

  void setUpFilmSession() {
    if (const auto copies = options_.copies) {
      warnIfNotSet(viewer_.assignCopyCount(*copies), "film session number of copies", *copies);
    }
    applyTexts(viewer_, kFilmSessionSettings);
  }

  bool load(const PrintOptions::Image& image) {
    const PrintOptions::Text& state = image.stateFileName;
    // Serves both the verbose line and the error, as in "error: loading image file 'a' with
    // presentation state 'b' failed."
    PlainString action = concat("loading image file '", image.fileName, "'");
    if (state) action += concat(" with presentation state '", *state, "'");
    sayIfVerbose(action);

    const StatusCondition loaded =
        state ? viewer_.openStateAndImageFiles(*state, image.fileName.view())
              : viewer_.openImageFile(image.fileName);
    return loaded.good() || fail("error: ", action, " failed.");
  }

  void applyLut() {
    if (const auto& id = options_.lutId) {
      warnIfBad(viewer_.chooseDisplayLut(*id), "cannot set requested presentation LUT '", *id, "'");
    }
    // The two other shapes both reset the state's LUT shape; `linOD` then goes on to set the shape
    // of the film box as well. All this is repeated for each image.
    if (options_.lutShape != PrintOptions::LutShape::unchanged) {
      warnIfBad(viewer_.currentState().resetPresentationLutShape(),
                "cannot set presentation LUT shape");
    }
    if (options_.lutShape == PrintOptions::LutShape::linOD) {
      warnIfBad(film().assignFilmBoxLutShape(PresentationLutType::linOD),
                "cannot set LIN OD presentation LUT shape");
    }
  }

  bool storeHardcopy() {
    ViewerPresentationState& state = viewer_.currentState();
    uint32_t width = 0;
    uint32_t height = 0;
    // The sides are looked at only if the call succeeded, and a side that is refused ends the run
    // before any memory is requested.
    if (state.printBitmapDimensions(width, height).bad() || !isBitmapSide(width) ||
        !isBitmapSide(height)) {
      return fail("error: can't determine bitmap size");
    }
    Buffer bitmap;
    if (bitmap.allocate(state.printBitmapByteCount()).bad()) {
      return fail("out of memory error: cannot allocate print bitmap");
    }
    if (state.renderPrintBitmap(bitmap.bytes(), options_.inverseLut).bad()) {
      return fail("error: can't create print bitmap");
    }
    // Positions count in samples of the print bitmap, not of the source image. With a width of
    // 1024, an overlay of 30 columns at x = 1000 is refused, for only 24 are left. The result is
    // dropped because `burnOverlayFile` prints its own message and the image is stored without
    // that overlay.
    for (const PrintOptions::Overlay& overlay : options_.overlays) {
      burnOverlayFile(overlay.fileName, overlay.x, overlay.y, bitmap.as<uint16_t>(), width, height,
                      options_.overlayGrayLevel);
    }

    sayIfVerbose("writing DICOM grayscale hardcopy image to database.");
    // The buffer is given away here, so `bitmap` must not be used after this call.
    const StatusCondition stored = viewer_.storeHardcopyImageInDatabase(
        std::move(bitmap), width, height, state.printBitmapAspectRatio());
    return stored.good() || fail("error during creation of DICOM grayscale hardcopy image file");
  }

  void setUpAnnotation() {
    // Switched off first, so that both early returns below leave the job without an annotation.
    viewer_.enableAnnotation(false);
    if (!options_.annotation) return;
    if (!viewer_.peerSupportsAnnotation(printer())) {
      warn("printer '", printer(), "' does not support annotations");
      return;
    }
    viewer_.enableAnnotation(true);
    viewer_.annotateDate(options_.annotateDate);
    viewer_.annotatePrinterName(options_.annotatePrinterName);
    viewer_.annotateLighting(options_.annotateLighting);
    viewer_.assignAnnotationText(*options_.annotation);
  }

  void setUpImageBoxes() {
    const size_t count = film().imageBoxCount();
    for (size_t box = 0; box < count; ++box) {
      for (const auto& setting : kImageBoxSettings) {
        const PrintOptions::Text& text = options_.*setting.option;
        if (!text) continue;
        // Boxes count from 0 but the message counts from 1: box 0 of 4 is reported as "image #1
        // (of 4)".
        warnIfNotSet((film().*setting.assign)(box, *text),
                     concat(setting.name, " for image #", box + 1, " (of ", count, ")"), *text);
      }
    }
  }

  size_t imagesOnFilm() {
    // Multiplied in 64 bits, for 65536 columns by 65536 rows would wrap to 0 in 32. A layout of 2
    // by 3 has 6 places: 8 images give 6, and 4 images give 4.
    const uint64_t places = uint64_t{film().displayFormatColumns()} * film().displayFormatRows();
    return std::min<uint64_t>(places, film().imageBoxCount());
  }

  void warnOfImagesBeyondFilm() {
    const size_t placed = imagesOnFilm();
    const size_t images = film().imageBoxCount();
    if (placed < images) warn("the film layout holds only ", placed, " of ", images, " images");
  }

  /// A run that outgrows the database's quota for one study deletes its own first hardcopies.
  bool checkImagesOfFilm() {
    // Images without a place on the film are not checked, so their absence does not end the run.
    const size_t placed = imagesOnFilm();
    for (size_t box = 0; box < placed; ++box) {
      InstanceAddress image;
      // The file name is looked up only after the reference has been read, for the address is not
      // filled in otherwise.
      if (film().imageBoxReference(box, image.study, image.series, image.instance).bad() ||
          !viewer_.getFilename(image.study, image.series, image.instance)) {
        return fail("error: image #", box + 1, " of the film is no longer in the database");
      }
    }
    // Comes after the last lookup. Its result is dropped on purpose, so a failure here does not
    // end the run.
    viewer_.releaseIndexFile().ignore();
    return true;
  }

  bool storeFilm() {
    // A run without images has nothing to store and counts as a success.
    if (film().imageBoxCount() == 0) return true;
    sayIfVerbose("writing DICOM stored print object to database.");
    return viewer_.storeStoredPrintInDatabase(viewer_.peerSupportsImageSize(printer())).good() ||
           fail("error during creation of DICOM stored print object");
  }

  // Returns nothing: a job that cannot be queued gives a warning, and `run` still reports success.
  void spoolFilm() {
    if (printer().empty()) {
      printErrorLine("warning: no printer (undefined in config file?), cannot spool print job.");
      return;
    }
    sayIfVerbose("spooling print job to printer '", printer(), "'");
    warnIfBad(viewer_.queuePrintJob(/*dropPrinted=*/true), "unable to spool print job to printer '",
              printer(), "'");
  }

  // Held by reference, so the options must outlive the run.
  const PrintOptions& options_;
  ViewerInterface viewer_;
};

bool isReadableFile(const PlainString& name) {
  const File file = File::open(name, O_RDONLY);
  // Opening a directory for reading can succeed, hence the second test.
  return file.isOpen() && !file.isDirectory();
}

}  // namespace

int runPrintJob(const PrintOptions& options) {
  // Set before any image is read; without the debug option both kinds of message are off.
  imageMessageFlags.set(options.debug ? kImageErrors | kImageWarnings : 0);
  if (const auto& name = options.configurationFile; name && !isReadableFile(*name)) {
    printErrorLine("error: can't open configuration file '", *name, "'");
    return kExitRunFailed;
  }
  return PrintRun(options).run() ? EXIT_SUCCESS : kExitRunFailed;
}

}  // namespace zolpren
