#include "data/base/tag.h"

#include <gtest/gtest.h>

#include "data/base/conditions.h"
#include "data/base/switches.h"
#include "data/dict/global_dictionary.h"
#include "data/dict/tags.h"
#include "tests/fixtures/conditions.h"
#include "tests/fixtures/scoped_setting.h"

namespace zolpren {
namespace {

static_assert(tag::PatientsName == DcmTagId(0x0010, 0x0010));
static_assert(tag::OverlayData.inGroup(0x6002) == DcmTagId(0x6002, 0x3000));
static_assert(DcmTagId(0x0008, 0xFFFF) < DcmTagId(0x0009, 0x0000));

TEST(TagId, PrintsInLowerCase) {
  EXPECT_EQ(DcmTagId(0xFFFF, 0x0000).asText(), "(ffff,0000)");
  EXPECT_EQ(DcmTagId().asText(), R"((????,????))");
}

TEST(TagId, KnowsWhatASignatureLeavesOut) {
  const DcmTagId leftOut[] = {{0x0010, 0x0000}, {0x0008, 0x0001}, {0x0007, 0x0010},
                              {0xFFFA, 0x0001}, {0x4FFE, 0x0001}, {0xFFFC, 0xFFFC},
                              {0xFFFE, 0xE00D}, {0xFFFE, 0xE0DD}};
  for (const DcmTagId id : leftOut) {
    EXPECT_FALSE(id.mayBeSigned()) << id;
  }
  for (const DcmTagId id : {tag::ImageType, tag::Item, DcmTagId(0x4FFE, 0x0002)}) {
    EXPECT_TRUE(id.mayBeSigned()) << id;
  }
}

TEST(TagDescriptor, TakesVRAndNameFromTheDictionary) {
  const DcmTagDescriptor descriptor = tag::PatientsName;
  EXPECT_GOOD(descriptor.error());
  EXPECT_EQ(descriptor.evr(), EVR_PN);
  EXPECT_STREQ(descriptor.tagName(), "PatientsName");
  EXPECT_TRUE(descriptor.mayBeSigned());
  EXPECT_EQ(DcmTagDescriptor(tag::PatientsName, EVR_LO).evr(), EVR_LO);
}

TEST(TagDescriptor, StaysUnknownUntilItIsGivenAVR) {
  DcmTagDescriptor descriptor(0x0029, 0x1077);
  EXPECT_EQ(descriptor.error(), DcmCondInvalidTag);
  EXPECT_STREQ(descriptor.tagName(), "Unknown Tag & Data");
  EXPECT_FALSE(descriptor.mayBeSigned());
  {
    const test::ScopedSetting asOB(enableUnknownVRWriting, false);
    EXPECT_FALSE(descriptor.hasUnknownVR());
  }
  descriptor.assignVR(EVR_US);
  EXPECT_GOOD(descriptor.error());
  descriptor.assignVR(EVR_unknown);
  EXPECT_EQ(descriptor.error(), DcmCondInvalidVR);
}

TEST(TagDescriptor, ACreatorRenewsTheNameButNotTheVR) {
  const DcmDictionaryEntry entry({{0x0029}, {0x0010}, EVR_DS, "Dose", {1}, "PRIVATE", "ZARVO 1"});
  globalDataDictionary().lockForWriting().storeEntry(entry);
  globalDataDictionary().releaseLock();

  DcmTagDescriptor descriptor(0x0029, 0x1110);
  const DcmTagDescriptor withoutCreator = descriptor;
  EXPECT_STREQ(descriptor.tagName(), "Unknown Tag & Data");
  descriptor.setPrivateCreator("ZARVO 1");
  EXPECT_STREQ(descriptor.tagName(), "Dose");
  EXPECT_EQ(descriptor.evr(), EVR_unknown);
  descriptor.lookUpDictionary();
  EXPECT_EQ(descriptor.evr(), EVR_DS);
  EXPECT_EQ(withoutCreator.privateCreator(), nullptr);

  globalDataDictionary().lockForWriting().discardEntry(entry);
  globalDataDictionary().releaseLock();
}

TEST(TagDescriptor, ReadsNumbersAndNames) {
  const struct {
    const char* text;
    StatusCondition result;
    DcmTagId id;
  } cases[] = {
      {"7fe0,0010", StatusNormal, {0x7FE0, 0x0010}},
      {"PixelData", StatusNormal, {0x7FE0, 0x0010}},
      {"AccessionNumber", StatusNormal, {0x0008, 0x0050}},  // Begins with hexadecimal digits.
      {"OverlayRows", StatusNormal, {0x6000, 0x0010}},
      {"NoSuchAttribute", DcmCondTagNotFound, {}},
      {"0010,", DcmCondTagNotFound, {}},
      {"10010,0010", StatusIllegalParameter, {}},
      {"", StatusIllegalParameter, {}},
  };
  for (const auto& [text, result, expected] : cases) {
    DcmTagId id;
    EXPECT_EQ(DcmTagDescriptor::fromName(text, id), result) << text;
    EXPECT_EQ(id, expected) << text;
  }
}

}  // namespace
}  // namespace zolpren
