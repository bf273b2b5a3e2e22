/*
 * Checks overlay planes: how they are read, repaired, added, shown, drawn as bitmaps, and carried
 * along when an image is copied, turned, flipped, clipped or scaled. Planes come either from the
 * dataset or from calls at run time, and the two sets follow different rules. Pictures are
 * compared as rows of text with # for a marked pixel. The tests on copies mostly use a reference
 * image whose overlays were burnt into the pixels first: applying the same changes to it shows
 * where each mark belongs.
 */
#include "image/overlay/overlay_set.h"

#include <functional>
#include <random>

#include "tests/image/picture_fixtures.h"

namespace zolpren::test {
namespace {

TEST(OverlaySet, FindsDatasetPlanesByIndexAndByGroup) {
  ImageBuilder builder = blackImage(2, 1);
  builder.overlay(0x6000, 1, 1, {"#."}).overlay(0x6004, 1, 1, {".#"});
  builder.set(tag::OverlayType.inGroup(0x6004), "R").set(tag::OverlayLabel.inGroup(0x6004), "Lung");
  // In this mode the dataset's planes start hidden, as the first picture below shows, so each
  // change of visibility can be seen on its own.
  OpenImage image(builder, DiDocumentFlag::PresentationStateMode);
  DiOverlaySet& set = *image->overlaySet(kDatasetOverlays);

  EXPECT_EQ(set.count(), 2U);
  EXPECT_EQ(set.planeGroup(1), 0x6004);
  EXPECT_STREQ(set.planeLabel(0x6004), "Lung");
  EXPECT_EQ(set.planeDescription(1), nullptr);
  // Small numbers are taken as indexes and large ones as groups: 2 is past the last index, 0x6002
  // is unused and 0x6001 is odd.
  EXPECT_FALSE(set.hasPlane(2) || set.hasPlane(0x6002) || set.hasPlane(0x6001));
  // Planes of the dataset cannot be dropped, only hidden.
  EXPECT_EQ(set.dropPlane(0x6000), kRefused);
  EXPECT_EQ(set.setPlaneShutterValue(0, 1), kRefused);

  EXPECT_EQ(pictureOf(image), BitPicture{".."});
  EXPECT_EQ(set.showPlane(0), kDone);
  EXPECT_EQ(set.showPlane(0x6000), kNothingToDo);
  // The plane moves one column to the right, which takes its mark from column 0 to column 1.
  // Repeating the same place is reported as no change.
  EXPECT_EQ(set.placePlane(0, 1, 0), kDone);
  EXPECT_EQ(set.placePlane(0, 1, 0), kNothingToDo);
  EXPECT_EQ(pictureOf(image), BitPicture{".#"});

  set.showAllPlanes(7, -1, DiOverlayMode::InvertedGraphic);
  // Plane 0 is still shifted, so its inverted mark falls off the right edge; the visible mark is
  // the first pixel of plane 1. Had the shift been lost, both pixels would be set.
  EXPECT_EQ(pictureOf(image), BitPicture{"#."});
  set.showPlane(1, 1, 1, DiOverlayMode::Default);
  // The default mode follows the overlay type, which is R for this group.
  EXPECT_EQ(set.planeMode(1), DiOverlayMode::RegionOfInterest);
  EXPECT_EQ(set.hideAllPlanes(), kDone);
  EXPECT_FALSE(set.isPlaneVisible(1));
}

TEST(OverlaySet, RepairsOrDropsFaultyPlanes) {
  // One attribute of a good plane is overwritten per case. A plane that can be repaired still
  // shows its mark, and one that is dropped leaves the image black.
  struct Case {
    DcmTagId id;
    const char* value;
    BitPicture expected;
    const char* message;
  };
  const char* const kTooShort = "ERROR: overlay data length is too short !\n";
  // With only one origin value the left edge becomes 0, one column before the image since
  // positions count from 1, so the mark moves from the second pixel to the first. An empty bit
  // position drops the plane without a message. Nine rows of two pixels need 18 bits, more than
  // the data holds.
  const Case cases[] = {
      {tag::OverlayOrigin,
       "1",
       {"#.."},
       "WARNING: missing second value for 'OverlayOrigin' ... assuming 'Left' = 0 !\n"},
      {tag::OverlayBitsAllocated,
       "16",
       {".#."},
       "WARNING: invalid value for 'OverlayBitsAllocated' (16) ... assuming 1 !\n"},
      {tag::OverlayBitPosition,
       "1",
       {".#."},
       "WARNING: invalid value for 'OverlayBitPosition' (1) ... assuming 0 !\n"},
      {tag::OverlayBitPosition, "", {"..."}, ""},
      {tag::OverlayRows, "9", {"..."}, kTooShort},
      // Two pixels in 2^31 - 1 frames come to 0 bytes in 32-bit arithmetic.
      {tag::NumberOfFramesInOverlay, "2147483647", {"..."}, kTooShort},
  };
  for (const Case& c : cases) {
    ImageBuilder builder = blackImage(3, 1);
    builder.overlay(0x6000, 1, 1, {".#"}).set(c.id, c.value);
    ImageMessages messages;
    EXPECT_EQ(pictureOf(OpenImage(builder)), c.expected) << c.id;
    EXPECT_EQ(messages.take(), c.message);
  }
}

TEST(OverlaySet, UnreadableDataIsNotLookedForInThePixels) {
  // Planes are searched for in the pixel bits only when the overlay data is absent. Here the
  // element exists with a text type that yields no bits, so the plane is dropped instead.
  ImageBuilder builder(2, 1);
  builder.overlay(0x6000, 1, 1, {"#."}).remove(tag::OverlayData);
  ASSERT_TRUE(builder.dataset()
                  .setElementText(DcmTagDescriptor(tag::OverlayData, EVR_LO), "no bits")
                  .good());
  EXPECT_EQ(OpenImage(builder)->overlaySet(kDatasetOverlays)->count(), 0U);
}

TEST(OverlaySet, ReadsPlanesFromUnusedPixelBitsAndKeepsThosePixels) {
  for (const uint16_t allocated : {uint16_t{8}, uint16_t{16}, uint16_t{32}}) {
    // Six bits are used for the image, so bit allocated - 2 lies above them in all three widths:
    // it is bit 6 for 8 allocated bits and bit 30 for 32.
    const int64_t mark = int64_t{1} << (allocated - 2);
    ImageBuilder builder(3, 1);
    builder.bits(allocated, 6).pixels({mark, 0, 0, 0, mark, mark});
    // Removing the data element is what makes the plane look for its bits in the pixels; the
    // position set below says which bit to read.
    builder.overlay(0x6000, 1, 1, {"...", "..."}, 2).remove(tag::OverlayData);
    builder.set(tag::OverlayBitsAllocated, concat(allocated));
    builder.set(tag::OverlayBitPosition, concat(allocated - 2));
    // The flag lets the pixel data be released, yet both frames must still find their marks there.
    const OpenImage image(builder, DiDocumentFlag::ReleasePixelData);
    EXPECT_EQ(pictureOf(image, 0), BitPicture{"#.."}) << allocated;
    EXPECT_EQ(pictureOf(image, 1), BitPicture{".##"}) << allocated;
  }
}

TEST(OverlaySet, AddedPlanesAreKnownByGroupOnly) {
  ImageBuilder builder = blackImage(2, 1);
  OpenImage image(builder);
  const AddedPlane plane({"#"});
  // An odd group is refused, and so is 0x6020, which comes after the last overlay group, 0x601E.
  EXPECT_EQ(plane.addTo(image, 0x6001, 1, 1), kRefused);
  EXPECT_EQ(plane.addTo(image, 0x6020, 1, 1), kRefused);
  EXPECT_EQ(plane.addTo(image, 0x6002, 1, 1), kDone);
  EXPECT_EQ(plane.addTo(image, 0x6002, 2, 1), DiOverlaySet::kReplaced);
  EXPECT_EQ(pictureOf(image), BitPicture{".#"});

  DiOverlaySet& set = *image->overlaySet(kAddedOverlays);
  // Added planes do not answer to an index even while one exists.
  EXPECT_FALSE(set.hasPlane(0) || set.hasPlane(1));
  // One word holds 16 bits, one fewer than the plane of 17 pixels below needs.
  const auto oneWord = makeWordElement(tag::OverlayData, EVR_OW, std::vector<uint16_t>{1});
  EXPECT_EQ(
      set.insertPlane(0x6002, 1, 1, 17, 1, *oneWord, nullptr, nullptr, DiOverlayMode::Graphic),
      kRefused);
  // The refused call also removed the plane that stood in this group before, so the set is now
  // empty.
  EXPECT_EQ(set.count(), 0U);
  EXPECT_EQ(set.showAllPlanes(), kNothingToDo);

  plane.addTo(image, 0x601E, 1, 1);
  EXPECT_EQ(set.dropPlane(0x601E), kDone);
  EXPECT_EQ(set.dropPlane(0x601E), kRefused);
  // The set still exists although its last plane was dropped by hand, so there is something to
  // remove once.
  EXPECT_EQ(image->dropAddedOverlays(), kDone);
  EXPECT_EQ(image->dropAddedOverlays(), kNothingToDo);
}

TEST(OverlaySet, DrawsOnePlaneIntoABitmap) {
  ImageBuilder builder = blackImage(4, 4);
  // The left position 0 is one column before the image and the top position 2 its second row. The
  // first column and the last row of the plane are therefore cut off, leaving 3 x 3 pixels at
  // column 0, row 1.
  builder.overlay(0x6000, 0, 2, {"##.#", "..#.", "#..#", "####"});
  OpenImage image(builder);
  uint32_t left = 0;
  uint32_t top = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  DiOverlayMode mode{};
  const auto draw = [&](int bits, uint16_t fore, uint16_t back, uint32_t frame = 0) {
    return static_cast<const uint8_t*>(image->renderOverlayPlane(
        frame, 0x6000, left, top, width, height, mode, kAllOverlays, bits, fore, back));
  };

  // The foreground 0x15 is cut to 4 bits and becomes 5. Depths of up to 8 bits other than 1 take a
  // byte per pixel.
  const uint8_t* bytes = draw(4, 0x15, 2);
  EXPECT_EQ((Values{left, top, width, height}), (Values{0, 1, 3, 3}));
  EXPECT_EQ(Values(bytes, bytes + 9), (Values{5, 2, 5, 2, 5, 2, 2, 2, 5}));
  bytes = draw(1, 0, 1);
  // Single bits are packed from the lowest up and across row ends. The ninth pixel is a mark with
  // value 0, and the unused bits after it carry the background.
  EXPECT_EQ(Values(bytes, bytes + 2), (Values{0b11101010, 0b11111110}));
  bytes = draw(12, 0xFFFF, 1);
  // Above 8 bits each pixel takes two bytes: 0xFFFF cut to 12 bits is 0x0FFF, seen here low byte
  // first.
  EXPECT_EQ(Values(bytes, bytes + 4), (Values{0xFF, 0x0F, 1, 0}));
  // The plane has a single frame, so in frame 1 even its marked first pixel is background.
  EXPECT_EQ(*draw(8, 9, 3, 1), 3);
  // No bitmap is drawn for depths outside 1 to 16, or when foreground and background are equal and
  // nothing could be told apart.
  EXPECT_FALSE(draw(0, 1, 0) || draw(17, 1, 0) || draw(8, 5, 5));

  // The full variant ignores the image's edges and draws all 4 x 4 pixels: the rows ##.# and ..#.
  // give the half bytes B and 4, hence 0x4B.
  bytes = static_cast<const uint8_t*>(
      image->renderOverlayPlaneFull(0, 0, width, height, kDatasetOverlays, 1, 1, 0));
  EXPECT_EQ((Values{width, height, bytes[0], bytes[1]}), (Values{4, 4, 0x4B, 0xF9}));

  // The group now exists in both sets. When all overlays are searched, the added plane is found
  // before the one from the dataset.
  const AddedPlane added({"#"});
  added.addTo(image, 0x6000, 4, 4, DiOverlayMode::BitmapShutter);
  draw(8, 1, 0);
  EXPECT_EQ((Values{left, top, width, height}), (Values{3, 3, 1, 1}));
  EXPECT_EQ(mode, DiOverlayMode::BitmapShutter);
}

TEST(OverlaySet, PacksTheFramesOfATurnedPlane) {
  ImageBuilder builder = blackImage(4, 4, 2);
  // Four rows in two frames make frames of 3 x 2. The larger second plane makes the set's extent
  // differ from this plane's, so a size taken from the set would show.
  builder.overlay(0x6000, 1, 1, {"##.", "...", "...", "..#"}, 2);
  builder.overlay(0x6002, 1, 1, {"....", "....", "....", "...."});
  OpenImage image(builder);
  image.rotateInPlace(90);
  SampleBuffer data;
  uint32_t columns = 0;
  uint32_t rows = 0;
  uint32_t frames = 0;
  // The turned frames are 2 x 3, and 12 pixels pack into 2 bytes without padding between the
  // frames.
  EXPECT_EQ(image->packOverlayPlane(data, 0, columns, rows, frames, kDatasetOverlays), 2U);
  EXPECT_EQ((Values{columns, rows, frames}), (Values{2, 3, 2}));
  EXPECT_EQ(data.view<uint16_t>()[0], packPicture({".#", ".#", "..", "..", "..", "#."})[0]);
}

using Handle = std::unique_ptr<DiPictureHandle>;

/// Overlays burnt in after any three changes lie where burnt-in pixels would have been moved.
TEST(OverlayCopies, FollowTheImageThroughEveryChange) {
  // Each step takes ownership of its image. A step that makes a copy destroys the source on
  // return, so every copy has to stand on its own through the later steps.
  const std::function<Handle(Handle)> changes[] = {
      [](Handle image) { return image->makeRotatedCopy(90); },
      [](Handle image) { return image->makeRotatedCopy(180); },
      [](Handle image) { return image->makeRotatedCopy(0); },
      [](Handle image) { return image->rotateInPlace(270) == kDone ? std::move(image) : nullptr; },
      [](Handle image) { return image->makeFlippedCopy(false, true); },
      [](Handle image) { return image->flipInPlace(true, false) ? std::move(image) : nullptr; },
      [](Handle image) { return image->makeClippedCopy(1, 2, 0, 0); },
      [](Handle image) { return image->makeScaledCopyByFactors(2, 3); },
      [](Handle image) { return image->makeClippedScaledCopyByFactors(2, 1, 0, 0, 2, 2); },
      [](Handle image) { return image->makeScaledCopyByFactors(1.6, 0.7); },
  };
  ImageBuilder builder = blackImage(11, 9);
  builder.overlay(0x6000, 3, 4, {"####..#", "#......", "#.#...."});
  builder.overlay(0x6008, 7, 2, {"##", ".#", "..", "..", "#.", "##"});
  OpenImage original(builder);
  const AddedPlane shutter({"#.#", "##."});
  shutter.addTo(original, 0x6004, 5, 7, DiOverlayMode::BitmapShutter);
  original->overlaySet(kAddedOverlays)->setPlaneShutterValue(0x6004, 30000);

  const size_t count = std::size(changes);
  // The sequence number is read as three digits to the base of the number of changes. With ten
  // changes, 273 means change 2, then 7, then 3, so every ordered triple is tried, repeats
  // included.
  for (size_t sequence = 0; sequence < count * count * count; ++sequence) {
    Handle withPlanes = original.makeFrameCopy();
    Handle burntIn = original.makeOutputCopy(0, 8);
    for (const size_t step :
         {sequence / count / count, sequence / count % count, sequence % count}) {
      withPlanes = changes[step](std::move(withPlanes));
      burntIn = changes[step](std::move(burntIn));
    }
    ASSERT_EQ(pictureOf(*withPlanes), pictureOf(*burntIn)) << "sequence " << sequence;
  }
}

TEST(OverlayCopies, StayOnWhatTheyMarkInClipsScaledByAnyFactor) {
  ImageBuilder builder = blackImage(23, 17);
  BitPicture marks(13, std::string(19, '.'));
  // The generator and its seed give the same numbers with every standard library. The
  // distributions do not, which is why remainders are used below.
  std::mt19937 random(7);
  for (std::string& row : marks) {
    for (char& pixel : row)
      pixel = random() % 3 == 0 ? '#' : '.';
  }
  // The second plane starts left of the image, and the inverted one below hangs one column over
  // the right edge, so clipping at the image's border takes part in each round.
  builder.overlay(0x6000, 3, 2, marks).overlay(0x6002, -4, 6, {"#.##.#.##.#", "##..##..##."});
  OpenImage original(builder);
  // Clear bits show: the plane's whole area must be where the image puts it, and no more.
  const AddedPlane inverted({"#..#.", "..#..", ".#..#"});
  inverted.addTo(original, 0x6004, 20, 15, DiOverlayMode::InvertedGraphic);
  const Handle burntIn = original.makeOutputCopy(0, 8);
  for (int copy = 0; copy < 500; ++copy) {
    const auto left = static_cast<int32_t>(random() % 12);
    const auto top = static_cast<int32_t>(random() % 9);
    // The bounds depend on the corner drawn before: for left 11 the width is at most 12. The
    // region thus stays inside the image, and neither side is ever zero.
    const auto width = static_cast<uint32_t>(1 + random() % (23 - left));
    const auto height = static_cast<uint32_t>(1 + random() % (17 - top));
    const auto columns = static_cast<uint32_t>(1 + random() % 50);
    const auto rows = static_cast<uint32_t>(1 + random() % 40);
    const auto scaled = [&](const DiPictureHandle& image) {
      return pictureOf(*image.makeClippedScaledCopy(left, top, width, height, columns, rows));
    };
    ASSERT_EQ(scaled(original), scaled(*burntIn))
        << width << " x " << height << " at " << left << ", " << top << " to " << columns << " x "
        << rows;
  }
}

TEST(OverlayCopies, KeepAPlaneThatAShrinkLeavesOnFewerRowsThanTheFactorSaysInTheNextCopy) {
  // Three rows by 0.3 make no whole row, but the image's map shows one of them.
  ImageBuilder builder = blackImage(10, 10);
  builder.overlay(0x6000, 2, 4, {"########", "########", "########"});
  OpenImage original(builder);
  const Handle burntIn = original.makeOutputCopy(0, 8);
  const std::function<Handle(const DiPictureHandle&)> changes[] = {
      [](const DiPictureHandle& image) { return image.makeFlippedCopy(true, false); },
      [](const DiPictureHandle& image) { return image.makeRotatedCopy(90); },
      [](const DiPictureHandle& image) { return image.makeScaledCopyByFactors(2, 2); },
  };
  for (const auto& change : changes) {
    const BitPicture expected = pictureOf(*change(*burntIn->makeScaledCopyByFactors(1, 0.3)));
    // Makes sure the reference itself still shows the plane; otherwise two empty pictures would
    // agree and prove nothing.
    ASSERT_TRUE(std::ranges::any_of(
        expected, [](const std::string& row) { return row.find('#') != std::string::npos; }));
    EXPECT_EQ(pictureOf(*change(*original.makeScaledCopyByFactors(1, 0.3))), expected);
  }
}

TEST(OverlayCopies, IncludePlanesAddedSinceTheLastChange) {
  ImageBuilder builder = blackImage(4, 2);
  OpenImage image(builder);
  const AddedPlane small({"#"});
  const AddedPlane large({"...", "##."});
  // The first mark sits at column 0, row 0. The horizontal flip takes it to column 3, and the
  // vertical one to row 1.
  small.addTo(image, 0x6000, 1, 1);
  image.flipInPlace(true, false);
  // Added after the first flip, this plane takes part only in the second, which moves its marks
  // from row 1 to row 0. It also enlarges the set's extent, which must not shift the plane already
  // there.
  large.addTo(image, 0x6002, 1, 1);
  image.flipInPlace(false, true);
  EXPECT_EQ(pictureOf(image), (BitPicture{"##..", "...#"}));
}

/// A picture of the set's size in each of its frames would have 2^44 pixels.
TEST(OverlayCopies, CostNoMoreThanThePlanesThemselves) {
  ImageBuilder builder = blackImage(3, 2);
  // One very wide plane, one very tall and one with very many frames: each is small, but a box
  // around them all would be 30000 x 30000 x 20000.
  builder.overlay(0x6000, 1, 1, {std::string(30000, '#')});
  builder.overlay(0x6002, 1, 1, BitPicture(30000, "#"));
  builder.overlay(0x6004, 3, 2, BitPicture(20000, "#"), 20000);
  OpenImage image(builder);
  ASSERT_EQ(image.rotateInPlace(90), kDone);
  EXPECT_EQ(pictureOf(*image.makeScaledCopy(4, 3)), (BitPicture{"####", "..##", "####"}));
}

TEST(OverlayCopies, OutliveTheBitsOfTheirSource) {
  ImageBuilder builder = blackImage(2, 1);
  // The opened image is a temporary and is gone after this statement, and the builder's bits are
  // then overwritten. The copy must show the old mark, mirrored.
  const auto copy = OpenImage(builder.overlay(0x6000, 1, 1, {"#."})).makeFlippedCopy(true, false);
  builder.overlay(0x6000, 1, 1, {".."});
  EXPECT_EQ(pictureOf(*copy), BitPicture{".#"});
}

TEST(OverlayCopies, KeepWhatTheImageShowsOfAPlaneFarLargerThanIt) {
  ImageBuilder builder = blackImage(2, 2);
  builder.overlay(0x6000, 1, 2, {std::string(40000, '#')});
  OpenImage image(builder);
  // Twice 40000 columns would fit no copy, but of them the image shows only two.
  EXPECT_EQ(pictureOf(*image.makeScaledCopy(4, 4)), (BitPicture{"....", "....", "####", "####"}));
  // Shrinking a plane to nothing is no failure: one row shows the first of two.
  EXPECT_EQ(pictureOf(*image.makeScaledCopy(1, 1)->makeScaledCopy(2, 1)), BitPicture{".."});
}

TEST(OverlayCopies, APlaneLeftOutsideTheClipStaysSmallThroughFurtherCopies) {
  // The first copy shows only columns 245 to 248 of the image, well right of the plane, and the
  // second enlarges a corner of that: the plane has nothing left to show in either.
  ImageBuilder builder = blackImage(300, 200);
  builder.overlay(0x6000, 31, 21, BitPicture(60, std::string(90, '#')));
  OpenImage original(builder);
  const Handle burntIn = original.makeOutputCopy(0, 8);
  const auto copies = [](const DiPictureHandle& image) {
    // The two enlargements multiply to about 126 * 62. The plane's 90 columns would grow to some
    // 700000, far beyond a 16-bit size, if it were scaled along instead of being cut to what is
    // visible.
    const Handle first = image.makeClippedScaledCopy(245, 93, 4, 30, 505, 368);
    return first->makeClippedScaledCopy(435, 356, 9, 11, 557, 299);
  };
  const Handle withPlane = copies(original);
  // Checked before the pictures are compared, so that a failed copy is reported as such.
  ASSERT_EQ(withPlane->status(), DiStatus::Normal);
  EXPECT_EQ(pictureOf(*withPlane), pictureOf(*copies(*burntIn)));
}

}  // namespace
}  // namespace zolpren::test
