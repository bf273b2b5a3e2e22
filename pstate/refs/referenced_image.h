#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pstate/common/sequence_list.h"

namespace zolpren {

class ReferencedSeriesList;

/// The scope of a reference. Frames count from 1.
enum class ImageApplicability : int32_t { thisFrame = 0, thisImage = 1, allImages = 2 };

/// The most frames that a ReferencedFrameNumber can list: the frames 1 to 12773 take 65531 bytes,
/// one more would not fit the 16-bit length of explicit VR. An image of more frames is referenced
/// as a whole, and none of its frames can be given a setting of its own.
inline constexpr uint32_t kMaxListedFrames = 12773;

/// The frames 1 to `count` as the text of a ReferencedFrameNumber.
PlainString listOfAllFrames(uint32_t count);

/// One image, or some of its frames: an item of a ReferencedImageSequence.
class ReferencedImageItem : public LoggingObject {
 public:
  StatusCondition readFromItem(const DcmItem& item);
  StatusCondition writeToItem(DcmItem& item) const;

  void setSOPClassUID(std::string_view classUID);
  void setSOPInstanceUID(std::string_view instanceUID);

  /// Numbers separated by backslashes; none means all frames.
  void setFrameNumbers(std::string_view frames);

  bool isImage(std::string_view instanceUID) const;

  /// Fails when one of the UIDs is missing.
  StatusCondition getImageReference(PlainString& classUID, PlainString& instanceUID,
                                    PlainString& frames) const;

  bool referencesAllFrames() const { return referencedFrameNumber_.isEmpty(); }
  bool appliesToFrame(uint32_t frame) const;
  bool isOnlyFrame(uint32_t frame) const;

  /// Lists the remaining frames. When none remains the item is of no further use, because an empty
  /// list reads as all frames.
  void removeFrame(uint32_t frame, uint32_t numberOfFrames);

  /// Whether the image is of that SOP class. An empty `classUID` takes the image's.
  bool checkSopClass(PlainString& classUID) const;

 private:
  static AttributeTable<ReferencedImageItem> attributes();

  /// A value that is not a number counts as 0.
  const std::vector<int32_t>& frameNumbers() const;

  DcmUIDElement referencedSOPClassUID_{tag::ReferencedSOPClassUID};
  DcmUIDElement referencedSOPInstanceUID_{tag::ReferencedSOPInstanceUID};
  DcmIntegerStringElement referencedFrameNumber_{tag::ReferencedFrameNumber};
  mutable std::vector<int32_t> frameCache_;
};

/// The images of a series, or those to which a displayed area, a VOI or an annotation applies. In
/// the second use an empty list stands for all images of the presentation state.
class ReferencedImageList : public SequenceList<ReferencedImageItem> {
 public:
  ReferencedImageList()
      : SequenceList(tag::ReferencedImageSequence, WhenEmpty::writeEmptySequence) {}

  /// Whether the list has items, and `checkSopClass` holds for each.
  bool checkSopClasses(PlainString& classUID) const;

  /// Null when the image is not listed.
  const ReferencedImageItem* findImage(std::string_view instanceUID) const;

  /// An image that is listed already is `DcmCondIllegalCall`.
  StatusCondition addImage(std::string_view classUID, std::string_view instanceUID,
                           std::string_view frames = {});

  /// Adds one frame or the whole image. An empty UID and `allImages` are `DcmCondIllegalCall`.
  StatusCondition addImageReference(std::string_view classUID, std::string_view instanceUID,
                                    uint32_t frame, ImageApplicability applicability);

  StatusCondition getImageReference(size_t index, PlainString& classUID, PlainString& instanceUID,
                                    PlainString& frames) const;

  void removeImage(std::string_view instanceUID);

  /// Removes the image with its last frame. A frame that the image does not have changes nothing.
  void removeFrame(std::string_view instanceUID, uint32_t frame, uint32_t numberOfFrames);

  /// Stops the list applying to a frame or an image; an empty list is first filled with every image
  /// of `allSeries`. `allImages` empties the list.
  void removeImageReference(const ReferencedSeriesList& allSeries, std::string_view instanceUID,
                            uint32_t frame, uint32_t numberOfFrames,
                            ImageApplicability applicability);

  /// Whether the list covers the frame.
  bool isApplicable(std::string_view instanceUID, uint32_t frame) const;

  /// Whether the list covers that scope and nothing else.
  bool matchesApplicability(std::string_view instanceUID, uint32_t frame,
                            ImageApplicability applicability) const;

 private:
  void appendImage(std::string_view classUID, std::string_view instanceUID,
                   std::string_view frames);
  void appendAllImages(const ReferencedSeriesList& allSeries);
};

}  // namespace zolpren
