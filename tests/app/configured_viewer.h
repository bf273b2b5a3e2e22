#pragma once

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/viewer_interface.h"
#include "data/dict/tags.h"
#include "data/file/file_format.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren::test {

/// A viewer interface with a log and an empty database, in a folder of its own.
class ConfiguredViewerTest : public testing::Test {
 protected:
  /// Replaces the interface. `general` are further sections of GENERAL, beginning with more keys of
  /// DATABASE; `others` are further super-sections.
  void configure(const std::string& general = {}, const std::string& others = {}) {
    viewer.reset();
    const std::string text =
        "[[GENERAL]]\n[APPLICATION]\nLogLevel = info\nLogFile = " + folder.path("viewer.log") +
        "\n[DATABASE]\nDirectory = " + database + "\n" + general + "\n" + others;
    viewer = std::make_unique<ViewerInterface>(folder.write("the viewer.cfg", text), true);
  }

  std::string configurationFile() const { return folder.path("the viewer.cfg"); }
  std::string logText() const { return readFile(folder.path("viewer.log")); }

  TemporaryFolder folder;
  std::string database = folder.makeFolder("data base");
  std::unique_ptr<ViewerInterface> viewer;
};

/// The UIDs under which an object is listed.
struct ListedUIDs {
  explicit ListedUIDs(const DcmItem& dataset) {
    EXPECT_GOOD(dataset.findValueString(tag::StudyInstanceUID, study));
    EXPECT_GOOD(dataset.findValueString(tag::SeriesInstanceUID, series));
    EXPECT_GOOD(dataset.findValueString(tag::SOPInstanceUID, instance));
  }

  PlainString study;
  PlainString series;
  PlainString instance;
};

}  // namespace zolpren::test
