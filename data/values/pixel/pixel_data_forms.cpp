// Choosing, converting and dropping the forms of Pixel Data.
#include <utility>

#include "data/values/pixel/codec_registry.h"
#include "data/values/pixel/pixel_data_element.h"

namespace zolpren {
namespace {

/// The syntax that stands for the native form, towards callers and codecs alike.
constexpr DcmXferSyntax kNativeXfer = XS_LittleEndianExplicit;

// Any syntax that is not encapsulated counts, so implicit and explicit VR syntaxes alike name the
// same form as `kNativeXfer`.
bool isNative(DcmXferSyntax xfer) { return !DcmTransferSyntaxInfo(xfer).isEncapsulated(); }

// The settings pointer is borrowed from the form and dangles once that form is deleted or given
// other settings.
void getKey(const DcmStoredRepresentation* form, DcmXferSyntax& xfer,
            const DcmEncodingSettings*& settings) {
  xfer = form != nullptr ? form->xfer : kNativeXfer;
  settings = form != nullptr ? form->settings.get() : nullptr;
}

}  // namespace

// The element's VR follows the current form: OB for compressed pixels, the VR remembered in
// `nativeVR_` for native ones. Calling `forms_.setCurrent` alone would leave the two out of step.
void DcmPixelDataElement::makeCurrent(Form* form) {
  forms_.setCurrent(form);
  setTagVR(form != nullptr ? EVR_OB : nativeVR_);
}

void DcmPixelDataElement::keepOnly(Form* form) {
  // Null keeps the native form, so the element's own value is cleared only for a compressed
  // survivor.
  if (form != nullptr) dropNativeForm();
  forms_.keepOnly(form);
  makeCurrent(form);
}

void DcmPixelDataElement::dropNativeForm() {
  // Names the base class version, because the override makes the native form the only one, whereas
  // this must leave `forms_` alone.
  DcmSwitchableBinaryElement::makeEmpty().ignore();
  nativePresent_ = false;
}

void DcmPixelDataElement::setOriginalEncapsulated(DcmXferSyntax xfer,
                                                  const DcmEncodingSettings* settings,
                                                  std::unique_ptr<DcmFragmentSequence> fragments) {
  if (!fragments) fragments = std::make_unique<DcmFragmentSequence>(tag());
  // The temporary form clones `settings` before `keepOnly` deletes anything, so `settings` may
  // point into a form that is about to go.
  keepOnly(forms_.insertRepresentation({xfer, settings, std::move(fragments)}));
  writeUnencapsulated_ = false;
}

bool DcmPixelDataElement::holdsRepresentation(DcmXferSyntax xfer,
                                              const DcmEncodingSettings* settings) const {
  return isNative(xfer) ? nativePresent_ : forms_.findRepresentationFor(xfer, settings) != nullptr;
}

StatusCondition DcmPixelDataElement::getFragmentSequence(DcmXferSyntax xfer,
                                                         const DcmEncodingSettings* settings,
                                                         DcmFragmentSequence*& fragments) {
  // Unlike `holdsRepresentation`, this needs the exact key: null settings find only a form without
  // settings.
  const Form* form = forms_.findRepresentation(xfer, settings);
  fragments = form != nullptr ? form->fragments.get() : nullptr;
  return form != nullptr ? StatusNormal : DcmCondRepresentationNotFound;
}

void DcmPixelDataElement::currentRepresentationKey(DcmXferSyntax& xfer,
                                                   const DcmEncodingSettings*& settings) const {
  getKey(forms_.current(), xfer, settings);
}

void DcmPixelDataElement::originalRepresentationKey(DcmXferSyntax& xfer,
                                                    const DcmEncodingSettings*& settings) const {
  getKey(forms_.original(), xfer, settings);
}

StatusCondition DcmPixelDataElement::setCurrentSettings(const DcmEncodingSettings* settings) {
  Form* form = forms_.current();
  if (form == nullptr) return DcmCondRepresentationNotFound;
  // The clone is made before the old settings are released, so the form's own settings may be
  // passed in.
  form->settings = settings != nullptr ? settings->clone() : nullptr;
  return StatusNormal;
}

// Follows the choices of `selectRepresentation` but only asks the registry, so the conversion
// itself may still fail after a true result.
bool DcmPixelDataElement::canSelectRepresentation(DcmXferSyntax xfer,
                                                  const DcmEncodingSettings* settings) const {
  if (nativePresent_ && usesNativeForm(xfer)) return true;
  if (!isNative(xfer) && forms_.findRepresentation(xfer, settings) != nullptr) return true;

  const Form* original = forms_.original();
  if (original == nullptr)
    return !isNative(xfer) && DcmCodecRegistry::canConvert(kNativeXfer, xfer);
  if (isNative(xfer)) return DcmCodecRegistry::canConvert(original->xfer, kNativeXfer);
  // Without a direct codec the way may lead through native pixels. The inner call goes no deeper,
  // since with a compressed original a native target is answered above.
  return DcmCodecRegistry::canConvert(original->xfer, xfer) ||
         (canSelectRepresentation(kNativeXfer) && DcmCodecRegistry::canConvert(kNativeXfer, xfer));
}

StatusCondition DcmPixelDataElement::selectRepresentation(DcmXferSyntax xfer,
                                                          const DcmEncodingSettings* settings,
                                                          const DcmNodeStack& path) {
  if (nativePresent_ && usesNativeForm(xfer)) {
    makeCurrent(nullptr);
    return StatusNormal;
  }
  const bool nativeOriginal = forms_.original() == nullptr;
  if (isNative(xfer)) return nativeOriginal ? DcmCondRepresentationFixed : decodeOriginal(path);

  // The settings must match too: the same syntax with other settings leads to a conversion and a
  // further form.
  if (Form* form = forms_.findRepresentation(xfer, settings)) {
    makeCurrent(form);
    return StatusNormal;
  }
  return nativeOriginal ? encodeNativeForm(xfer, settings, path)
                        : recodeOriginal(xfer, settings, path);
}

StatusCondition DcmPixelDataElement::decodeOriginal(const DcmNodeStack& path) {
  // `recodeOriginal` may come here with native pixels already held, and needs them only to be
  // present.
  if (nativePresent_) return StatusNormal;

  // The forms are kept aside meanwhile, because a codec that stores with a setter would delete
  // them, its own source included.
  DcmRepresentationList held = std::exchange(forms_, {});
  // Each form is its own heap object, so `source` stays valid while the list that owns it is
  // moved.
  const Form& source = *held.original();
  StatusCondition result = DcmCodecRegistry::decodeFragments(source.xfer, source.settings.get(),
                                                             *source.fragments, *this, path);
  // Put back before the result is looked at, so that a failed decoding loses no compressed form
  // either.
  forms_ = std::move(held);
  if (result.bad()) {
    // Clears whatever the codec stored before it failed; `makeCurrent` then restores the VR of the
    // form that is still current.
    dropNativeForm();
    makeCurrent(forms_.current());
    return result;
  }
  nativePresent_ = true;
  // Must precede `makeCurrent`, which copies this into the element's VR.
  nativeVR_ = EVR_OW;
  makeCurrent(nullptr);
  return result;
}

StatusCondition DcmPixelDataElement::recodeOriginal(DcmXferSyntax xfer,
                                                    const DcmEncodingSettings* settings,
                                                    const DcmNodeStack& path) {
  const Form& source = *forms_.original();
  std::unique_ptr<DcmFragmentSequence> fragments;
  const StatusCondition direct = DcmCodecRegistry::recodeFragments(
      source.xfer, source.settings.get(), *source.fragments, xfer, settings, fragments, path);
  // Any failure of the direct route, not just a missing codec, leads to the detour through native
  // pixels, which then stay held beside the new form.
  if (direct.good()) return storeConverted(xfer, settings, std::move(fragments));

  RETURN_IF_BAD(decodeOriginal(path));
  return encodeNativeForm(xfer, settings, path);
}

StatusCondition DcmPixelDataElement::encodeNativeForm(DcmXferSyntax xfer,
                                                      const DcmEncodingSettings* settings,
                                                      const DcmNodeStack& path) {
  // The codec takes 16-bit words, so an odd number of bytes is evened out first: 5 bytes become 6,
  // which are 3 words.
  RETURN_IF_BAD(padToEven());
  std::span<const uint16_t> pixels;
  RETURN_IF_BAD(getArrayU16(pixels));
  std::unique_ptr<DcmFragmentSequence> fragments;
  RETURN_IF_BAD(
      DcmCodecRegistry::encodeValue(kNativeXfer, pixels, xfer, settings, fragments, path));
  return storeConverted(xfer, settings, std::move(fragments));
}

StatusCondition DcmPixelDataElement::storeConverted(
    DcmXferSyntax xfer, const DcmEncodingSettings* settings,
    std::unique_ptr<DcmFragmentSequence> fragments) {
  // Success without fragments still gives no form to store: a stored sequence must not be null, as
  // copying the list dereferences it.
  if (!fragments) return DcmCondRepresentationFixed;
  makeCurrent(forms_.insertRepresentation({xfer, settings, std::move(fragments)}));
  return StatusNormal;
}

StatusCondition DcmPixelDataElement::replaceOriginalRepresentation(
    DcmXferSyntax xfer, const DcmEncodingSettings* settings) {
  Form* const old = forms_.original();
  Form* const successor = isNative(xfer) ? nullptr : forms_.findRepresentation(xfer, settings);
  // Null can mean "native" or "not found". This test comes before the comparison with `old`,
  // because with a native original a compressed form that is not held would otherwise pass for the
  // original.
  if (successor == nullptr && !isNative(xfer)) return DcmCondRepresentationNotFound;
  if (successor == old) return DcmCondIllegalCall;
  if (successor == nullptr && !nativePresent_) return DcmCondRepresentationNotFound;

  // The new original is set before the old one is dropped, because `erase` makes the original
  // current when it deletes the current form. If A is both and B succeeds it, B becomes current;
  // in the other order `current` would still point to the deleted A.
  forms_.setOriginal(successor);
  dropForm(old);
  return StatusNormal;
}

StatusCondition DcmPixelDataElement::dropRepresentation(DcmXferSyntax xfer,
                                                        const DcmEncodingSettings* settings) {
  const Form* form = isNative(xfer) ? nullptr : forms_.findRepresentation(xfer, settings);
  if (form == nullptr && !isNative(xfer)) return DcmCondRepresentationNotFound;
  // Null equal to null means that the native form is the original; the second half catches a
  // native form that is not held.
  if (form == forms_.original() || (form == nullptr && !nativePresent_)) {
    return DcmCondRepresentationFixed;
  }
  dropForm(form);
  return StatusNormal;
}

void DcmPixelDataElement::dropForm(const Form* form) {
  if (form == nullptr) dropNativeForm();
  // For null this deletes no entry, but it still moves the current form to the original if the
  // native one was current. `makeCurrent` then brings the VR into line.
  forms_.erase(form);
  makeCurrent(forms_.current());
}

}  // namespace zolpren
