#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "data/tree/item.h"
#include "data/tree/sequence.h"
#include "data/values/directory/record_type.h"

namespace zolpren {

/// One record of a DICOMDIR: an item of the Directory Record Sequence, which may refer to a file,
/// directly or through an MRDR, and may have records below it.
///
/// The lower records are owned, copied deeply and not written with the record. An MRDR is borrowed
/// and must outlive the record; neither copying nor destroying a record changes its count.
///
/// File IDs are resolved by `buildFilePath`, so one that could lead out of the file-set is
/// `DcmCondIllegalCall` and touches nothing. An empty file ID or file name means none.
class DcmDirectoryRecord : public DcmItem {
 public:
  static constexpr uint32_t kAtEnd = DcmSequenceOfItems::kAtEnd;

  /// A record to be read, which is private until its type is known.
  DcmDirectoryRecord();
  explicit DcmDirectoryRecord(const DcmTagDescriptor& tag, uint32_t length = 0);

  /// Any type but the root is filled by `fillElementsAndReadSOP`; ask `errorCondition()`.
  explicit DcmDirectoryRecord(DcmRecordType type, std::string_view fileID = {},
                              std::string_view sourceFile = {});
  explicit DcmDirectoryRecord(std::string_view typeName, std::string_view fileID = {},
                              std::string_view sourceFile = {});

  DcmRecordType recordType() const { return type_; }

  /// Where the record's item tag stood in the stream that it was read from.
  uint32_t fileOffset() const { return fileOffset_; }
  void setFileOffset(uint32_t offset) { fileOffset_ = offset; }

  /// The file that the record was made from, if that is not the one its file ID names; else null.
  const char* sourceFileName() const { return sourceFile_.empty() ? nullptr : sourceFile_.c_str(); }
  void setSourceFileName(std::string_view name) { sourceFile_ = name; }

  // The referenced file. The root has none: `DcmCondIllegalCall`.

  /// Both release an MRDR that the record referred through, and fill the record anew. Referring to
  /// the same MRDR again is `DcmCondIllegalCall`.
  StatusCondition assignToFile(std::string_view fileID, std::string_view sourceFile = {});
  StatusCondition referToMRDR(DcmDirectoryRecord* mrdr);
  DcmDirectoryRecord* referencedMRDR() const { return mrdr_; }

  /// Sets the attributes that every record has, and those that describe its file, which is read
  /// from `sourceFile` if that is given. Without `fileID` the file is that of the MRDR, if any.
  /// A file that cannot be loaded gives its condition and leaves the record without a reference;
  /// one that lacks a UID is `DcmCondCorruptedData`.
  StatusCondition fillElementsAndReadSOP(std::string_view fileID, std::string_view sourceFile = {});

  /// Deletes the file that the record's own file ID names, and then empties the ID. A failure is
  /// `DcmCondFileWriteError`.
  StatusCondition deleteReferencedFile();

  /// The record's own file ID, or that of its MRDR if it has one; null when absent or empty.
  const char* referencedFileID() const;
  const char* effectiveFileID() const;

  /// These return the new count of an MRDR, and keep its attributes in step. On any other record
  /// they print an error and leave `DcmCondIllegalCall` in `errorCondition()`.
  uint32_t increaseRefNum();
  uint32_t decreaseRefNum();

  // The record's attributes, one by one. An absent number reads as 0.

  StatusCondition setRecordTypeElement(DcmRecordType type);
  DcmRecordType recordTypeFromElement();
  StatusCondition setReferencedFileIDElement(std::string_view fileID);
  DcmDirectoryRecord* referencedMRDRFromElement() const;
  StatusCondition setInUseFlag(uint16_t flag);
  uint16_t inUseFlagValue() const;
  StatusCondition setNumberOfReferences(uint32_t count);
  uint32_t numberOfReferencesValue() const;

  // The records below this one. Where there is no such record the result is null, or
  // `DcmCondIllegalCall`.

  uint32_t lowerRecordCount() const { return lowerRecords_.count(); }
  DcmDirectoryRecord* lowerRecordAt(uint32_t index);

  /// The first one for null.
  DcmDirectoryRecord* lowerRecordAfter(const DcmDirectoryRecord* lower);

  /// These take `lower` over and place it as `DcmSequenceOfItems::insert` does. A type that
  /// `mayStandBelow` refuses stays with the caller; null changes nothing.
  StatusCondition insertLowerRecord(std::unique_ptr<DcmDirectoryRecord>&& lower,
                                    uint32_t index = kAtEnd, bool before = false);
  StatusCondition insertLowerRecordAtCursor(std::unique_ptr<DcmDirectoryRecord>&& lower,
                                            bool before = false);
  StatusCondition insertLowerRecordUnchecked(std::unique_ptr<DcmDirectoryRecord> lower,
                                             uint32_t index = kAtEnd);

  /// These hand the record to the caller.
  std::unique_ptr<DcmDirectoryRecord> removeLowerRecordAt(uint32_t index);
  std::unique_ptr<DcmDirectoryRecord> removeLowerRecord(const DcmDirectoryRecord* lower);

  /// These delete the record, all below it and their files; a file behind an MRDR only loses a
  /// reference. They go on after a file that cannot be deleted, and return the first failure.
  StatusCondition purgeLowerRecordAt(uint32_t index);
  StatusCondition purgeLowerRecord(const DcmDirectoryRecord* lower);

  /// Deletes the records, but no files.
  StatusCondition clearLowerRecords();

  // The operations of every node, which take in the lower records.

  std::unique_ptr<DcmNode> duplicate() const override;
  DcmVRKind kind() const override { return EVR_dirRecord; }

  /// `correct` fills the record anew from its file; if that cannot be loaded, the reference stays.
  StatusCondition validateValue(bool correct = false) override;

  void dump(std::ostream& out, DcmPrintFlags flags = 0, int level = 0,
            const char* pixelFileName = nullptr, int32_t* pixelCounter = nullptr) const override;
  StatusCondition read(DcmReadStream& stream, DcmXferSyntax xfer,
                       DcmGroupLengthEncoding groupLengths = groupLengthUnchanged,
                       uint32_t maxReadLength = kDefaultMaxReadLength) override;
  StatusCondition findTag(DcmTagId id, DcmNodeStack& stack, DcmSearchMode mode = searchFromStart,
                          bool intoSub = true) const override;
  StatusCondition collectErrors(DcmNodeStack& stack) override;

 private:
  struct FileReference;

  StatusCondition locateFile(std::string_view fileID, std::string_view sourceFile,
                             FileReference& reference) const;
  StatusCondition readSOPandFileElements(FileReference& reference) const;
  StatusCondition setStructureElements();
  StatusCondition setReferenceElements(const FileReference& reference);
  StatusCondition copyUIDsFrom(const FileReference& reference);
  StatusCondition refreshFromFile();

  bool requireMRDR(std::string_view operation) const;
  void releaseMRDR();

  StatusCondition checkPurgeable() const;
  StatusCondition purgeFiles();

  DcmRecordType type_ = DcmRecordType::privateRecord;
  PlainString sourceFile_;
  DcmSequenceOfItems lowerRecords_;
  DcmDirectoryRecord* mrdr_ = nullptr;
  uint32_t referenceCount_ = 0;
  uint32_t fileOffset_ = 0;
};

}  // namespace zolpren
