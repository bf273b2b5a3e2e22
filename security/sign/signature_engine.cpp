// The two sequences of the attached item: finding, numbering and removing their items.

#include "security/sign/signature_engine.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <utility>

#include "data/dict/tags.h"
#include "data/stream/memory_streams.h"
#include "data/tree/sequence.h"
#include "security/sign/mac_encoder.h"

namespace zolpren {
namespace {

constexpr size_t kMacIdCount = 65536;

constexpr DcmTagId kSequences[] = {tag::DigitalSignaturesSequence, tag::MACParametersSequence};

/// Every change that any engine makes to any MAC parameters, so that the positions that an engine
/// has noted are never trusted after another engine has signed or removed.
constinit std::atomic<uint64_t> parameterChanges{0};

bool usesMacId(const DcmSequenceOfItems& sequence, uint16_t macId) {
  return std::any_of(sequence.begin(), sequence.end(), [macId](const DcmItem& item) {
    return SigSignatureEngine::readMacId(item) == macId;
  });
}

void removeAllWithMacId(DcmSequenceOfItems& sequence, uint16_t macId) {
  for (uint32_t index = sequence.count(); index-- > 0;) {
    if (SigSignatureEngine::readMacId(*sequence.itemAt(index)) == macId) sequence.remove(index);
  }
}

/// A value that a system without the tag in its dictionary kept as UN, read as the sequence that
/// the dictionary names: in implicit VR little endian, whatever the syntax around it (PS3.5
/// 6.2.2). Null when the value cannot be had or is not exactly a run of items.
std::unique_ptr<DcmSequenceOfItems> readAsSequence(const DcmElement& unknown) {
  std::span<const uint8_t> bytes;
  if (unknown.getArrayU8(bytes).bad()) return nullptr;
  auto sequence = std::make_unique<DcmSequenceOfItems>(DcmTagDescriptor(unknown.tag().id(), EVR_SQ),
                                                       static_cast<uint32_t>(bytes.size()));
  DcmMemoryReadStream stream;
  stream.attachBuffer(std::as_bytes(bytes));
  stream.markEndOfData();
  sequence->resetTransfer();
  const StatusCondition result = sequence->read(stream, XS_LittleEndianImplicit);
  sequence->finishTransfer();
  if (result.bad() || !stream.atEnd()) return nullptr;
  return sequence;
}

}  // namespace

void SigSignatureEngine::attachToItem(DcmItem* item) {
  deselectSignature();
  item_ = item;
  macParameterPositions_ = {};
}

uint32_t SigSignatureEngine::signatureCount() const {
  const DcmSequenceOfItems* signatures = findSequence(tag::DigitalSignaturesSequence);
  return signatures ? signatures->count() : 0;
}

StatusCondition SigSignatureEngine::selectSignatureAt(uint32_t index) {
  deselectSignature();
  selectedSignature_ = signatureAt(index);
  if (!selectedSignature_) return DcmCondIllegalCall;
  selectedMacParameters_ = findMacParameters(readMacId(*selectedSignature_));
  selectedCertificate_.emplace().readFromItem(*selectedSignature_).ignore();
  return StatusNormal;
}

void SigSignatureEngine::deselectSignature() {
  selectedSignature_ = nullptr;
  selectedMacParameters_ = nullptr;
  selectedCertificate_.reset();
}

StatusCondition SigSignatureEngine::removeSignatureAt(uint32_t index) {
  deselectSignature();
  if (!signatureAt(index)) return DcmCondIllegalCall;

  DcmSequenceOfItems* signatures = findSequence(tag::DigitalSignaturesSequence);
  const uint16_t macId = readMacId(*signatures->remove(index));
  DcmSequenceOfItems* parameters = findSequence(tag::MACParametersSequence);
  if (parameters && !usesMacId(*signatures, macId)) removeAllWithMacId(*parameters, macId);
  noteParameterChange();

  removeSequenceIfEmpty(tag::DigitalSignaturesSequence);
  removeSequenceIfEmpty(tag::MACParametersSequence);
  return StatusNormal;
}

StatusCondition SigSignatureEngine::allocateMacId(uint16_t& macId) const {
  macId = UINT16_MAX;
  if (!item_) return DcmCondIllegalCall;

  std::bitset<kMacIdCount> used;
  for (const DcmTagId id : kSequences) {
    const DcmSequenceOfItems* sequence = findSequence(id);
    if (!sequence) continue;
    for (const DcmItem& item : *sequence) {
      used.set(readMacId(item));
    }
  }
  for (size_t candidate = 0; candidate < kMacIdCount; ++candidate) {
    if (used[candidate]) continue;
    macId = static_cast<uint16_t>(candidate);
    return StatusNormal;
  }
  return SigCondNoMoreMacIds;
}

uint16_t SigSignatureEngine::readMacId(const DcmItem& item) {
  uint16_t macId = 0;
  return item.findValueU16(tag::MACIDNumber, macId).good() ? macId : uint16_t{0};
}

DcmItem* SigSignatureEngine::firstSignedItem(DcmItem& root, DcmNodeStack& stack) {
  stack.removeAll();
  stack.pushNode(&root);
  return nextSignedItem(root, stack);
}

DcmItem* SigSignatureEngine::nextSignedItem(DcmItem& root, DcmNodeStack& stack) {
  // An engine that read a value held as UN has put the sequence in its place: the walk goes on
  // from there, and never touches the value that is gone.
  if (stack.depth() >= 2) {
    auto* signedItem = nodeCast<DcmItem>(stack.nodeAt(1));
    DcmElement* current = signedItem ? signedItem->find(tag::DigitalSignaturesSequence) : nullptr;
    if (current != nullptr && current != stack.topNode()) {
      stack.popNode();
      stack.pushNode(current);
    }
  }
  if (root.findTag(tag::DigitalSignaturesSequence, stack, searchContinue).bad()) return nullptr;
  auto* owner = nodeCast<DcmItem>(stack.nodeAt(1));
  return owner && (owner->kind() == EVR_item || owner->kind() == EVR_dataset) ? owner : nullptr;
}

DcmSequenceOfItems* SigSignatureEngine::findSequence(DcmTagId id) const {
  DcmElement* element = item_ ? item_->find(id) : nullptr;
  if (!element) return nullptr;
  if (!element->isLeafNode() || !element->hasUnknownVR()) {
    auto* sequence = nodeCast<DcmSequenceOfItems>(element);
    return sequence && sequence->kind() == EVR_SQ ? sequence : nullptr;
  }
  std::unique_ptr<DcmSequenceOfItems> read = readAsSequence(*element);
  DcmSequenceOfItems* sequence = read.get();
  if (!sequence || item_->insert(std::move(read), /*replaceOld=*/true).bad()) return nullptr;
  return sequence;
}

bool SigSignatureEngine::holdsUnreadableSequence() const {
  // Only looks, so that a refusal leaves a readable value beside an unreadable one as it was.
  return std::ranges::any_of(kSequences, [this](DcmTagId id) {
    const DcmElement* element = item_->find(id);
    if (!element) return false;
    if (element->isLeafNode() && element->hasUnknownVR()) return !readAsSequence(*element);
    return findSequence(id) == nullptr;
  });
}

DcmItem* SigSignatureEngine::signatureAt(uint32_t index) const {
  DcmSequenceOfItems* signatures = findSequence(tag::DigitalSignaturesSequence);
  return signatures ? signatures->itemAt(index) : nullptr;
}

DcmItem* SigSignatureEngine::findMacParameters(uint16_t macId) {
  DcmSequenceOfItems* parameters = findSequence(tag::MACParametersSequence);
  if (!parameters) return nullptr;
  ParameterPositions& noted = macParameterPositions_;
  // A noted position that still holds its MAC ID is trusted whatever other engines did elsewhere,
  // so that their work costs this one nothing; a miss is believed only while nothing has changed.
  // Where an ID occurred twice, a change may have moved a later one to the noted position; engines
  // add no such ID, so only a file's own can.
  const uint64_t changes = parameterChanges.load();
  if (noted.sequence == parameters && noted.count == parameters->count()) {
    const bool unchanged = noted.changes == changes;
    if (unchanged || noted.distinct) {
      if (DcmItem* found = noted.itemFor(*parameters, macId)) return found;
    }
    if (unchanged) return nullptr;
  }
  noted = {parameters, parameters->count(), changes, true, {}};
  uint32_t position = 0;
  for (const DcmItem& item : *parameters) {
    noted.distinct &= noted.positions.try_emplace(readMacId(item), position++).second;
  }
  return noted.itemFor(*parameters, macId);
}

DcmItem* SigSignatureEngine::ParameterPositions::itemFor(DcmSequenceOfItems& parameters,
                                                         uint16_t macId) const {
  const auto found = positions.find(macId);
  if (found == positions.end()) return nullptr;
  DcmItem* item = parameters.itemAt(found->second);
  return item && readMacId(*item) == macId ? item : nullptr;
}

void SigSignatureEngine::noteParameterChange() { ++parameterChanges; }

StatusCondition SigSignatureEngine::appendToSequence(DcmTagId id, std::unique_ptr<DcmItem> item) {
  if (DcmSequenceOfItems* sequence = findSequence(id)) return sequence->appendItem(std::move(item));
  auto sequence = std::make_unique<DcmSequenceOfItems>(DcmTagDescriptor(id, EVR_SQ));
  RETURN_IF_BAD(sequence->appendItem(std::move(item)));
  return item_->insert(std::move(sequence));
}

StatusCondition SigSignatureEngine::appendSignature(std::unique_ptr<DcmItem> signature,
                                                    std::unique_ptr<DcmItem> parameters) {
  const bool hadParameters = findSequence(tag::MACParametersSequence) != nullptr;
  noteParameterChange();
  RETURN_IF_BAD(appendToSequence(tag::MACParametersSequence, std::move(parameters)));
  StatusCondition joined = appendToSequence(tag::DigitalSignaturesSequence, std::move(signature));
  if (joined.good()) return joined;

  DcmSequenceOfItems* sequence = findSequence(tag::MACParametersSequence);
  if (!hadParameters) {
    item_->remove(tag::MACParametersSequence);
  } else if (sequence && sequence->count() > 0) {
    sequence->remove(sequence->count() - 1);
  }
  return joined;
}

void SigSignatureEngine::removeSequenceIfEmpty(DcmTagId id) {
  const DcmSequenceOfItems* sequence = findSequence(id);
  if (sequence && sequence->count() == 0) item_->remove(id);
}

StatusCondition SigSignatureEngine::computeMac(DcmItem& signatureItem, SigMAC& mac,
                                               DcmXferSyntax xfer,
                                               const DcmTagValueElement* tagList,
                                               DcmTagValueElement& signedTags, Buffer& digest) {
  RETURN_IF_BAD(mac.startDigest());
  SigMACEncoder encoder;
  encoder.setDumpFile(dumpFile_);
  RETURN_IF_BAD(encoder.encodeItem(*item_, mac, xfer, signedTags, tagList));
  RETURN_IF_BAD(encoder.encodeSignatureItem(signatureItem, mac, xfer));
  RETURN_IF_BAD(encoder.finish(mac));
  RETURN_IF_BAD(digest.allocate(mac.macLength()));
  return mac.finishDigest(digest.as<uint8_t>());
}

}  // namespace zolpren
