#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "app/database/index_browser.h"
#include "qrdb/database_handle.h"

namespace zolpren {

class DcmFileFormat;

/// How one kind of store speaks of its failures.
struct StoreTexts {
  /// Begins the log's entries: "Save stored print to database".
  std::string_view action;
  /// Names the object on the console: "stored print object".
  std::string_view object;
  /// The result when the index cannot be opened.
  const StatusConstant* withoutIndex = &DcmQRIndexDatabaseError;
  std::string_view notRegistered = "could not register in index file.";
};

/// Puts new files into the database folder and its index. Any number of processes may do so at
/// once. An empty text means "none".
class DatabaseStore {
 public:
  /// Writes the object, in explicit VR little endian, under the name that it is given.
  using FileWriter = std::function<StatusCondition(const PlainString& fileName)>;

  DatabaseStore(const ViewerConfiguration& configuration, const ViewerLog& log,
                IndexBrowser& browser)
      : configuration_(configuration), log_(log), browser_(browser) {}

  /// Releases the browser's lock, has `writer` fill a new file and registers that as new.
  ///
  /// Without a name for the file the result is `DcmQRIndexDatabaseError`. A failure of the writer
  /// is passed on and leaves no file; so is a failed registration, as `DcmCondIllegalCall`.
  StatusCondition store(std::string_view classUID, std::string_view instanceUID,
                        const FileWriter& writer, const StoreTexts& texts);

  /// Any object that has a SOP class and a SOP instance UID.
  StatusCondition storeFileInDatabase(DcmFileFormat& file);

  /// Wraps an 8-bit bitmap in a Secondary Capture image of a new study without a patient. Sides
  /// outside 1 to 65535, too few pixels, and a ratio below 0.001 or beyond what an IS value can say
  /// are `DcmCondIllegalCall`.
  StatusCondition makeSecondaryCaptureImage(std::string_view fileName,
                                            std::span<const uint8_t> pixels, uint32_t columns,
                                            uint32_t rows, double aspectRatio, bool explicitVR,
                                            std::string_view instanceUID = {}) const;
  StatusCondition storeSecondaryCaptureInDatabase(std::span<const uint8_t> pixels, uint32_t columns,
                                                  uint32_t rows, double aspectRatio);

 private:
  const ViewerConfiguration& configuration_;
  const ViewerLog& log_;
  IndexBrowser& browser_;
};

}  // namespace zolpren
