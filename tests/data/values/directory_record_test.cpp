#include "data/values/directory/directory_record.h"

#include <filesystem>

#include "data/file/file_format.h"
#include "tests/data/values/element_io.h"
#include "tests/fixtures/captured_console.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren::test::values {
namespace {

using enum DcmRecordType;
using Names = std::vector<std::string>;

/// Works in the folder "SET" of a temporary folder, as the root of a file-set.
class DirectoryRecord : public ::testing::Test {
 protected:
  DirectoryRecord() {
    folder_.makeFolder("SET/DIR");
    std::filesystem::current_path(folder_.path("SET"));
  }
  ~DirectoryRecord() override { std::filesystem::current_path(previous_); }

  static void writeImage(const char* path, const char* instance = "1.2.3") {
    DcmFileFormat file;
    ASSERT_GOOD(file.dataset().setElementText(tag::SOPClassUID, "1.2.840.10008.5.1.4.1.1.7"));
    ASSERT_GOOD(file.dataset().setElementText(tag::SOPInstanceUID, instance));
    ASSERT_GOOD(file.saveToFile(path, XS_LittleEndianExplicit));
  }

  /// Adds a record whose file ID is stored as it stands, as if read from a DICOMDIR.
  static DcmDirectoryRecord& add(DcmDirectoryRecord& upper, DcmRecordType type,
                                 std::string_view fileID = {}) {
    auto lower = std::make_unique<DcmDirectoryRecord>(type);
    DcmDirectoryRecord& added = *lower;
    if (!fileID.empty()) {
      EXPECT_GOOD(added.setElementText(tag::ReferencedFileID, fileID));
    }
    EXPECT_GOOD(upper.insertLowerRecord(std::move(lower)));
    return added;
  }

  static std::string textIn(const DcmItem& item, DcmTagId id) {
    return item.containsTag(id) ? allValues(*item.find(id)) : "absent";
  }

