#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "pstate/refs/referenced_image.h"

namespace zolpren {

/// A UID that the caller must give, though it may be empty: images that lack one can still be
/// referenced, and so printed.
using GivenUID = std::optional<std::string_view>;

/// The images of one series that a presentation state covers, and where they can be retrieved.
class ReferencedSeriesItem : public LoggingObject {
 public:
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  bool isSeries(std::string_view seriesUID) const;
  void setSeriesInstanceUID(std::string_view seriesUID);

  void setRetrieveLocation(std::string_view aeTitle, std::string_view fileSetID,
                           std::string_view fileSetUID);
  std::string_view retrieveAETitleText() const { return retrieveAETitle_.text(); }
  std::string_view storageMediaFileSetIDText() const { return storageMediaFileSetID_.text(); }
  std::string_view storageMediaFileSetUIDText() const { return storageMediaFileSetUID_.text(); }

  const ReferencedImageList& images() const { return referencedImageList_; }

  bool checkSopClasses(PlainString& classUID) const { return images().checkSopClasses(classUID); }
  const ReferencedImageItem* findImage(std::string_view instanceUID) const {
    return images().findImage(instanceUID);
  }
  void removeImage(std::string_view instanceUID) { referencedImageList_.removeImage(instanceUID); }
  StatusCondition addImage(std::string_view classUID, std::string_view instanceUID,
                           std::string_view frames = {}) {
    return referencedImageList_.addImage(classUID, instanceUID, frames);
  }

  /// The last four outputs are emptied when there is no such value.
  StatusCondition getImageReference(size_t index, PlainString& seriesUID, PlainString& classUID,
                                    PlainString& instanceUID, PlainString& frames,
                                    PlainString& aeTitle, PlainString& fileSetID,
                                    PlainString& fileSetUID) const;

 private:
  static AttributeTable<ReferencedSeriesItem> attributes();
  void passLogOn() override { referencedImageList_.attachLog(log()); }

  ReferencedImageList referencedImageList_;
  DcmUIDElement seriesInstanceUID_{tag::SeriesInstanceUID};
  DcmAppEntityElement retrieveAETitle_{tag::RetrieveAETitle};
  DcmShortStringElement storageMediaFileSetID_{tag::StorageMediaFileSetID};
  DcmUIDElement storageMediaFileSetUID_{tag::StorageMediaFileSetUID};
};

/// All images that a presentation state covers, by series. They share one SOP class.
class ReferencedSeriesList : public SequenceList<ReferencedSeriesItem> {
 public:
  ReferencedSeriesList()
      : SequenceList(tag::ReferencedSeriesSequence, WhenEmpty::writeEmptySequence) {}

  /// Whether there is a series, each series has an image, and all images are of one SOP class.
  bool checkConsistency() const;

  /// Whether an image of that SOP class could join the list.
  bool checkSopClass(std::string_view classUID) const;

  /// Both give null for what is not listed.
  const ReferencedSeriesItem* findSeries(std::string_view seriesUID) const;
  const ReferencedImageItem* lookupImage(std::string_view seriesUID,
                                         std::string_view instanceUID) const;

  /// Files the image under its series, whose retrieve location it replaces. An image of another SOP
  /// class, or one that the series already has, is `DcmCondIllegalCall`.
  StatusCondition addImageReference(GivenUID seriesUID, GivenUID classUID, GivenUID instanceUID,
                                    std::string_view frames = {}, std::string_view aeTitle = {},
                                    std::string_view fileSetID = {},
                                    std::string_view fileSetUID = {});

  /// A series goes with its last image.
  void removeImage(std::string_view seriesUID, std::string_view instanceUID);
  void removeSeries(std::string_view seriesUID);

  size_t numberOfImages() const;

  /// `index` runs through the images of all series.
  StatusCondition getImageReference(size_t index, PlainString& seriesUID, PlainString& classUID,
                                    PlainString& instanceUID, PlainString& frames,
                                    PlainString& aeTitle, PlainString& fileSetID,
                                    PlainString& fileSetUID) const;
};

}  // namespace zolpren
