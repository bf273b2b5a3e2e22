/*
 * Pins down the text, number, path and file name helpers by comparing their results with literal
 * values, many of them at a limit. Tables drive several of the conversions, and some reuse one
 * output object across rows, so a result appended to the previous one would show. The path and
 * file name tests work on real files in a temporary folder, and some also change the working
 * directory or TMPDIR for the process.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

#include "support/text/crc32.h"
#include "support/text/numbers.h"
#include "support/util/file_and_text_util.h"
#include "support/util/file_names.h"
#include "tests/fixtures/scoped_setting.h"
#include "tests/fixtures/temporary_folder.h"

namespace zolpren {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using Util = FileAndTextUtil;

TEST(Numbers, AreRangeCheckedAndNeverWrap) {
  EXPECT_EQ(parseLeadingInteger<uint16_t>(" +65535x"), 65535);
  // One past the 16-bit maximum gives nullopt, where wrapping would give 0.
  EXPECT_EQ(parseLeadingInteger<uint16_t>("65536"), std::nullopt);
  EXPECT_EQ(parseLeadingInteger<uint32_t>("-1"), std::nullopt);
  EXPECT_EQ(parseLeadingInteger<uint32_t>("-0"), 0U);
  EXPECT_EQ(parseLeadingInteger<int32_t>("-2147483648"), INT32_MIN);
  EXPECT_EQ(parseLeadingInteger<int32_t>("-2147483649"), std::nullopt);
  // This is 2^64 + 1, which would wrap to 1.
  EXPECT_EQ(parseLeadingInteger<uint64_t>("18446744073709551617"), std::nullopt);
  EXPECT_EQ(parseLeadingInteger<int32_t>("+-1"), std::nullopt);
  // No hexadecimal digit follows the prefix, so the result is the lone 0 before the x.
  EXPECT_EQ(parseLeadingInteger<int32_t>("0xg", NumberBase::byPrefix), 0);
  EXPECT_EQ(parseWholeInteger<uint16_t>("7fE0", NumberBase::hexadecimal), 0x7FE0);
  EXPECT_EQ(parseWholeInteger<uint16_t>("1 "), std::nullopt);
}

TEST(FloatText, ReadsKnownValues) {
  const std::pair<const char*, double> numbers[] = {
      {" 1.5e3", 1500},
      {"-.25", -0.25},
      {"+12abc", 12},
      {"5.e", 5},
      {"0x10", 0},
      {"0000000000000000001", 1},
      {"1.23456789e-301", 1.23456789e-301},
      {"0e400", 0},
      {"-1e400", -HUGE_VAL},
      {"1e-400", 0},
      {"0.001e99999999999", HUGE_VAL},
  };
  bool success = false;
  for (const auto& [text, value] : numbers) {
    // Out of range text still counts as success: -1e400 gives minus infinity and 1e-400 gives 0.
    // Hexadecimal is not read, so 0x10 stops at the x.
    EXPECT_EQ(Util::atof(text, &success), value) << text;
    EXPECT_TRUE(success) << text;
  }
  for (const char* text : {"", "abc", ".", "--1", "inf", "nan", "e5"}) {
    EXPECT_EQ(Util::atof(text, &success), 0) << text;
    EXPECT_FALSE(success) << text;
  }
}

TEST(FloatText, WritesKnownValues) {
  using namespace float_format;
  const struct {
    double value;
    uint32_t flags;
    // A minimum, not a limit. Zeros go between sign and digits, as in -0005.25, leftAdjust
    // overrides zeroPad, and -inf stays unpadded even at 9.
    uint32_t width;
    // Negative values act as 6. Exact ties round up, so 0.1953125 becomes 0.195313, and a carry
    // can change the exponent, as when 9.9996e-100 becomes 1.000e-99.
    int precision;
    const char* text;
  } cases[] = {
      {0.5, fixed, 0, 0, "1"},
      {0.1953125, fixed, 0, -1, "0.195313"},
      {-0.001, fixed, 0, 2, "0.00"},
      {99.996, fixed, 0, 2, "100.00"},
      {1234.5, general, 0, 3, "1.23e+03"},
      {1234567, upperCase, 0, 6, "1.23457E+06"},
      {999999.5, general, 0, -7, "1e+06"},
      {0.0001, general, 0, -1, "0.0001"},
      {0.00001, general, 0, -1, "1e-05"},
      {0, general, 0, -1, "0"},
      {100, alternate, 0, 4, "100.0"},
      {0, exponential, 0, 2, "0.00e+00"},
      {9.9996e-100, exponential, 0, 3, "1.000e-99"},
      {-5.25, fixed | zeroPad, 8, 2, "-0005.25"},
      {2, fixed | alternate | leftAdjust | zeroPad, 4, 0, "2.  "},
      {2.5, general, 5, -1, "  2.5"},
      {-HUGE_VAL, general, 9, -1, "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Util::ftoa(c.value, c.flags, c.width, c.precision), c.text);
  }
  EXPECT_EQ(Util::ftoa(1e308, fixed, 0, 500).length(), 309U + 1 + 500);
  char cut[4];
  Util::ftoa(cut, sizeof cut, 3.14159, fixed | leftAdjust, 1000);
  EXPECT_STREQ(cut, "3.1");
}

TEST(Text, BoundedCopiesReportTheFullLength) {
  char text[5] = "hi";
  EXPECT_EQ(Util::strlcat(text, "world", sizeof text), 7U);
  // A size of 0 writes nothing, so the check below still sees what strlcat left: four characters
  // and the terminator.
  EXPECT_EQ(Util::strlcpy(text, "hello", 0), 5U);
  EXPECT_STREQ(text, "hiwo");
  EXPECT_TRUE(Util::checkCharSet("1.2", "0123456789."));
  EXPECT_FALSE(Util::checkCharSet("1", ""));
}

TEST(Text, BecomesMarkup) {
  const std::string_view source = "<a b='\"'>&\r\n\n\xE9";
  const std::string start = "&lt;a b=&apos;&quot;&apos;&gt;&amp;";
  PlainString out;
  EXPECT_EQ(Util::convertToMarkupString(source, out, true, true), start + "&#13;&#10;&#10;&#233;");
  // CR LF counts as one break here, so three control characters yield two breaks, whereas the call
  // above gives each its own numeric reference.
  EXPECT_EQ(Util::convertToMarkupString(source, out, false, false, true),
            start + "<br>\n<br>\n\xE9");
  EXPECT_EQ(Util::convertToMarkupString(source, out, false, false), start + "&para;&para;\xE9");
}

TEST(Text, Base64MatchesRfc4648) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}};
  PlainString text;
  Buffer bytes;
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Util::encodeBase64(bytesOf(plain), text), encoded);
    Util::decodeBase64(encoded, bytes);
    EXPECT_EQ(textOf(bytes.bytes()), plain);
  }
  // A width of 4 puts a line break after each four characters, the last group included, and
  // decoding skips those breaks.
  EXPECT_EQ(Util::encodeBase64(bytesOf("foobar"), text, 4), "Zm9v\nYmFy\n");
  EXPECT_EQ(Util::decodeBase64(text, bytes), 6U);
}

// The register starts at zero and the result is not inverted, so this differs from the usual
// CRC-32 of abc, 0x352441c2.
TEST(Crc32, HasNoInversions) { EXPECT_EQ(Crc32::compute(bytesOf("abc")), 0xca6598d0); }

TEST(Paths, AreCombined) {
  EXPECT_EQ(joinPath("a//", "b"), "a/b");
  EXPECT_EQ(joinPath("//", "b"), "/b");
  EXPECT_EQ(joinPath("a", "."), "a");
  EXPECT_EQ(joinPath("a", "/b"), "/b");
  EXPECT_EQ(joinPath("", "b"), "./b");
}

TEST(Paths, AreSearchedWithoutFollowingLinks) {
  const test::TemporaryFolder folder;
  for (const char* name : {"b.dcm", "a/c.dcm", "a/plain", "dir.dcm/d.dcm"}) {
    folder.write(name, "");
  }
  // Points back to the parent folder, so a search that followed it would reach the same files
  // again through a/loop.
  std::filesystem::create_directory_symlink("..", folder.path("a/loop"));

  LinkedList<PlainString> files;
  EXPECT_EQ(Util::searchDirectoryRecursively("a", files, "", folder.path()), 2U);
  EXPECT_THAT(files, ElementsAre("a/c.dcm", "a/plain"));

  files.clear();
  const auto previous = std::filesystem::current_path();
  // This search is given no base folder, so it depends on the working directory, which is put back
  // before the check.
  std::filesystem::current_path(folder.path());
  Util::searchDirectoryRecursively(".", files, "*.dcm");
  std::filesystem::current_path(previous);
  // The folder dir.dcm matches the pattern but is entered, not listed. The order counts too: a
  // folder's own files come before those of its subfolders.
  EXPECT_THAT(files, ElementsAre("b.dcm", "a/c.dcm", "dir.dcm/d.dcm"));
}

TEST(FileNames, SkipThoseThatExist) {
  const test::TemporaryFolder folder;
  const UniqueFileNameCreator creator;
  PlainString first;
  PlainString second;
  ASSERT_TRUE(creator.makeFilename(0, folder.path(), "SC", ".dcm", first));
  EXPECT_THAT(first.str(), MatchesRegex(".*/SC[0-9a-f]{8}[0-9a-f]{8}\\.dcm"));
  // Occupies the first name, so the next call with the same arguments has to find another.
  folder.write(first, "");
  ASSERT_TRUE(creator.makeFilename(0, folder.path(), "SC", ".dcm", second));
  EXPECT_NE(first, second);
  EXPECT_FALSE(creator.makeFilename(0, first, "below a file", "", second));

  const test::ScopedEnvironment temporary("TMPDIR", folder.path());
  // TMPDIR wins over the folder argument, and the prefix is cut to five characters.
  EXPECT_THAT(tempnamEmulation("/", "abcdefg")->str(),
              MatchesRegex(folder.path() + "/abcde[0-9a-f]{4}[0-9]{5,}"));
}

}  // namespace
}  // namespace zolpren
