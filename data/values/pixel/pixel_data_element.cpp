// Pixel Data as an element: its native value, and how it is measured, read and written.
// pixel_data_forms.cpp has the operations that choose and convert its forms.
#include "data/values/pixel/pixel_data_element.h"

#include <utility>

#include "support/console/console.h"

namespace zolpren {

// `this->tag()` is the tag stored in the base class, not the parameter of the same name, so
// `nativeVR_` starts with the VR that the element really has.
DcmPixelDataElement::DcmPixelDataElement(const DcmTagDescriptor& tag, uint32_t length)
    : DcmSwitchableBinaryElement(tag, length), nativeVR_(this->tag().evr()) {}

std::unique_ptr<DcmNode> DcmPixelDataElement::duplicate() const {
  return std::make_unique<DcmPixelDataElement>(*this);
}

StatusCondition DcmPixelDataElement::assignFrom(const DcmNode& source) {
  if (const auto* pixels = nodeCast<DcmPixelDataElement>(&source)) {
    // The copy takes the source's error along; only a failure of the copying counts here.
    *this = *pixels;
    return errorCondition() == StatusMemoryExhausted ? errorCondition() : record(StatusNormal);
  }
  // A source of another class brings no compressed forms, so the ones held here are dropped, even
  // after a failed copy. `nativeVR_` changes only on success.
  const StatusCondition result = DcmSwitchableBinaryElement::assignFrom(source);
  if (result.good()) nativeVR_ = tag().evr();
  makeNativeTheOnlyForm();
  return record(result);
}

// For use when the native value has been replaced: a compressed form left behind would still hold
// the earlier pixels.
void DcmPixelDataElement::makeNativeTheOnlyForm() {
  nativePresent_ = true;
  keepOnly(nullptr);
}

StatusCondition DcmPixelDataElement::setArrayU8(std::span<const uint8_t> values) {
  // The base class goes first, so a value it refuses leaves the compressed forms in place. The two
  // setters below follow the same order.
  RETURN_IF_BAD(DcmSwitchableBinaryElement::setArrayU8(values));
  makeNativeTheOnlyForm();
  return StatusNormal;
}

StatusCondition DcmPixelDataElement::setArrayU16(std::span<const uint16_t> values) {
  RETURN_IF_BAD(DcmSwitchableBinaryElement::setArrayU16(values));
  makeNativeTheOnlyForm();
  return StatusNormal;
}

StatusCondition DcmPixelDataElement::adoptArray(Buffer values) {
  RETURN_IF_BAD(DcmSwitchableBinaryElement::adoptArray(std::move(values)));
  makeNativeTheOnlyForm();
  return StatusNormal;
}

StatusCondition DcmPixelDataElement::makeEmpty() {
  // The native form counts as present although it is empty, so the element can still be written in
  // a native syntax.
  makeNativeTheOnlyForm();
  return DcmSwitchableBinaryElement::makeEmpty();
}

// Unlike `makeNativeTheOnlyForm`, this keeps the compressed forms. A decoder can therefore
// allocate room for the pixels in the very element whose fragments it is still reading.
void DcmPixelDataElement::noteAllocatedValue() {
  nativePresent_ = true;
  nativeVR_ = tag().evr();
}

StatusCondition DcmPixelDataElement::allocateByteArray(size_t count, std::span<uint8_t>& bytes) {
  RETURN_IF_BAD(DcmSwitchableBinaryElement::allocateByteArray(count, bytes));
  noteAllocatedValue();
  return StatusNormal;
}

StatusCondition DcmPixelDataElement::allocateWordArray(size_t count, std::span<uint16_t>& words) {
  RETURN_IF_BAD(DcmSwitchableBinaryElement::allocateWordArray(count, words));
  noteAllocatedValue();
  return StatusNormal;
}

StatusCondition DcmPixelDataElement::changeVR(DcmVRKind vr) {
  RETURN_IF_BAD(DcmSwitchableBinaryElement::changeVR(vr));
  // Read back from the tag, not taken from `vr`, so that it matches what the base class actually
  // set.
  nativeVR_ = tag().evr();
  return StatusNormal;
}

StatusCondition DcmPixelDataElement::loadDeferredValues() {
  // A null current form means that the native value is current. Loading, printing and XML output
  // all follow this one choice and leave the other forms alone.
  if (const Form* form = forms_.current()) return form->fragments->loadDeferredValues();
  return DcmSwitchableBinaryElement::loadDeferredValues();
}

void DcmPixelDataElement::dump(std::ostream& out, DcmPrintFlags flags, int level,
                               const char* pixelFileName, int32_t* pixelCounter) const {
  if (const Form* form = forms_.current()) {
    return form->fragments->dump(out, flags, level, pixelFileName, pixelCounter);
  }
  dumpToRawFile(out, flags, level, pixelFileName, pixelCounter);
}

StatusCondition DcmPixelDataElement::emitXml(std::ostream& out, DcmXmlFlags flags) const {
  if (const Form* form = forms_.current()) return record(form->fragments->emitXml(out, flags));
  return record(DcmSwitchableBinaryElement::emitXml(out, flags));
}

// `writeUnencapsulated_` is set when native pixels were read under an encapsulated syntax, and
// lets them be written back the same way.
bool DcmPixelDataElement::usesNativeForm(DcmXferSyntax xfer) const {
  return writeUnencapsulated_ || !DcmTransferSyntaxInfo(xfer).isEncapsulated();
}

// On success a null `form` means the native value, so callers must test the status before they
// look at `form`. Nothing is converted here: an element that holds only compressed pixels fails
// for a native syntax, and one that holds only native pixels fails for an encapsulated syntax
// unless `writeUnencapsulated_` is set.
StatusCondition DcmPixelDataElement::findFormToWrite(DcmXferSyntax xfer, Form*& form) const {
  const bool native = usesNativeForm(xfer);
  form = native ? nullptr : forms_.findRepresentationFor(xfer, nullptr);
  // An element without any form is written empty, but compressed pixels never are.
  const bool found = native ? nativePresent_ || forms_.isEmpty() : form != nullptr;
  return found ? StatusNormal : DcmCondRepresentationNotFound;
}

// The old syntax does not matter, because the answer depends only on the forms held now.
bool DcmPixelDataElement::canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax /*oldXfer*/) const {
  Form* form = nullptr;
  return findFormToWrite(newXfer, form).good();
}

