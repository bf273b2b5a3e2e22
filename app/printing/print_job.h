#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/documents/document_session.h"
#include "support/base/buffer.h"

namespace zolpren {

class StoredPrintObject;

/// The print job that is being put together: its printer, its Stored Print object with the hardcopy
/// images, its annotation and its film session. An empty text means "none".
class PrintJob {
 public:
  /// Chooses the first printer of the configuration.
  PrintJob(const ViewerConfiguration& configuration, const ViewerLog& log, IndexBrowser& browser,
           DatabaseStore& store, DocumentSession& session);
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  ~PrintJob();

  /// There always is one. Loading a Stored Print object replaces it: never keep the reference.
  StoredPrintObject& printHandler() { return *storedPrint_; }
  const StoredPrintObject& printHandler() const { return *storedPrint_; }
  size_t numberOfImageBoxes() const;

  /// Any peer that has a host name. Switches the annotation on if the printer supports one, else
  /// off.
  StatusCondition chooseCurrentPrinter(std::string_view printerId);
  const PlainString& currentPrinter() const { return printer_; }

  // The annotation. It is composed when the job is written: date and time, printer, lighting, text.

  void enableAnnotation(bool enable) { annotation_.enabled = enable; }
  void annotateDate(bool enable) { annotation_.withDate = enable; }
  void annotatePrinterName(bool enable) { annotation_.withPrinterName = enable; }
  void annotateLighting(bool enable) { annotation_.withLighting = enable; }
  void assignAnnotationText(std::string_view text) { annotation_.text = text; }

  // The film session. Nothing is checked; 0 copies leaves the number to the printer.

  StatusCondition assignMediumType(std::string_view text) { return keep(film_.mediumType, text); }
  StatusCondition assignFilmDestination(std::string_view text) {
    return keep(film_.destination, text);
  }
  StatusCondition assignSessionLabel(std::string_view text) { return keep(film_.label, text); }
  StatusCondition assignPrintPriority(std::string_view text) { return keep(film_.priority, text); }
  StatusCondition assignOwnerId(std::string_view text) { return keep(film_.ownerId, text); }
  StatusCondition assignCopyCount(uint32_t count) { return keep(film_.copies, count); }
  void clearFilmSessionSettings() { film_ = {}; }

  const PlainString& mediumType() const { return film_.mediumType; }
  const PlainString& filmDestination() const { return film_.destination; }
  const PlainString& sessionLabel() const { return film_.label; }
  const PlainString& printPriority() const { return film_.priority; }
  const PlainString& ownerId() const { return film_.ownerId; }
  uint32_t copyCount() const { return film_.copies; }

  // The presentation LUTs of the configuration, by id: for the current presentation state, and for
  // the film box. A file that can be read but holds no usable LUT empties the current id.

  StatusCondition chooseDisplayLut(std::string_view lutId);
  StatusCondition choosePrintLut(std::string_view lutId);
  const PlainString& currentDisplayLut() const { return displayLutId_; }
  const PlainString& currentPrintLut() const { return printLutId_; }

  // Hardcopy Grayscale images. Each gets an image box.

  /// `pixels` is the current state's print bitmap, which is written from where it lies. Sides
  /// outside 1 to 65535, too few pixels, and a ratio below 0.001 or beyond what an IS value can say
  /// are `DcmCondIllegalCall`.
  StatusCondition writeHardcopyImageFile(std::string_view fileName, Buffer pixels, uint32_t columns,
                                         uint32_t rows, double aspectRatio, bool explicitVR,
                                         std::string_view instanceUID = {});
  StatusCondition storeHardcopyImageInDatabase(Buffer pixels, uint32_t columns, uint32_t rows,
                                               double aspectRatio);

  /// For an image that is in the database already.
  StatusCondition openHardcopyImage(std::string_view studyUID, std::string_view seriesUID,
                                    std::string_view instanceUID);

  // The Stored Print object.

  /// Writes the boxes of one film. The object keeps the instance UID and the annotation that it is
  /// given for this. An annotation that its box cannot hold, one with a backslash, fails the write.
  StatusCondition writeStoredPrintFile(std::string_view fileName, bool withRequestedSize,
                                       bool explicitVR, std::string_view instanceUID = {});
  StatusCondition storeStoredPrintInDatabase(bool withRequestedSize);

  /// Success also clears the film session settings; a failure changes nothing.
  StatusCondition openStoredPrintFile(std::string_view fileName);
  StatusCondition openStoredPrintFromDatabase(std::string_view studyUID, std::string_view seriesUID,
                                              std::string_view instanceUID, bool markReviewed);

 private:
  struct AnnotationSettings {
    bool enabled = false;
    bool withDate = true;
    bool withPrinterName = true;
    bool withLighting = true;
    PlainString text;
  };

  struct FilmSessionSettings {
    PlainString mediumType;
    PlainString destination;
    PlainString label;
    PlainString priority;
    PlainString ownerId;
    uint32_t copies = 0;
  };

  static StatusCondition keep(auto& setting, const auto& value) {
    setting = value;
    return StatusNormal;
  }

  std::unique_ptr<StoredPrintObject> makeStoredPrint(std::string_view originator) const;
  StatusCondition loadLutFile(std::string_view purpose, std::string_view lutId,
                              PlainString& currentId,
                              const std::function<StatusCondition(const DcmItem&)>& load);

  StatusCondition describeHardcopy(DcmItem& dataset, std::string_view instanceUID);
  StatusCondition appendBoxForFile(const InstanceAddress& address);

  PlainString composeAnnotation() const;
  StatusCondition applyAnnotation();

  const ViewerConfiguration& configuration_;
  const ViewerLog& log_;
  IndexBrowser& browser_;
  DatabaseStore& store_;
  DocumentSession& session_;

  std::unique_ptr<StoredPrintObject> storedPrint_;
  PlainString printer_;
  AnnotationSettings annotation_;
  FilmSessionSettings film_;
  PlainString displayLutId_;
  PlainString printLutId_;
};

}  // namespace zolpren
