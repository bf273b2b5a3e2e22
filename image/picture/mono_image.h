#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "image/base/ref_counted.h"
#include "image/lut/data_table.h"
#include "image/overlay/overlay_set.h"
#include "image/picture/picture_base.h"
#include "image/pixels/sample_store.h"
#include "image/render/render_request.h"
#include "support/base/plain_string.h"

namespace zolpren {

class DiMonoRendererBase;

/// The presentation LUT shape. Any shape but `None` cancels the inversion of MONOCHROME1, and so
/// does a presentation LUT. Other numbers act as `Identity`.
enum class DiPresentationShape : int32_t {
  None = 0,
  Identity = 1,
  Inverse = 2,
  /// Linear in optical density, under the image's hardcopy conditions.
  LinOd = 3,
};

/// The indices of an image's overlay sets.
inline constexpr uint32_t kDatasetOverlays = 0;
inline constexpr uint32_t kAddedOverlays = 1;
/// For `renderOverlayPlane`: the added planes first, then those of the dataset.
inline constexpr uint32_t kAllOverlays = 2;

/// A grey image: modality values, and all that decides how they are rendered (PS3.4 N.2).
///
/// Setters answer `kRefused`, `kDone` or `kNothingToDo`; those that build a table, whether it is
/// valid. Copies inherit the settings. Tables and added overlay planes borrow their data elements,
/// and the image borrows its display function: these must last for as long as they are in use, by
/// the image or a copy.
class DiMonoImage : public DiPictureBase {
 public:
  /// What `pvalueToDrivingLevel` answers unless it refuses.
  static constexpr int kCalibratedLevel = 1;
  static constexpr int kLinearLevel = 2;

  /// From a document, with its own modality transform, a given rescale or a given modality LUT.
  DiMonoImage(DiSourceDocument* document, DiStatus status);
  DiMonoImage(DiSourceDocument* document, DiStatus status, double slope, double intercept);
  DiMonoImage(DiSourceDocument* document, DiStatus status, const DcmElement& data,
              const DcmElement& descriptor, const DcmElement* explanation);

  /// A frame copy shares its overlay sets with `source`; the other copies get their own.
  DiMonoImage(const DiMonoImage& source, DiFrameRange frames);
  DiMonoImage(const DiMonoImage& source, const DiScaling& scaling);
  DiMonoImage(const DiMonoImage& source, DiFlip flip);
  DiMonoImage(const DiMonoImage& source, int degree);

  /// From a colour image, which takes a `DiColorModule`.
  DiMonoImage(const DiPictureBase& colorImage, double red, double green, double blue);

  /// From a rendered frame of `source`, with no settings and no overlays.
  DiMonoImage(const DiMonoImage& source, SampleBuffer output, uint32_t frame, uint32_t bitsStored);

  ~DiMonoImage() override;

  // VOI. A valid LUT wins over a window.

  /// Drops the VOI LUT, whatever the answer. A width below 1 is refused and leaves no window.
  int useVoiWindow(double centre, double width, const char* explanation = nullptr);
  /// The window over all samples or, for an index other than 0, all but the two extreme values.
  int useMinMaxWindow(int index = 0);
  int useRoiWindow(uint32_t left, uint32_t top, uint32_t width, uint32_t height,
                   uint32_t frame = 0);
  /// `threshold` is the fraction of the samples to leave out at either end.
  int useHistogramWindow(double threshold);
  /// Refused in presentation state mode, as is `useDatasetVoiTable`.
  int useDatasetWindow(uint32_t index);
  /// False, with nothing written, when no window is set.
  bool currentWindow(double& centre, double& width) const;

  /// With `ignoreBits` the bits per entry come from the entries, not from the descriptor.
  bool useVoiTable(const DcmElement& data, const DcmElement& descriptor,
                   const DcmElement* explanation = nullptr, bool ignoreBits = false);
  bool useDatasetVoiTable(uint32_t index, bool ignoreBits = false);
  int dropVoiTransform();