uint64_t DcmPixelDataElement::encodedValueLength(DcmXferSyntax xfer,
                                                 DcmEncodingType encoding) const {
  Form* form = nullptr;
  // An empty value also measures 0, so the recorded error is what tells a missing form from an
  // empty one.
  if (record(findFormToWrite(xfer, form)).bad()) return 0;
  if (form != nullptr) return form->fragments->encodedValueLength(xfer, encoding);
  return DcmSwitchableBinaryElement::encodedValueLength(xfer, encoding);
}

uint64_t DcmPixelDataElement::encodedSizeWithHeader(DcmXferSyntax xfer,
                                                    DcmEncodingType encoding) const {
  Form* form = nullptr;
  if (record(findFormToWrite(xfer, form)).bad()) return 0;
  if (form != nullptr) return form->fragments->encodedSizeWithHeader(xfer, encoding);
  return DcmSwitchableBinaryElement::encodedSizeWithHeader(xfer, encoding);
}

void DcmPixelDataElement::resetTransfer() {
  DcmSwitchableBinaryElement::resetTransfer();
  // Each form is reset, not just the current one, because the next write picks its form by
  // transfer syntax and may choose another.
  for (const auto& form : forms_) {
    form->fragments->resetTransfer();
  }
}

void DcmPixelDataElement::finishTransfer() {
  DcmSwitchableBinaryElement::finishTransfer();
  for (const auto& form : forms_) {
    form->fragments->finishTransfer();
  }
}

