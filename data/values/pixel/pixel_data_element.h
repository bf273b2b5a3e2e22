#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>

#include "data/tree/node_stack.h"
#include "data/values/binary/switchable_binary_element.h"
#include "data/values/pixel/representation_list.h"

namespace zolpren {

/// Pixel Data (7FE0,0010), which can hold the same pixels in several forms at once: the native one
/// as the element's own value, and compressed ones as fragment sequences.
///
/// The original form is the one that was read or set, the current one that last selected or
/// written. A form is named by a transfer syntax and encoding settings, which may be null; every
/// native syntax names the native form. Measuring and writing never convert: a form that is not
/// held is `DcmCondRepresentationNotFound`.
class DcmPixelDataElement : public DcmSwitchableBinaryElement {
 public:
  explicit DcmPixelDataElement(const DcmTagDescriptor& tag, uint32_t length = 0);

  /// Makes a form current, converting the original with a registered codec if need be; without one
  /// the result is `DcmCondRepresentationFixed`. `path` leads from the dataset to this element.
  StatusCondition selectRepresentation(DcmXferSyntax xfer, const DcmEncodingSettings* settings,
                                       const DcmNodeStack& path);
  bool canSelectRepresentation(DcmXferSyntax xfer,
                               const DcmEncodingSettings* settings = nullptr) const;

  /// Here alone, null settings match any.
  bool holdsRepresentation(DcmXferSyntax xfer, const DcmEncodingSettings* settings = nullptr) const;

  /// The sequence is borrowed for as long as the element keeps that form.
  StatusCondition getFragmentSequence(DcmXferSyntax xfer, const DcmEncodingSettings* settings,
                                      DcmFragmentSequence*& fragments);

  /// The native form gives explicit VR little endian and no settings.
  void currentRepresentationKey(DcmXferSyntax& xfer, const DcmEncodingSettings*& settings) const;
  void originalRepresentationKey(DcmXferSyntax& xfer, const DcmEncodingSettings*& settings) const;

  /// Replaces all forms by a compressed one; null `fragments` count as an empty sequence.
  void setOriginalEncapsulated(DcmXferSyntax xfer, const DcmEncodingSettings* settings,
                               std::unique_ptr<DcmFragmentSequence> fragments);

  void keepOnlyCurrentRepresentation() { keepOnly(forms_.current()); }
  void keepOnlyOriginalRepresentation() { keepOnly(forms_.original()); }

  /// Deletes the original and makes this held form the original; `DcmCondIllegalCall` if it is.
  StatusCondition replaceOriginalRepresentation(DcmXferSyntax xfer,
                                                const DcmEncodingSettings* settings = nullptr);

  /// The original cannot be dropped, nor a native form that is absent:
  /// `DcmCondRepresentationFixed`.
  StatusCondition dropRepresentation(DcmXferSyntax xfer,
                                     const DcmEncodingSettings* settings = nullptr);

  /// Gives the current form, which must be a compressed one, a clone of `settings`.
  StatusCondition setCurrentSettings(const DcmEncodingSettings* settings);

  /// Has the native form written in encapsulated syntaxes too, as an icon image may be. Reading a
  /// native value in such a syntax sets this.
  void setWriteUnencapsulated(bool flag) { writeUnencapsulated_ = flag; }

  /// Once these have succeeded, the native form is the only one.
  StatusCondition setArrayU8(std::span<const uint8_t> values) override;
  StatusCondition setArrayU16(std::span<const uint16_t> values) override;
  StatusCondition adoptArray(Buffer values) override;
  StatusCondition makeEmpty() override;

  /// These replace the native form and keep the others.
  StatusCondition allocateByteArray(size_t count, std::span<uint8_t>& bytes) override;
  StatusCondition allocateWordArray(size_t count, std::span<uint16_t>& words) override;

  /// From other Pixel Data it copies all forms.
  StatusCondition assignFrom(const DcmNode& source) override;

  /// Sets the VR of the native form.
  StatusCondition changeVR(DcmVRKind vr) override;

  std::unique_ptr<DcmNode> duplicate() const override;
  DcmVRKind kind() const override { return EVR_PixelData; }

  /// These three concern the current form.
  StatusCondition loadDeferredValues() override;
  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;
  StatusCondition emitXml(std::ostream& out, DcmXmlFlags flags = 0) const override;

  uint64_t encodedSizeWithHeader(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                                 DcmEncodingType encoding = lengthUndefined) const override;
  uint64_t encodedValueLength(DcmXferSyntax xfer = XS_LittleEndianImplicit,
                              DcmEncodingType encoding = lengthUndefined) const override;
  bool canEncodeIn(DcmXferSyntax newXfer, DcmXferSyntax oldXfer = XS_Unknown) const override;

  void resetTransfer() override;
  void finishTransfer() override;
  /// Fragments, an undefined length, in a syntax that is not encapsulated are
  /// `DcmCondCorruptedData`: no syntax could write them as they are.
  StatusCondition read(DcmReadStream& stream, DcmXferSyntax xfer,
                       DcmGroupLengthEncoding groupLengths = groupLengthUnchanged,
                       uint32_t maxReadLength = kDefaultMaxReadLength) override;
  StatusCondition write(DcmWriteStream& stream, DcmXferSyntax xfer,
                        DcmEncodingType encoding = lengthUndefined) override;
  StatusCondition writeForSignature(DcmWriteStream& stream, DcmXferSyntax xfer,
                                    DcmEncodingType encoding = lengthUndefined) override;

 private:
  using Form = DcmStoredRepresentation;

  /// Null stands for the native form.
  void makeCurrent(Form* form);
  void keepOnly(Form* form);
  void dropForm(const Form* form);

  void makeNativeTheOnlyForm();
  void dropNativeForm();
  void noteAllocatedValue();
  bool usesNativeForm(DcmXferSyntax xfer) const;

  StatusCondition decodeOriginal(const DcmNodeStack& path);
  StatusCondition recodeOriginal(DcmXferSyntax xfer, const DcmEncodingSettings* settings,
                                 const DcmNodeStack& path);
  StatusCondition encodeNativeForm(DcmXferSyntax xfer, const DcmEncodingSettings* settings,
                                   const DcmNodeStack& path);
  StatusCondition storeConverted(DcmXferSyntax xfer, const DcmEncodingSettings* settings,
                                 std::unique_ptr<DcmFragmentSequence> fragments);

  StatusCondition findFormToWrite(DcmXferSyntax xfer, Form*& form) const;
  void beginReadingForm(DcmXferSyntax xfer);
  StatusCondition followFragments(StatusCondition result);
  StatusCondition writePixels(DcmWriteForm writeForm, DcmWriteStream& stream, DcmXferSyntax xfer,
                              DcmEncodingType encoding);

  DcmRepresentationList forms_;
  DcmVRKind nativeVR_;
  bool nativePresent_ = false;  ///< When it is not, the element's own value is empty.
  bool writeUnencapsulated_ = false;
};

}  // namespace zolpren
