// Takes the input for a presentation state and for an image to derive one from; edits and writes
// whatever comes of it.

#include "fuzz/harness/target.h"
#include "pstate/state/presentation_state.h"
#include "tests/fixtures/require.h"
#include "tests/fixtures/state_builder.h"
#include "tests/fixtures/tree_transfer.h"

namespace zolpren::fuzz {
namespace {

using namespace test::fields;

/// A state that was read without complaint must be readable after it has been edited and written.
void editAndWrite(PresentationStateObject& object, bool mustStayReadable) {
  // The edits use fixed indices and may be refused, for instance when the state has no graphic
  // layers. A refusal must still leave a state that can be written.
  object.assignRotation(RotationCode::by90).ignore();
  object.assignFlip(true).ignore();
  object.referenceImage(datasetOf(image(kImageB))).ignore();
  object.moveGraphicLayerToBack(1).ignore();
  object.renameGraphicLayer(0, "RENAMED").ignore();
  // The inversion is done on a temporary that ends with the statement; nothing is assigned back to
  // the object.
  PresentationLut(object.presentationLut()).toggleInversion().ignore();

  DcmDataset written;
  std::string bytes;
  const bool good = object.writeToItem(written, true).good();
  // Encoding is tried even after a failed write, on whatever `written` then holds.
  test::writeToBytes(written, bytes).ignore();
  if (mustStayReadable) {
    // Reads back from the dataset in memory, not from the bytes, and into the same object, which
    // is what the caller goes on with.
    test::require(good && object.readFromItem(written).good(), "the state stays readable");
  }
}

}  // namespace

std::vector<std::string> seeds() {
  // These fields go into both seeds, the state and the image, so that a derived state also meets
  // overlays, curves, a modality table and a shutter.
  const Fields common =
      with(with(overlay(0x6000), curve(0x5000)), {sequence(tag::ModalityLUTSequence, {lut()}),
                                                  {tag::ShutterShape, "CIRCULAR"},
                                                  {tag::CenterOfCircularShutter, R"(2\4)"},
                                                  {tag::RadiusOfCircularShutter, "2"},
                                                  {tag::ShutterPresentationValue, "0"}});
  // One VOI item is a window limited to two frames of an image, the other a table without
  // references.
  const Fields ofState = {absent(tag::PresentationLUTShape),
                          sequence(tag::PresentationLUTSequence, {lut()}),
                          sequence(tag::GraphicLayerSequence, {layer()}),
                          sequence(tag::GraphicAnnotationSequence, {annotation()}),
                          sequence(tag::SoftcopyVOILUTSequence,
                                   {with(window(), {sequence(tag::ReferencedImageSequence,
                                                             {imageReference(kImageA, R"(1\2)")})}),
                                    {sequence(tag::VOILUTSequence, {lut()})}}),
                          {tag::OverlayActivationLayer, "NOTES"}};
  const Fields ofImage =
      with(window(), {{tag::NumberOfFrames, "3"}, {tag::PixelSpacing, R"(0.5\0.25)"}});

  std::vector<std::string> inputs;
  for (const Fields& fields : {with(state(), ofState), with(image(), ofImage)}) {
    DcmDataset dataset = datasetOf(with(fields, common));
    test::writeToBytes(dataset, inputs.emplace_back(), {.encoding = lengthUndefined}).ignore();
  }
  return inputs;
}

void run(std::span<const std::byte> input) {
  DcmDataset dataset;
  if (test::readFromBytes(dataset, textOf(input)).bad()) return;

  PresentationStateObject object;
  object.attachLog(nullptr, true, false);
  // The argument is evaluated before the function starts, so the flag tells how the unedited input
  // was read.
  editAndWrite(object, object.readFromItem(dataset).good());
  // Derives into the object that the first pass has used, not into a fresh one. Nothing is
  // demanded of the result, since any readable dataset may stand in for the image.
  object.deriveFromImage(dataset).ignore();
  editAndWrite(object, false);
}

}  // namespace zolpren::fuzz
