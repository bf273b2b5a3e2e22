#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "data/base/tag_id.h"
#include "data/base/transfer_syntax.h"
#include "image/base/ref_counted.h"
#include "image/base/vocabulary.h"
#include "support/base/plain_string.h"

namespace zolpren {

class DcmElement;
class DcmItem;
class DcmNode;
class DcmNodeStack;
class DcmSequenceOfItems;

/// The DICOM data behind an image and all its copies, with the frames and flags that the caller
/// chose. Building it makes the pixel data unencapsulated, if that can be done.
///
/// The getters take an element without a value for absent. They return how many values the element
/// has, 0 when it is absent, and write their result only when the value could be read. They look
/// in `item`, or for null in the dataset, and never inside sequences.
class DiSourceDocument : public DiRefCountedObject {
 public:
  /// Loads a file. When that fails the document has no dataset.
  explicit DiSourceDocument(std::string_view fileName, DiDocumentFlag flags = DiDocumentFlag::None,
                            uint32_t firstFrame = 0, uint32_t frameCount = 0);

  /// Over a file format or a dataset, which must outlive the document unless `flags` hand it over
  /// with `TakeOwnership`. `XS_Unknown` means the syntax that it was read in.
  explicit DiSourceDocument(DcmNode* object, DcmXferSyntax transferSyntax = XS_Unknown,
                            DiDocumentFlag flags = DiDocumentFlag::None, uint32_t firstFrame = 0,
                            uint32_t frameCount = 0);
  ~DiSourceDocument() override;

  /// Null when there is none.
  DcmItem* dataset() const { return dataset_; }

  /// Still an encapsulated one only when the pixel data could not be decoded.
  DcmXferSyntax transferSyntax() const { return transferSyntax_; }

  /// Counted from 0; a count of 0 means all frames up to the last.
  uint32_t firstFrame() const { return firstFrame_; }
  uint32_t frameCount() const { return frameCount_; }
  DiDocumentFlag flags() const { return flags_; }

  /// Null when the element is absent.
  const DcmElement* search(DcmTagId id, const DcmItem* item = nullptr) const;

  /// Looks in the node on top of `stack`, or in the dataset when the stack is empty, and leaves
  /// the element on top.
  bool searchInto(DcmTagId id, DcmNodeStack& stack) const;

  uint32_t valueCount(DcmTagId id) const;

  uint32_t getValueU16(DcmTagId id, uint16_t& value, uint32_t position = 0,
                       const DcmItem* item = nullptr) const;
  uint32_t getValueS16(DcmTagId id, int16_t& value, uint32_t position = 0) const;
  uint32_t getValueU32(DcmTagId id, uint32_t& value, uint32_t position = 0) const;
  uint32_t getValueS32(DcmTagId id, int32_t& value, uint32_t position = 0) const;
  uint32_t getValueF64(DcmTagId id, double& value, uint32_t position = 0) const;

  /// The value as 16-bit words, whether it is coded as US, SS, OW or OB. They lie in the element.
  /// Returns their number, which is 0 for an element of another kind.
  uint32_t getArrayU16(DcmTagId id, std::span<const uint16_t>& words,
                       const DcmItem* item = nullptr) const;

  /// The whole text, which lies in the element; empty for an element that holds no text.
  uint32_t getText(DcmTagId id, std::string_view& text, const DcmItem* item = nullptr) const;

  /// One value, without the blanks that its VR declares insignificant.
  uint32_t getString(DcmTagId id, PlainString& value, uint32_t position = 0,
                     const DcmItem* item = nullptr) const;

  /// Returns the number of items; 0 for an element that is no sequence.
  uint32_t getSequence(DcmTagId id, const DcmSequenceOfItems*& sequence) const;

  /// The same getters for an element at hand, which may be null.
  static uint32_t elementValueU16(const DcmElement* element, uint16_t& value,
                                  uint32_t position = 0);
  static uint32_t elementArrayU16(const DcmElement* element, std::span<const uint16_t>& words);
  static uint32_t elementText(const DcmElement* element, std::string_view& text);
  static uint32_t elementString(const DcmElement* element, PlainString& value,
                                uint32_t position = 0);

 private:
  void attach(DcmNode* object);
  void makePixelDataUnencapsulated();
  bool hasValue(const DcmNode* node) const;

  std::unique_ptr<DcmNode> owned_;
  DcmItem* dataset_ = nullptr;
  DcmXferSyntax transferSyntax_;
  uint32_t firstFrame_;
  uint32_t frameCount_;
  DiDocumentFlag flags_;
};

}  // namespace zolpren
