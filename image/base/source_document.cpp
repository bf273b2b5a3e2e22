/*
 * Gives typed read access to a dataset that is either borrowed or owned. Construction ends in
 * `attach`, which finds the dataset, settles the transfer syntax and then has the pixel data
 * decoded. The getters by tag go through `search`, which drops elements without a value, and most
 * of them then through `readValue`, which copies a result only after a successful read.
 * `transferSyntax_` is shared state: it decides how value lengths are measured, and decoding may
 * change it.
 */
#include "image/base/source_document.h"

#include <utility>

#include "data/dict/tags.h"
#include "data/file/file_format.h"
#include "data/values/pixel/pixel_data_element.h"
#include "image/base/messages.h"

namespace zolpren {
namespace {

/// Reads into a temporary, because an element's getter clears its result when it fails.
template <typename Value, typename Getter, typename... Arguments>
uint32_t readValue(const DcmElement* element, Value& value, Getter getter, Arguments... arguments) {
  if (element == nullptr) return 0;
  Value read{};
  if ((element->*getter)(read, arguments...).good()) {
    value = std::move(read);
  }
  // The count is returned even when the getter failed, so a result above 0 does not prove that
  // `value` was written. A caller that needs a default has to set it beforehand.
  return element->valueMultiplicity();
}

// Asks the element for words first and falls back to its raw bytes only for the VRs listed below.
// Any other kind gives an empty span.
std::span<const uint16_t> wordsOf(const DcmElement& element) {
  std::span<const uint16_t> words;
  if (element.getArrayU16(words).good()) return words;
  // UN is what a US value becomes when it is too long for an explicit length field.
  const DcmVRKind kind = element.kind();
  const bool holdsWords = kind == EVR_SS || kind == EVR_OB || kind == EVR_UN;
  const uint8_t* bytes = holdsWords ? element.valueInByteOrder() : nullptr;
  if (bytes == nullptr) return {};
  // The division drops an odd last byte: 7 bytes give 3 words.
  return {reinterpret_cast<const uint16_t*>(bytes), element.length() / sizeof(uint16_t)};
}

}  // namespace

// Delegates with a null object, so that all fields are set before the load can fail. `XS_Unknown`
// makes `attach` take the syntax that the loaded dataset reports. The file is owned whatever
// `flags` says, as nothing else holds it.
DiSourceDocument::DiSourceDocument(std::string_view fileName, DiDocumentFlag flags,
                                   uint32_t firstFrame, uint32_t frameCount)
    : DiSourceDocument(nullptr, XS_Unknown, flags, firstFrame, frameCount) {
  auto file = std::make_unique<DcmFileFormat>();
  if (file->loadFromFile(fileName).bad()) {
    imageError("can't read file '", fileName, "' !");
    // `file` is freed here and `dataset_` is still null, so later lookups find nothing instead of
    // reading a half-loaded file.
    return;
  }
  owned_ = std::move(file);
  attach(owned_.get());
}

// With `TakeOwnership` the object belongs to the document from the first initialiser on, so it is
// deleted even if `attach` finds no dataset in it.
DiSourceDocument::DiSourceDocument(DcmNode* object, DcmXferSyntax transferSyntax,
                                   DiDocumentFlag flags, uint32_t firstFrame, uint32_t frameCount)
    : owned_(hasFlag(flags, DiDocumentFlag::TakeOwnership) ? object : nullptr),
      transferSyntax_(transferSyntax),
      firstFrame_(firstFrame),
      frameCount_(frameCount),
      flags_(flags) {
  attach(object);
}

// Defined here because the header only forward declares `DcmNode`, and `owned_` needs the complete
// type to delete it.
DiSourceDocument::~DiSourceDocument() = default;

void DiSourceDocument::attach(DcmNode* object) {
  auto* file = nodeCast<DcmFileFormat>(object);
  dataset_ = file != nullptr ? &file->dataset() : nodeCast<DcmItem>(object);
  if (dataset_ == nullptr) return;
  // Only a top-level dataset can tell its original syntax. For a plain item an unknown syntax
  // stays unknown, and a syntax given by the caller is not replaced here.
  const auto* topLevel = nodeCast<DcmDataset>(dataset_);
  if (transferSyntax_ == XS_Unknown && topLevel != nullptr) {
    transferSyntax_ = topLevel->originalTransferSyntax();
  }
  // Has to come after the syntax is settled: the search for pixel data measures the value length
  // in `transferSyntax_`, and the decoding step checks whether that syntax is encapsulated.
  makePixelDataUnencapsulated();
}

void DiSourceDocument::makePixelDataUnencapsulated() {
  DcmNodeStack found;
  if (!searchInto(tag::PixelData, found)) {
    imageError("no pixel data found in DICOM dataset !");
    return;
  }
  DcmNodeStack path;
  path.pushNode(dataset_);
  auto* pixels = nodeCast<DcmPixelDataElement>(path.pushNode(found.topNode()));
  if (pixels == nullptr) {
    return;  // Another element class has no representations; the image checks its VR.
  }
  if (pixels->selectRepresentation(XS_LittleEndianExplicit, nullptr, path).bad()) {
    imageError("cannot change to unencapsulated representation for pixel data !");
  } else if (DcmTransferSyntaxInfo(transferSyntax_).isEncapsulated()) {
    // Only an encapsulated syntax is replaced, since it no longer describes the decoded pixels. An
    // unencapsulated one, such as big endian, stays as it was. After a failure the old syntax is
    // kept, which tells callers that the pixels are still encapsulated.
    transferSyntax_ = XS_LittleEndianExplicit;
  }
}

bool DiSourceDocument::hasValue(const DcmNode* node) const {
  return node != nullptr && node->encodedValueLength(transferSyntax_) > 0;
}

const DcmElement* DiSourceDocument::search(DcmTagId id, const DcmItem* item) const {
  const DcmItem* searched = item != nullptr ? item : dataset_;
  const DcmElement* element = searched != nullptr ? searched->find(id) : nullptr;
  return hasValue(element) ? element : nullptr;
}

bool DiSourceDocument::searchInto(DcmTagId id, DcmNodeStack& stack) const {
  if (stack.isEmpty()) {
    // A null dataset is pushed too and caught by the test of the top node below. This function
    // does not pop the node again when the search fails, so a new search should start with a fresh
    // stack.
    stack.pushNode(dataset_);
  }
  const DcmNode* searched = stack.topNode();
  return searched != nullptr && searched->findTag(id, stack, searchFromStart, false).good() &&
         hasValue(stack.topNode());
}

uint32_t DiSourceDocument::valueCount(DcmTagId id) const {
  const DcmElement* element = search(id);
  return element != nullptr ? element->valueMultiplicity() : 0;
}

uint32_t DiSourceDocument::getValueU16(DcmTagId id, uint16_t& value, uint32_t position,
                                       const DcmItem* item) const {
  return elementValueU16(search(id, item), value, position);
}

uint32_t DiSourceDocument::getValueS16(DcmTagId id, int16_t& value, uint32_t position) const {
  return readValue(search(id), value, &DcmElement::getValueS16, position);
}

uint32_t DiSourceDocument::getValueU32(DcmTagId id, uint32_t& value, uint32_t position) const {
  return readValue(search(id), value, &DcmElement::getValueU32, position);
}

uint32_t DiSourceDocument::getValueS32(DcmTagId id, int32_t& value, uint32_t position) const {
  return readValue(search(id), value, &DcmElement::getValueS32, position);
}

uint32_t DiSourceDocument::getValueF64(DcmTagId id, double& value, uint32_t position) const {
  return readValue(search(id), value, &DcmElement::getValueF64, position);
}

uint32_t DiSourceDocument::getArrayU16(DcmTagId id, std::span<const uint16_t>& words,
                                       const DcmItem* item) const {
  return elementArrayU16(search(id, item), words);
}

uint32_t DiSourceDocument::getText(DcmTagId id, std::string_view& text, const DcmItem* item) const {
  return elementText(search(id, item), text);
}

uint32_t DiSourceDocument::getString(DcmTagId id, PlainString& value, uint32_t position,
                                     const DcmItem* item) const {
  return elementString(search(id, item), value, position);
}

uint32_t DiSourceDocument::getSequence(DcmTagId id, const DcmSequenceOfItems*& sequence) const {
  const auto* found = nodeCast<DcmSequenceOfItems>(search(id));
  // The class alone does not decide: the element must also have the VR SQ. When it is refused,
  // `sequence` keeps its former value.
  if (found == nullptr || found->kind() != EVR_SQ) return 0;
  sequence = found;
  return found->count();
}

uint32_t DiSourceDocument::elementValueU16(const DcmElement* element, uint16_t& value,
                                           uint32_t position) {
  return readValue(element, value, &DcmElement::getValueU16, position);
}

uint32_t DiSourceDocument::elementArrayU16(const DcmElement* element,
                                           std::span<const uint16_t>& words) {
  if (element == nullptr) return 0;
  // Unlike `readValue`, this overwrites the result in any case: an element without usable words
  // leaves `words` empty. Only a null element leaves it untouched.
  words = wordsOf(*element);
  return static_cast<uint32_t>(words.size());
}

uint32_t DiSourceDocument::elementText(const DcmElement* element, std::string_view& text) {
  if (element == nullptr) return 0;
  text = element->text();
  return element->valueMultiplicity();
}

uint32_t DiSourceDocument::elementString(const DcmElement* element, PlainString& value,
                                         uint32_t position) {
  return readValue(element, value, &DcmElement::getValueString, position, true);
}

}  // namespace zolpren