/// Takes over the outcome of a transfer that a fragment sequence carries out for the element.
StatusCondition DcmPixelDataElement::followFragments(StatusCondition result) {
  // Any result that is not good, a stream that ran dry included, leaves the element in work. The
  // next `read` then goes on with the same sequence and does not begin a new one.
  setTransferState(result.good() ? transferReady : transferInWork);
  return record(std::move(result));
}

void DcmPixelDataElement::beginReadingForm(DcmXferSyntax xfer) {
  // An undefined length marks encapsulated pixels, so a fragment sequence with this element's tag
  // takes over the reading. With a defined length the pixels are native, whatever the syntax says.
  if (length() == kUndefinedLength) {
    setOriginalEncapsulated(xfer, nullptr, std::make_unique<DcmFragmentSequence>(tag()));
    return;
  }
  nativeVR_ = tag().evr();
  makeNativeTheOnlyForm();
  // Native pixels under an encapsulated syntax are remembered here; without this flag
  // `findFormToWrite` would look for a compressed form and find none.
  writeUnencapsulated_ = DcmTransferSyntaxInfo(xfer).isEncapsulated();
}

StatusCondition DcmPixelDataElement::read(DcmReadStream& stream, DcmXferSyntax xfer,
                                          DcmGroupLengthEncoding groupLengths,
                                          uint32_t maxReadLength) {
  if (transferState() == transferNotInitialised) return record(DcmCondIllegalCall);
  // The form is chosen on the first call only; later calls continue with it. The check of the
  // length comes first, so corrupt data is refused before any existing form is replaced.
  if (transferState() == transferInitial) {
    if (length() == kUndefinedLength && !DcmTransferSyntaxInfo(xfer).isEncapsulated()) {
      printErrorLine("DcmPixelDataElement: ", tag().asText(),
                     " has undefined length, which only an encapsulated transfer syntax allows");
      return record(DcmCondCorruptedData);
    }
    beginReadingForm(xfer);
  }

  if (const Form* form = forms_.current()) {
    return followFragments(form->fragments->read(stream, xfer, groupLengths, maxReadLength));
  }
  return DcmSwitchableBinaryElement::read(stream, xfer, groupLengths, maxReadLength);
}

StatusCondition DcmPixelDataElement::writePixels(DcmWriteForm writeForm, DcmWriteStream& stream,
                                                 DcmXferSyntax xfer, DcmEncodingType encoding) {
  if (transferState() == transferNotInitialised) return record(DcmCondIllegalCall);
  // An element that may not be signed adds nothing to the signature and counts as a success.
  if (writeForm == DcmWriteForm::signature && !tag().mayBeSigned()) return record(StatusNormal);

  // A resumed write finds the same form again, because the current one is preferred.
  Form* form = nullptr;
  RETURN_IF_BAD(record(findFormToWrite(xfer, form)));
  // Null makes the native value current. From here on `dump`, `emitXml` and `loadDeferredValues`
  // also work on the form that was chosen for writing.
  makeCurrent(form);
  // The native value is written alike for storage and for a signature, so `writeForm` matters only
  // to the fragments.
  if (form == nullptr) return DcmSwitchableBinaryElement::write(stream, xfer, encoding);
  return followFragments(form->fragments->writeAs(writeForm, stream, xfer, encoding));
}

StatusCondition DcmPixelDataElement::write(DcmWriteStream& stream, DcmXferSyntax xfer,
                                           DcmEncodingType encoding) {
  return writePixels(DcmWriteForm::stored, stream, xfer, encoding);
}

StatusCondition DcmPixelDataElement::writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                                       DcmEncodingType encoding) {
  return writePixels(DcmWriteForm::signature, stream, xfer, encoding);
}

}  // namespace zolpren