  /// How many windows and VOI LUTs the dataset offers.
  uint32_t windowCount() const { return settings_.windowCount; }
  uint32_t voiLutCount() const { return settings_.voiLutCount; }
  /// Of the window or LUT in use.
  const PlainString& voiExplanation() const { return settings_.voiExplanation; }
  /// Of one in the dataset: the text, which lies in `buffer`, or null when there is none.
  const char* voiWindowExplanation(uint32_t index, PlainString& buffer) const;
  const char* voiLutExplanation(uint32_t index, PlainString& buffer) const;

  // Presentation LUT. A table wins over a shape, and each of these drops the table first.

  int usePresentationShape(DiPresentationShape shape);
  bool usePresentationTable(const DcmElement& data, const DcmElement& descriptor,
                            const DcmElement* explanation = nullptr, bool ignoreBits = false);
  bool useInversePresentationTable(const DcmElement& data, const DcmElement& descriptor,
                                   bool ignoreBits = false);
  /// `None` while there is a table, which includes the one that rendering makes for `LinOd`.
  DiPresentationShape presentationShapeCode() const;

  /// Densities in hundredths of OD, the minimum below the maximum; light in cd/m².
  int useHardcopyConditions(uint32_t minDensity, uint32_t maxDensity, uint32_t reflectedLight,
                            uint32_t illumination);
  /// Makes the table for the `LinOd` shape the presentation LUT, unless there is one already.
  bool buildLinOdTable(uint32_t count, int bits);

  // Display function. It applies to renderings whose depth fits its driving levels.

  /// Stores `curve` in any case, and answers whether it is there and valid.
  bool attachDisplayCurve(DiDisplayCurve* curve);
  int detachDisplayCurve();
  /// The output value for a P-value. Without a fitting display function, `bits` must be 1 to 16.
  int pvalueToDrivingLevel(uint16_t pValue, uint16_t& level, int bits) const;

  /// The range of the samples or, with `possible`, of all that the stored bits could give.
  bool queryValueRange(double& minimum, double& maximum, bool possible = false) const;

  // Overlays. `plane` is a group number or an index, as for `DiOverlaySet`.

  /// See `DiOverlaySet::insertPlane`. The plane covers the image's first frame.
  int addOverlayPlane(uint32_t group, int32_t left, int32_t top, uint16_t columns, uint16_t rows,
                      const DcmElement& data, const DcmElement* label,
                      const DcmElement* description, DiOverlayMode mode);
  int dropAddedOverlays();

  /// The part of a plane that lies within the image, as `DiOverlayBitplane::render` draws it. The
  /// image keeps the bitmap until it makes another. Null on failure or when both values are equal.
  const void* renderOverlayPlane(uint32_t frame, uint32_t plane, uint32_t& left, uint32_t& top,
                                 uint32_t& width, uint32_t& height, DiOverlayMode& mode,
                                 uint32_t setIndex, int bits, uint16_t foreground,
                                 uint16_t background);
  const void* renderOverlayPlaneFull(uint32_t frame, uint32_t plane, uint32_t& width,
                                     uint32_t& height, uint32_t setIndex, int bits,
                                     uint16_t foreground, uint16_t background);
  /// See `DiOverlayBitplane::packBits`.
  uint32_t packOverlayPlane(SampleBuffer& data, uint32_t plane, uint32_t& columns, uint32_t& rows,
                            uint32_t& frames, uint32_t setIndex) const;

  /// A MONOCHROME2 image whose samples are the rendered frame; null when it cannot be rendered.
  std::unique_ptr<DiPictureBase> makeOutputImage(uint32_t frame, int bits);

  // The operations of every image.

  int normalizeBitDepth(int bits) const override;
  const DiMonoSampleStore* sampleStore() const override { return store_.get(); }
  DiOverlaySet* overlaySet(uint32_t index) const override;
  DiMonoImage* asMonoImage() override { return this; }

  size_t outputSize(int bits) const override;
  const void* outputPlaneData() const override;
  void discardOutput() override;

  int flipInPlace(bool horizontal, bool vertical) override;
  int rotateInPlace(int degree) override;

