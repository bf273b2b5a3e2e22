// A directory record as a node, and the records below it. directory_record_file.cpp has its
// attributes and the file that it refers to.
#include "data/values/directory/directory_record.h"

#include <ostream>
#include <utility>

#include "data/dict/tags.h"
#include "data/stream/read_stream.h"
#include "data/values/directory/file_id.h"
#include "support/console/console.h"

namespace zolpren {

DcmDirectoryRecord::DcmDirectoryRecord()
    : DcmDirectoryRecord(DcmTagDescriptor(tag::Item, EVR_na)) {}

// The lower records live in a sequence of their own, outside the item's elements, so reading,
// searching, validating, error collection and dumping each need a second step that takes them in.
DcmDirectoryRecord::DcmDirectoryRecord(const DcmTagDescriptor& tag, uint32_t length)
    : DcmItem(tag, length), lowerRecords_({tag::DirectoryRecordSequence, EVR_SQ}) {}

DcmDirectoryRecord::DcmDirectoryRecord(DcmRecordType type, std::string_view fileID,
                                       std::string_view sourceFile)
    : DcmDirectoryRecord() {
  // The delegated constructor leaves the type private, so the real one must be stored before the
  // attributes are filled. A constructor returns no condition, hence `setError`; the root is not
  // filled.
  type_ = type;
  setSourceFileName(sourceFile);
  if (type != DcmRecordType::root) setError(fillElementsAndReadSOP(fileID, sourceFile));
}

DcmDirectoryRecord::DcmDirectoryRecord(std::string_view typeName, std::string_view fileID,
                                       std::string_view sourceFile)
    : DcmDirectoryRecord(recordTypeFromName(typeName), fileID, sourceFile) {}

std::unique_ptr<DcmNode> DcmDirectoryRecord::duplicate() const {
  return std::make_unique<DcmDirectoryRecord>(*this);
}

DcmDirectoryRecord* DcmDirectoryRecord::lowerRecordAt(uint32_t index) {
  auto* lower = nodeCast<DcmDirectoryRecord>(lowerRecords_.itemAt(index));
  // The condition is set on success too, so an earlier failure does not linger after a good
  // lookup.
  setError(lower != nullptr ? StatusNormal : DcmCondIllegalCall);
  return lower;
}

// A null result is not turned into an error here, unlike in `lowerRecordAt`, so a loop can simply
// end on it.
DcmDirectoryRecord* DcmDirectoryRecord::lowerRecordAfter(const DcmDirectoryRecord* lower) {
  setError(lowerRecords_.errorCondition());
  return nodeCast<DcmDirectoryRecord>(lowerRecords_.childAfter(lower));
}

StatusCondition DcmDirectoryRecord::insertLowerRecord(std::unique_ptr<DcmDirectoryRecord>&& lower,
                                                      uint32_t index, bool before) {
  if (!lower) return errorCondition();
  // The type is checked before the record is moved, so a refused one still belongs to the caller.
  // A patient below a series is refused, for instance, while an image there is accepted.
  RETURN_IF_BAD(record(mayStandBelow(type_, lower->type_)));
  return record(lowerRecords_.insert(std::move(lower), index, before));
}

StatusCondition DcmDirectoryRecord::insertLowerRecordAtCursor(
    std::unique_ptr<DcmDirectoryRecord>&& lower, bool before) {
  if (!lower) return errorCondition();
  RETURN_IF_BAD(record(mayStandBelow(type_, lower->type_)));
  return record(lowerRecords_.insertAtCursor(std::move(lower), before));
}

// Taking the record by value means that the caller has given it up even when the insertion fails.
// No hierarchy check is made.
StatusCondition DcmDirectoryRecord::insertLowerRecordUnchecked(
    std::unique_ptr<DcmDirectoryRecord> lower, uint32_t index) {
  return record(lowerRecords_.insert(std::move(lower), index));
}

std::unique_ptr<DcmDirectoryRecord> DcmDirectoryRecord::removeLowerRecordAt(uint32_t index) {
  return removeLowerRecord(lowerRecordAt(index));
}

std::unique_ptr<DcmDirectoryRecord> DcmDirectoryRecord::removeLowerRecord(
    const DcmDirectoryRecord* lower) {
  auto removed = nodeCast<DcmDirectoryRecord>(lower ? lowerRecords_.remove(*lower) : nullptr);
  setError(removed ? StatusNormal : DcmCondIllegalCall);
  return removed;
}

StatusCondition DcmDirectoryRecord::clearLowerRecords() {
  return record(lowerRecords_.makeEmpty());
}

// A dry run over the whole subtree, made before `purgeFiles` deletes anything. A record with an
// MRDR skips its own check because its file will not be deleted; an absent file ID becomes empty
// text, which passes.
StatusCondition DcmDirectoryRecord::checkPurgeable() const {
  if (mrdr_ == nullptr) RETURN_IF_BAD(checkFileID(textOrEmpty(referencedFileID())));
  for (const DcmItem& lower : lowerRecords_) {
    RETURN_IF_BAD(nodeCast<DcmDirectoryRecord>(&lower)->checkPurgeable());
  }
  return StatusNormal;
}

StatusCondition DcmDirectoryRecord::purgeFiles() {
  // The MRDR is tested before it is released, so a shared file loses a reference instead of being
  // deleted.
  StatusCondition result = mrdr_ == nullptr ? deleteReferencedFile() : StatusNormal;
  releaseMRDR();
  for (DcmItem& lower : lowerRecords_) {
    // A failure does not stop the loop; the remaining files are still tried, and the first failure
    // is the one reported.
    result.keepFirstFailure(nodeCast<DcmDirectoryRecord>(&lower)->purgeFiles());
  }
  return result;
}

StatusCondition DcmDirectoryRecord::purgeLowerRecordAt(uint32_t index) {
  return purgeLowerRecord(lowerRecordAt(index));
}

StatusCondition DcmDirectoryRecord::purgeLowerRecord(const DcmDirectoryRecord* lower) {
  // If any file ID in the subtree is refused, this returns while the records and files are all
  // still in place.
  if (lower != nullptr) RETURN_IF_BAD(record(lower->checkPurgeable()));
  // From here the local pointer owns the subtree and destroys it on return, even if some files
  // could not be deleted. For null, the removal leaves `DcmCondIllegalCall`, which the next line
  // returns.
  const auto removed = removeLowerRecord(lower);
  return removed ? record(removed->purgeFiles()) : errorCondition();
}

StatusCondition DcmDirectoryRecord::read(DcmReadStream& stream, DcmXferSyntax xfer,
                                         DcmGroupLengthEncoding groupLengths,
                                         uint32_t maxReadLength) {
  if (transferState() == transferNotInitialised) return record(DcmCondIllegalCall);
  if (transferState() == transferInitial) {
    // Reading may resume over several calls, so the offset is taken only in the initial state. The
    // stream has already passed the item header: at position 408, after a header of 8 bytes, the
    // record began at 400.
    fileOffset_ = static_cast<uint32_t>(stream.position() - kItemHeaderSize);
  }
  if (transferState() != transferReady) {
    RETURN_IF_BAD(DcmItem::read(stream, xfer, groupLengths, maxReadLength));
  }
  // Private doubles as "not known yet", so a type given at construction is kept. This must follow
  // the item's read, since the type comes from an element, and only an MRDR has a count to
  // restore.
  if (type_ == DcmRecordType::privateRecord) {
    type_ = recordTypeFromElement();
    if (type_ == DcmRecordType::mrdr) referenceCount_ = numberOfReferencesValue();
  }
  return record(StatusNormal);
}

StatusCondition DcmDirectoryRecord::validateValue(bool correct) {
  // Refilling comes first so that the checks below see the new attributes. Its failure also takes
  // precedence over `DcmCondCorruptedData`.
  StatusCondition result =
      correct && type_ != DcmRecordType::root ? refreshFromFile() : StatusNormal;
  // Both parts are validated before the results are combined; a short circuit would leave the
  // lower records uncorrected whenever this record is invalid.
  const bool ownValid = DcmItem::validateValue(correct).good();
  const bool lowerValid = lowerRecords_.validateValue(correct).good();
  if (!ownValid || !lowerValid) result.keepFirstFailure(DcmCondCorruptedData);
  return record(result);
}

StatusCondition DcmDirectoryRecord::findTag(DcmTagId id, DcmNodeStack& stack, DcmSearchMode mode,
                                            bool intoSub) const {
  StatusCondition result = DcmItem::findTag(id, stack, mode, intoSub);
  if (result.good() || lowerRecords_.count() == 0) return result;

  // A continued search that is not at this record is already among the lower ones.
  if (mode != searchContinue || stack.topNode() == this) {
    stack.pushNode(const_cast<DcmSequenceOfItems*>(&lowerRecords_));
  }
  result = lowerRecords_.findTag(id, stack, mode, intoSub);
  // The sequence stays on the stack only after a hit, where it is part of the path to the node
  // found.
  if (result.bad()) stack.popNode();
  return result;
}

StatusCondition DcmDirectoryRecord::collectErrors(DcmNodeStack& stack) {
  // Two variables rather than one `&&` of calls, so that errors below are collected even when this
  // record has some.
  const bool ownGood = DcmItem::collectErrors(stack).good();
  const bool lowerGood = lowerRecords_.collectErrors(stack).good();
  return ownGood && lowerGood ? StatusNormal : DcmCondCorruptedData;
}

void DcmDirectoryRecord::dump(std::ostream& out, DcmPrintFlags flags, int level,
                              const char* pixelFileName, int32_t* pixelCounter) const {
  printLine(out, flags, level,
            concat(R"("Directory Record" )", recordTypeName(type_), " #=", count()));

  PlainString details = concat("#  offset=$", fileOffset_);
  if (mrdr_ != nullptr) details += concat("  refMRDR=$", mrdr_->fileOffset_);
  if (type_ == DcmRecordType::mrdr) details += concat("  refCount=", referenceCount_);
  if (const char* fileID = effectiveFileID()) details += concat(R"(  refFileID=")", fileID, '"');
  printIndentation(out, flags, level);
  writeLine(out, details);

  elements().dump(out, flags, level + 1, pixelFileName, pixelCounter);
  if (lowerRecords_.count() > 0) lowerRecords_.dump(out, flags, level + 1);

  // The delimiter line closes every dumped record, whatever its length; the wording tells an
  // undefined length from a defined one.
  const DcmTagDescriptor delimiter(tag::ItemDelimitationItem);
  printLine(out, flags, level,
            length() == kUndefinedLength ? R"("ItemDelimitationItem")"
                                         : R"("ItemDelimitationItem for re-encoding")",
            &delimiter);
}

}  // namespace zolpren
