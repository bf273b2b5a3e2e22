#include "data/tree/node.h"

#include <utility>

#include "data/tree/coding.h"
#include "data/tree/node_stack.h"
#include "support/text/format.h"

namespace zolpren {
namespace {

/// The longest even value that a 16-bit length field can announce.
constexpr uint32_t kMaxShortLength = 0xFFFE;

/// Leaves the container on top of `stack`, and as many more as it takes to find one that has a
/// successor.
StatusCondition stepToNextSibling(DcmNodeStack& stack) {
  while (const DcmNode* finished = stack.popNode()) {
    if (finished->isLeafNode()) return DcmCondIllegalCall;
    if (!stack.isEmpty() && stack.pushNode(stack.topNode()->childAfter(finished)) != nullptr) {
      return StatusNormal;
    }
  }
  return DcmCondTagNotFound;
}

/// How a reader takes a value apart. An opaque value is kept as bytes, whatever they mean.
enum class ValueLayout { opaque, items, text, words16, words32, floats32, floats64, tags };

ValueLayout layoutOf(DcmVRInfo vr) {
  if (vr.isStringVR()) return ValueLayout::text;
  switch (vr.evr()) {
    case EVR_SQ: return ValueLayout::items;
    case EVR_US:
    case EVR_SS:
    case EVR_xs: return ValueLayout::words16;
    case EVR_UL:
    case EVR_SL:
    case EVR_up: return ValueLayout::words32;
    case EVR_FL: return ValueLayout::floats32;
    case EVR_FD: return ValueLayout::floats64;
    case EVR_AT: return ValueLayout::tags;
    default: return ValueLayout::opaque;
  }
}

}  // namespace

StatusCondition DcmNode::checkDictionaryReading(DcmXferSyntax xfer) const {
  if (!DcmTransferSyntaxInfo(xfer).isImplicitVR()) return StatusNormal;
  // No bytes read back as no value under any VR. A sequence without items may still be written
  // with a delimiter.
  if (isLeafNode() && isEmpty()) return StatusNormal;
  const ValueLayout own = layoutOf(tag_.vr());
  if (own == ValueLayout::opaque) return StatusNormal;

  DcmTagDescriptor known = tag_;
  known.assignVR(EVR_unknown);
  known.lookUpDictionary();
  const ValueLayout read = layoutOf(known.vr());
  if (read == ValueLayout::opaque || read == own) return StatusNormal;
  return StatusCondition::compose(DcmCondInvalidVR,
                                  concat("Invalid VR: ", tag_.asText(), " is ", tag_.vr().name(),
                                         ", which implicit VR would read as ", known.vr().name()));
}

DcmNode::~DcmNode() = default;

StatusCondition DcmNode::changeVR(DcmVRKind /*vr*/) { return DcmCondIllegalCall; }

bool DcmNode::mayBeSigned() const { return tag_.mayBeSigned(); }

bool DcmNode::hasUnknownVR() const { return tag_.hasUnknownVR(); }

StatusCondition DcmNode::emitXml(std::ostream& /*out*/, DcmXmlFlags /*flags*/) const {
  return DcmCondIllegalCall;
}

void DcmNode::resetTransfer() { transferState_ = transferInitial; }

void DcmNode::finishTransfer() { transferState_ = transferNotInitialised; }

StatusCondition DcmNode::checkTransfer(const DcmReadStream& stream) const {
  if (transferState_ == transferNotInitialised) return DcmCondIllegalCall;
  return stream.condition();
}

StatusCondition DcmNode::checkTransfer(const DcmWriteStream& stream) const {
  if (transferState_ == transferNotInitialised) return DcmCondIllegalCall;
  return stream.condition();
}

StatusCondition DcmNode::writeAs(DcmWriteForm form, DcmWriteStream& stream, DcmXferSyntax xfer,
                                 DcmEncodingType encoding) {
  return form == DcmWriteForm::stored ? write(stream, xfer, encoding)
                                      : writeForSignature(stream, xfer, encoding);
}

DcmNode* DcmNode::childAfter(const DcmNode* /*child*/) const { return nullptr; }

StatusCondition DcmNode::stepNext(DcmNodeStack& stack, bool intoSub) {
  if (isLeafNode()) return DcmCondTagNotFound;
  if (stack.isEmpty()) {
    stack.pushNode(this);
  }

  DcmNode* next = nullptr;
  if (intoSub && !stack.topNode()->isLeafNode()) {
    next = stack.topNode()->childAfter(nullptr);
  } else if (const DcmNode* current = stack.popNode(); !stack.isEmpty()) {
    next = stack.topNode()->childAfter(current);
  }

  if (stack.pushNode(next) != nullptr) return record(StatusNormal);
  return record(intoSub ? stepToNextSibling(stack) : DcmCondSequenceEnd);
}

StatusCondition DcmNode::findTag(DcmTagId /*id*/, DcmNodeStack& /*stack*/, DcmSearchMode /*mode*/,
                                 bool /*intoSub*/) const {
  return DcmCondTagNotFound;
}

StatusCondition DcmNode::collectErrors(DcmNodeStack& stack) {
  if (error_.bad()) {
    stack.pushNode(this);
  }
  return error_;
}

bool DcmNode::exceedsShortLength() const {
  return length_ > kMaxShortLength && !DcmVRInfo(tag_.vr().encodableVR()).usesExtendedLength();
}

DcmVRInfo DcmNode::headerVR() const {
  return (exceedsShortLength() ? DcmVRInfo(EVR_UN) : tag_.vr()).encodableVR();
}

uint32_t DcmNode::headerSize(DcmXferSyntax xfer) const {
  return DcmTransferSyntaxInfo(xfer).headerSizeForVR(headerVR());
}

StatusCondition DcmNode::writeHeader(DcmWriteStream& stream, DcmXferSyntax xfer,
                                     uint32_t& bytesWritten) const {
  bytesWritten = 0;
  RETURN_IF_BAD(stream.condition());

  DcmHeaderBytes header(xfer);
  header.addTag(tag_);
  const bool explicitVR = DcmTransferSyntaxInfo(xfer).isExplicitVR();
  const DcmVRInfo vr = headerVR();
  if (explicitVR) {
    header.addVR(vr);
  }
  if (explicitVR && !vr.usesExtendedLength()) {
    header.addNumber(static_cast<uint16_t>(length_));
  } else {
    header.addNumber(length_);
  }

  const uint64_t start = stream.position();
  StatusCondition result = header.writeTo(stream);
  bytesWritten = static_cast<uint32_t>(stream.position() - start);
  return result;
}

}  // namespace zolpren
