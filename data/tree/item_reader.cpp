/*
 * Reads the elements of an item one by one from a stream that may run dry at any point, and files
 * them in ascending tag order without duplicates. A call either parses a header and creates an
 * element or takes up the one that a suspended read left in `pending_`. Once its value has been
 * read, or has failed, the element is appended to the list or, if its tag comes too late, set
 * aside in `stragglers_`. `finish` merges those in, so the list is complete only after that call.
 */
#include "data/tree/item_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/dict/tags.h"
#include "data/tree/coding.h"
#include "data/tree/element_factory.h"
#include "support/console/console.h"

namespace zolpren {
namespace {

/// Where the fields lie in a header.
constexpr size_t kVROffset = 4;
// Bytes 6 and 7 hold the length for a VR with a short length field. For the others they are
// reserved, and a four-byte length follows at byte 8.
constexpr size_t kShortLengthOffset = 6;

void warnOfNonStandardVR(const DcmTagDescriptor& elementTag, std::string_view letters) {
  printErrorLine("DcmItem: Non-standard VR '", letters, "' encountered while parsing attribute ",
                 elementTag.asText(), ", assuming ", elementTag.vr().usesExtendedLength() ? 4 : 2,
                 " byte length field");
}

}  // namespace

void warnOfTagOrder(DcmTagId id) {
  printErrorLine("DcmItem: Dataset not in ascending tag order, at element ", id.asText());
}

/// Consumes a whole header or nothing, and leaves the stream's mark before it. `elementTag` must be
/// a new descriptor.
StatusCondition DcmItemReader::readElementHeader(DcmReadStream& stream, DcmXferSyntax xfer,
                                                 DcmTagDescriptor& elementTag,
                                                 uint32_t& length) const {
  const DcmTransferSyntaxInfo syntax(xfer);
  const DcmByteOrder order = syntax.byteOrder();
  if (order == BO_unknown) return DcmCondIllegalCall;

  std::array<std::byte, kLongHeaderSize> storage;
  const std::span<std::byte> header(storage);
  // The mark lets the header be given back whole, both below and in `beginElement`.
  stream.setMark();
  // Eight bytes cover an implicit header and a short explicit one. Only the long explicit form
  // needs the second read further down.
  RETURN_IF_BAD(readAllOrNothing(stream, header.first(kShortHeaderSize), DcmCondEndOfStream));

  // Under explicit VR the dictionary is needed only to tell the tags that carry no VR.
  const DcmTagId id = decodeTag(header, order);
  elementTag.copyTagGroupElement(id);
  if (syntax.isImplicitVR() || id.groupNumber() == tag::Item.groupNumber()) {
    elementTag.lookUpDictionary();
  }

  // Item and delimiter tags carry no VR even under explicit VR, so their length takes all four
  // bytes after the tag.
  if (syntax.isImplicitVR() || elementTag.evr() == EVR_na) {
    length = decodeNumber<uint32_t>(header.subspan(kTagKeySize), order);
  } else {
    const std::string_view letters = textOf(header.subspan(kVROffset, 2));
    elementTag.assignVR(DcmVRInfo::fromHeader(letters[0], letters[1]));
    if (elementTag.vr().usesExtendedLength()) {
      const std::span<std::byte> field = header.subspan(kShortHeaderSize);
      if (StatusCondition result = readAllOrNothing(stream, field); result.bad()) {
        // The first eight bytes were already consumed. Without going back, the next attempt would
        // start in the middle of this header.
        stream.rewindToMark();
        return result;
      }
      length = decodeNumber<uint32_t>(field, order);
    } else {
      length = decodeNumber<uint16_t>(header.subspan(kShortLengthOffset), order);
    }
    if (!elementTag.vr().isStandardVR()) {
      warnOfNonStandardVR(elementTag, letters);
    }
  }

  // A private tag can be identified only together with its creator, so the dictionary is asked
  // again once that is known. Under explicit VR the VR from the header stands.
  if (auto creator = id.hasOddGroup() ? creators_.findPrivateCreator(id) : nullptr) {
    elementTag.sharePrivateCreator(std::move(creator));
    if (syntax.isImplicitVR()) {
      elementTag.lookUpDictionary();
    }
  }
  if (isOddLength(length)) {
    printErrorLine("DcmItem: Length of attribute ", elementTag.asText(), " is odd");
  }
  return StatusNormal;
}

StatusCondition DcmItemReader::beginElement(DcmReadStream& stream, DcmXferSyntax xfer) {
  DcmTagDescriptor elementTag;
  uint32_t length = 0;
  RETURN_IF_BAD(readElementHeader(stream, xfer, elementTag, length));

  bool converted = false;
  StatusCondition result = createElementForVR(pending_, elementTag, length, &creators_, converted);
  if (result.good()) {
    // Kept in a member because a resumed read does not pass here again. A converted element has
    // its value read as implicit little endian, whatever syntax surrounds it.
    pendingXfer_ = converted ? XS_LittleEndianImplicit : xfer;
  } else if (result == DcmCondInvalidTag) {
    stream.rewindToMark();
    printErrorLine("DcmItem: Parse error while parsing attribute ", elementTag.asText());
  } else if (result != DcmCondItemEnd) {
    // The end of an item is the one bad result that passes without a message, as it is how a
    // delimited item normally finishes.
    printErrorLine("DcmItem: Parse error in sequence item, found ", elementTag.asText(),
                   " instead of an item delimiter");
  }
  return result;
}

StatusCondition DcmItemReader::readChildElement(DcmObjectList& elements, DcmReadStream& stream,
                                                DcmXferSyntax xfer,
                                                DcmGroupLengthEncoding groupLengths,
                                                uint32_t maxReadLength) {
  if (pending_ == nullptr) {
    RETURN_IF_BAD(beginElement(stream, xfer));
  }
  StatusCondition result = pending_->read(stream, pendingXfer_, groupLengths, maxReadLength);
  // An element whose value failed to read is filed as well. Only a suspended one stays in hand.
  if (result != DcmCondStreamSuspended) {
    keepPending(elements);
  }
  return result;
}

/// Files the element in hand, unless its tag has been seen: the first occurrence wins.
void DcmItemReader::keepPending(DcmObjectList& elements) {
  std::unique_ptr<DcmElement> element = std::move(pending_);
  const DcmTagId id = element->tag().id();
  // An equal tag does not count as in order, which sends it to the duplicate check.
  const bool inOrder = elements.isEmpty() || elements.end()[-1]->tag() < id;
  // After 10, 20, 30, another 20 is dropped, 25 is set aside, and a second 25 is found among the
  // stragglers. The cursor's result is used unchecked because the list is not empty here and ends
  // at or beyond this tag.
  if (!inOrder && (elements.moveCursorToTag(id)->tag() == id || stragglers_.contains(id))) {
    printErrorLine("DcmItem: Element ", id.asText(),
                   " found twice in one dataset/item, ignoring second entry");
    return;
  }

  // This follows the duplicate check, so that an ignored element cannot change the known creators,
  // and precedes the moves that give the element away.
  creators_.updateCache(element.get());
  if (inOrder) {
    elements.appendNode(std::move(element));
  } else {
    warnOfTagOrder(id);
    stragglers_.emplace(id, std::move(element));
  }
}

void DcmItemReader::finish(DcmObjectList& elements) {
  // An element left by an interrupted read may itself be a straggler, so it is filed before the
  // merge.
  if (pending_ != nullptr) {
    keepPending(elements);
  }
  if (stragglers_.empty()) return;

  DcmObjectList::Nodes nodes = elements.exchangeNodes();
  const std::ptrdiff_t inOrder = std::ssize(nodes);
  for (auto& [id, element] : stragglers_) {
    nodes.push_back(std::move(element));
  }
  stragglers_.clear();
  // Both runs are sorted: the list by the append rule, the stragglers by their map. With 10, 30,
  // 40 and stragglers 20, 35, the boundary is 3 and the result 10, 20, 30, 35, 40.
  std::inplace_merge(nodes.begin(), nodes.begin() + inOrder, nodes.end(),
                     [](const auto& a, const auto& b) { return a->tag() < b->tag(); });
  elements.exchangeNodes(std::move(nodes));
}

}  // namespace zolpren