  const std::filesystem::path previous_ = std::filesystem::current_path();
  TemporaryFolder folder_;
  CapturedConsole console_;
};

TEST_F(DirectoryRecord, DescribesItsFile) {
  writeImage("DIR/IMG1.");
  const DcmDirectoryRecord record(image, "DIR\\\\IMG1");
  EXPECT_GOOD(record.errorCondition());
  EXPECT_EQ(textIn(record, tag::OffsetOfTheNextDirectoryRecord), "0");
  EXPECT_EQ(record.inUseFlagValue(), 0xFFFF);
  EXPECT_EQ(textIn(record, tag::DirectoryRecordType), "IMAGE");
  EXPECT_EQ(textIn(record, tag::PrivateRecordUID), "absent");
  EXPECT_EQ(textIn(record, tag::ReferencedSOPClassUIDInFile), "1.2.840.10008.5.1.4.1.1.7");
  EXPECT_EQ(textIn(record, tag::ReferencedSOPInstanceUIDInFile), "1.2.3");
  EXPECT_EQ(textIn(record, tag::ReferencedTransferSyntaxUIDInFile), "1.2.840.10008.1.2.1");

  const DcmDirectoryRecord elsewhere("no such type", "dir1\\img-01.dcm", "DIR/IMG1.");
  EXPECT_STREQ(elsewhere.referencedFileID(), "DIR1\\IMG01DCM");
  EXPECT_EQ(textIn(elsewhere, tag::PrivateRecordUID), "");
}

TEST_F(DirectoryRecord, ReportsAMissingFileAndMissingUIDs) {
  const DcmDirectoryRecord missing(image, "DIR\\NONE");
  EXPECT_EQ(missing.errorCondition(), DcmCondFileReadError);
  EXPECT_EQ(missing.referencedFileID(), nullptr);
  EXPECT_EQ(console_.errors(),
            "Error: DcmDirectoryRecord::readSOPandFileElements(): DicomFile \"DIR/NONE\" not "
            "found.\n");

  DcmFileFormat file;
  ASSERT_GOOD(file.metaHeader().setElementText(tag::MediaStorageSOPInstanceUID, "4.5"));
  ASSERT_GOOD(file.dataset().setElementText(tag::PatientID, "1"));
  ASSERT_GOOD(file.saveToFile("BARE", XS_LittleEndianExplicit));
  console_.clear();
  const DcmDirectoryRecord bare(image, "BARE");
  EXPECT_EQ(bare.errorCondition(), DcmCondCorruptedData);
  EXPECT_EQ(textIn(bare, tag::ReferencedSOPClassUIDInFile), "");
  EXPECT_EQ(textIn(bare, tag::ReferencedSOPInstanceUIDInFile), "4.5");
  EXPECT_EQ(console_.errors(),
            "Error: DcmDirectoryRecord::fillElementsAndReadSOP(): I can't find DCM_SOPClassUID in "
            "Dataset [BARE] !\n");
}

TEST_F(DirectoryRecord, TakesItsTypeAndOffsetFromTheStream) {
  const std::string item = "\xfe\xff\0\xe0"s;
  const std::string type =
      "\4\0\x30\x14"
      "CS"s;
  const std::string bytes = "\4\0\x20\x12SQ\0\0\xff\xff\xff\xff"s +
                            (item + "\x0e\0\0\0"s + type + "\6\0STUDY "s) +
                            (item + "\x16\0\0\0"s + type + "\x0e\0STRUCT REPORT "s) +
                            (item + "\x0c\0\0\0"s + type + "\4\0MRDR"s) + (item + "\0\0\0\0"s) +
                            "\xfe\xff\xdd\xe0\0\0\0\0"s;
  DcmDataset dataset;
  ASSERT_GOOD(readFromBytes(dataset, bytes));

  std::vector<std::pair<DcmRecordType, uint32_t>> found;
  for (const DcmItem& next : *dataset.find<DcmSequenceOfItems>(tag::DirectoryRecordSequence)) {
    const auto& record = dynamic_cast<const DcmDirectoryRecord&>(next);
    found.emplace_back(record.recordType(), record.fileOffset());
    EXPECT_EQ(record.numberOfReferencesValue(), 0u);
  }
  EXPECT_EQ(found,
            (decltype(found){{study, 12}, {srDocument, 34}, {mrdr, 64}, {privateRecord, 84}}));
}

TEST_F(DirectoryRecord, EnforcesTheHierarchy) {
  const struct {
    DcmRecordType upper;
    DcmRecordType lower;
    bool allowed;
  } cases[] = {
      {root, patient, true},
      {root, study, false},
      {study, image, false},
      {series, image, true},
      {series, valueMap, true},
      {series, hangingProtocol, false},
      {topic, study, true},
      {mrdr, privateRecord, false},
      {image, privateRecord, true},
      {privateRecord, image, false},
      {DcmRecordType{99}, root, true},
      {series, DcmRecordType{99}, false},
  };
  for (const auto& row : cases) {
    DcmDirectoryRecord upper(row.upper);
    auto lower = std::make_unique<DcmDirectoryRecord>(row.lower);
    EXPECT_EQ(upper.insertLowerRecord(std::move(lower)),
              row.allowed ? StatusNormal : DcmCondIllegalCall)
        << recordTypeName(row.upper) << " above " << recordTypeName(row.lower);
    EXPECT_EQ(upper.lowerRecordCount(), row.allowed ? 1u : 0u);
  }
}

TEST_F(DirectoryRecord, CountsTheReferencesOfAnMRDR) {
  writeImage("SHARED");
  DcmDirectoryRecord shared(mrdr, "SHARED");
  DcmDirectoryRecord record(image);
  ASSERT_GOOD(record.referToMRDR(&shared));
  EXPECT_EQ(record.referToMRDR(&shared), DcmCondIllegalCall);
  EXPECT_EQ(shared.numberOfReferencesValue(), 1u);

  EXPECT_GOOD(record.validateValue(true));
  EXPECT_EQ(record.referencedFileID(), nullptr);
  EXPECT_STREQ(record.effectiveFileID(), "SHARED");
  EXPECT_EQ(record.referencedMRDRFromElement(), &shared);
  EXPECT_EQ(textIn(record, tag::ReferencedSOPInstanceUIDInFile), "1.2.3");

  ASSERT_GOOD(record.assignToFile("SHARED"));
  EXPECT_EQ(record.referencedMRDRFromElement(), nullptr);
  EXPECT_EQ(shared.inUseFlagValue(), 0);
  EXPECT_EQ(shared.decreaseRefNum(), 0u);
  EXPECT_EQ(record.increaseRefNum(), 0u);
  EXPECT_EQ(console_.errors(),
            "Warning: DcmDirectoryRecord::decreaseRefNum() attempt to decrease value lower than "
            "zero\nError: illegal usage of DcmDirectoryRecord::increaseRefNum() - RecordType must "
            "be MRDR\n");
}

TEST_F(DirectoryRecord, CorrectionKeepsTheReferenceToAnUnreadableFile) {
  writeImage("IMG");
  DcmDirectoryRecord record(image, "IMG");
  writeImage("IMG", "7.8");
  EXPECT_GOOD(record.validateValue(true));
  std::filesystem::remove("IMG");
  EXPECT_EQ(record.validateValue(true), DcmCondFileReadError);
  EXPECT_STREQ(record.referencedFileID(), "IMG");
  EXPECT_EQ(textIn(record, tag::ReferencedSOPInstanceUIDInFile), "7.8");
}

TEST_F(DirectoryRecord, CorrectionKeepsAReferenceThroughAnMRDRThatWasRead) {
  writeImage("SHARED");
  DcmFileFormat written;
  auto records = std::make_unique<DcmSequenceOfItems>(tag::DirectoryRecordSequence);
  auto shared = std::make_unique<DcmDirectoryRecord>(mrdr, "SHARED");
  auto image = std::make_unique<DcmDirectoryRecord>(DcmRecordType::image);
  ASSERT_GOOD(image->referToMRDR(shared.get()));
  ASSERT_GOOD(records->appendItem(std::move(shared)));
  ASSERT_GOOD(records->appendItem(std::move(image)));
  ASSERT_GOOD(written.dataset().insert(std::move(records)));
  ASSERT_GOOD(written.saveToFile("DICOMDIR", XS_LittleEndianExplicit));

  DcmFileFormat file;
  ASSERT_GOOD(file.loadFromFile("DICOMDIR"));
  auto* read = dynamic_cast<DcmDirectoryRecord*>(
      file.dataset().find<DcmSequenceOfItems>(tag::DirectoryRecordSequence)->itemAt(1));
  ASSERT_NE(read, nullptr);
  const auto referenceIn = [&] {
    std::vector<std::string> texts;
    for (const DcmTagId id :
         {tag::MRDRDirectoryRecordOffset, tag::ReferencedSOPClassUIDInFile,
          tag::ReferencedSOPInstanceUIDInFile, tag::ReferencedTransferSyntaxUIDInFile}) {
      texts.push_back(textIn(*read, id));
    }
    return texts;
  };
  const std::vector<std::string> before = referenceIn();
  EXPECT_EQ(before[2], "1.2.3");
  EXPECT_NE(before[0], "absent");

  EXPECT_GOOD(read->validateValue(true));
  EXPECT_EQ(referenceIn(), before);
}

TEST_F(DirectoryRecord, PurgeDeletesExactlyTheFilesOfItsSubtree) {
  for (const char* name : {"A", "0123456789ABCDEF", "0123456789ABCDEFG", "OTHER", "SHARED"}) {
    writeImage(("DIR/"s + name).c_str());
  }
  DcmDirectoryRecord shared(mrdr, "DIR\\SHARED");
  DcmDirectoryRecord top(study);
  add(add(top, series), image, "DIR\\OTHER");
  DcmDirectoryRecord& doomed = add(top, series);
  add(add(doomed, image, "DIR\\A"), privateRecord, "DIR\\0123456789ABCDEFG");
  ASSERT_GOOD(add(doomed, image).referToMRDR(&shared));
  dumpTextOf(top);

  EXPECT_GOOD(top.purgeLowerRecordAt(1));
  EXPECT_EQ(top.purgeLowerRecordAt(1), DcmCondIllegalCall);
  EXPECT_EQ(folder_.list("SET/DIR"), (Names{"0123456789ABCDEF", "OTHER", "SHARED"}));
  EXPECT_EQ(top.lowerRecordCount(), 1u);
  EXPECT_EQ(shared.numberOfReferencesValue(), 0u);
}

TEST_F(DirectoryRecord, PurgeReportsAFailureDeepInItsSubtreeAndGoesOn) {
  writeImage("DIR/B");
  DcmDirectoryRecord top(study);
  DcmDirectoryRecord& doomed = add(top, series);
  DcmDirectoryRecord& lost = add(doomed, image, "DIR\\A");
  add(doomed, image, "DIR\\B");
  EXPECT_EQ(lost.deleteReferencedFile(), DcmCondFileWriteError);
  EXPECT_STREQ(lost.referencedFileID(), "DIR\\A");
  EXPECT_EQ(top.purgeLowerRecord(&doomed), DcmCondFileWriteError);
  EXPECT_EQ(folder_.list("SET/DIR"), Names{});
}

TEST_F(DirectoryRecord, NeverTouchesAFileOutsideTheFileSet) {
  writeImage("../x");
  writeImage("INSIDE");
  std::string rooted = folder_.path("x");
  std::ranges::replace(rooted, '/', '\\');
  for (const std::string& fileID :
       {"..\\x"s, "DIR\\..\\..\\x"s, "../x"s, folder_.path("x"), rooted}) {
    SCOPED_TRACE(fileID);
    DcmDirectoryRecord top(study);
    DcmDirectoryRecord& hostile = add(add(top, series, "INSIDE"), image, fileID);
    EXPECT_EQ(hostile.deleteReferencedFile(), DcmCondIllegalCall);
    EXPECT_EQ(hostile.assignToFile(fileID), DcmCondIllegalCall);
    EXPECT_EQ(top.purgeLowerRecordAt(0), DcmCondIllegalCall);
    ASSERT_EQ(top.lowerRecordCount(), 1u);
    EXPECT_EQ(hostile.validateValue(true), DcmCondIllegalCall);
    EXPECT_EQ(textIn(hostile, tag::ReferencedSOPInstanceUIDInFile), "absent");
  }
  EXPECT_EQ(folder_.list(), (Names{"SET", "x"}));
  EXPECT_EQ(folder_.list("SET"), (Names{"DIR", "INSIDE"}));
}

TEST_F(DirectoryRecord, SearchesCopiesAndDumpsItsLowerRecords) {
  DcmDirectoryRecord original(study);
  add(add(original, series), image, "A").setFileOffset(992);
  add(original, visit);
  const DcmDirectoryRecord top = original;
  ASSERT_GOOD(original.clearLowerRecords());

  Names types;
  DcmNodeStack stack;
  for (auto mode = searchFromStart; top.findTag(tag::DirectoryRecordType, stack, mode).good();
       mode = searchContinue) {
    types.push_back(allValues(dynamic_cast<DcmElement&>(*stack.topNode())));
    ASSERT_LT(types.size(), 10u);
  }
  EXPECT_EQ(types, (Names{"STUDY", "SERIES", "IMAGE", "VISIT"}));

  const std::string dump = dumpTextOf(top);
  EXPECT_TRUE(dump.starts_with("(fffe,e000) na \"Directory Record\" STUDY #=4 "));
  EXPECT_NE(dump.find("#  offset=$992  refFileID=\"A\"\n"), std::string::npos);
  EXPECT_NE(dump.find("(fffe,e00d) na \"ItemDelimitationItem for re-encoding\""),
            std::string::npos);
}

}  // namespace
}  // namespace zolpren::test::values