  size_t makeDeviceBitmap(SampleBuffer& bitmap, uint32_t frame, int bits, bool upsideDown,
                          bool padRows) override;
  size_t makePackedBitmap(SampleBuffer& bitmap, uint32_t frame, int bits) override;
  bool writeToDataset(DcmItem& dataset, bool keepBitDepth = false) const override;
  bool writeNetpbmToFile(std::FILE* file, uint32_t frame, int bits) override;
  bool writeNetpbmToStream(std::ostream& stream, uint32_t frame, int bits) override;
  bool writeRawNetpbm(std::FILE* file, uint32_t frame, int bits) override;
  /// A depth of 0 means 8.
  bool writeBitmapFile(std::FILE* file, uint32_t frame, int bits) override;

 protected:
  using OverlaySets = std::array<Ref<DiOverlaySet>, 2>;

  /// Selects the constructor that reads nothing and leaves the store to the derived class.
  struct Bare {};
  DiMonoImage(DiSourceDocument* document, DiStatus status, Bare marker);

  /// Renders into `buffer` or, without one, into the image's own memory. `inverse` says that the
  /// lowest value is white.
  const void* renderFrameData(std::optional<std::span<std::byte>> buffer, uint32_t frame, int bits,
                              bool inverse);

  bool refreshDatasetAttributes(DcmItem& dataset) const override;
  void refuseStore();

  std::unique_ptr<DiMonoSampleStore> store_;
  OverlaySets overlays_;

 private:
  struct HardcopyConditions {
    uint32_t minDensity = 20;
    uint32_t maxDensity = 300;
    uint32_t reflectedLight = 10;
    uint32_t illumination = 2000;

    bool operator==(const HardcopyConditions&) const = default;
  };

  struct Settings {
    double windowCentre = 0;
    double windowWidth = 0;
    bool windowValid = false;
    uint32_t windowCount = 0;
    uint32_t voiLutCount = 0;
    PlainString voiExplanation;
    Ref<DiDataTable> voiLut;
    DiPresentationShape presentationShape = DiPresentationShape::None;
    Ref<DiDataTable> presentationLut;
    HardcopyConditions hardcopy;
    DiDisplayCurve* displayCurve = nullptr;
  };

  template <typename... Arguments>
  void initialize(const Arguments&... modalityArguments);
  void createSampleStore(const Ref<DiModalityTransform>& transform);
  void readDisplaySettings();
  bool checkSampleCount(bool compareCounts);
  template <typename... Arguments>
  bool copyOverlays(OverlaySets& copies, const Arguments&... arguments) const;
  template <typename... Arguments>
  void finishCopy(const DiMonoImage& source, const Arguments&... overlayArguments);

  bool offersDatasetVoi() const;
  bool adoptVoiLut(Ref<DiDataTable> table);
  uint32_t overlayFrame(uint32_t setIndex, uint32_t frame) const;
  const DiOverlaySet* findOverlaySet(uint32_t setIndex, uint32_t plane) const;

  DiRenderRequest prepareRendering(int bits, bool inverse);
  void buildOutputU8(const DiRenderRequest& request) { buildOutput(request, false); }
  void buildOutputS8(const DiRenderRequest& request) { buildOutput(request, true); }
  void buildOutputU16(const DiRenderRequest& request) { buildOutput(request, false); }
  void buildOutputS16(const DiRenderRequest& request) { buildOutput(request, true); }
  void buildOutputU32(const DiRenderRequest& request) { buildOutput(request, false); }
  void buildOutputS32(const DiRenderRequest& request) { buildOutput(request, true); }
  void buildOutput(DiRenderRequest request, bool signedSamples);
  SampleBuffer renderAndTake(uint32_t frame, int bits);
  std::unique_ptr<DiMonoRendererBase> renderForWriting(uint32_t frame, int bits);

  Settings settings_;
  std::unique_ptr<DiMonoRendererBase> output_;
  SampleBuffer overlayBitmap_;
};

/// The low 12 bits of each word, one after another without gaps, lowest bits first. No array
/// unless there are words, and they have 16 bits allocated and 12 stored.
SampleBuffer packTwelveBitWords(std::span<const uint16_t> words, uint16_t bitsAllocated,
                                uint16_t bitsStored);

}  // namespace zolpren
