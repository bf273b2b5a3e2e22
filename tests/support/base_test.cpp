/*
 * Pins down the behaviour of four basic value types: status conditions, plain strings, linked
 * lists and buffers. Each test builds its own objects and shares only constants with the others.
 * Many checks mark where a type departs from its standard counterpart, or feed an object a piece
 * of itself, so they show which habits from the standard library do not carry over.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <iomanip>
#include <memory>
#include <sstream>
#include <unordered_set>

#include "support/base/buffer.h"
#include "support/base/linked_list.h"
#include "support/base/plain_string.h"
#include "support/base/status.h"
#include "tests/fixtures/conditions.h"

namespace zolpren {
namespace {

using ::testing::ElementsAre;
using namespace std::string_literals;
using namespace std::string_view_literals;

constexpr auto npos = PlainString::npos;
constexpr StatusConstant kFailure{StatusModule::data, 5, Status::error, "constant text"};

// Each of the three unequal conditions changes one thing only: the severity, the code or the
// module.
TEST(StatusCondition, EqualityLooksAtEverythingButTheText) {
  const auto composed = StatusCondition::compose(kFailure, "own text");
  EXPECT_EQ(composed, kFailure);
  EXPECT_STREQ(composed.text(), "own text");
  EXPECT_NE(composed, StatusCondition::compose(StatusModule::data, 5, Status::fatal, ""));
  EXPECT_NE(composed, StatusCondition::compose(StatusModule::data, 6, Status::error, ""));
  EXPECT_NE(composed, StatusCondition::compose(StatusModule::network, 5, Status::error, ""));
  // The module takes the upper 16 bits and the code the lower 16: module 1 and code 5 give
  // 0x00010005.
  EXPECT_EQ(kFailure.codeAndModule(), 0x00010005U);
}

TEST(StatusCondition, CopiesShareAConstantAndOutliveAComposedOriginal) {
  StatusCondition copy = kFailure;
  // Both texts are plain character pointers, so this compares addresses: the copy points to the
  // constant's own text.
  EXPECT_EQ(StatusCondition(copy).text(), kFailure.text());
  {
    const auto original = StatusCondition::compose(kFailure, "gone soon");
    copy = original;
  }
  const StatusCondition& same = copy;
  // An assignment to itself, which must not release the text before taking it over.
  copy = same;
  EXPECT_STREQ(copy.text(), "gone soon");
}

// The second step returns kFailure, so the last return is never reached. A later good condition
// does not replace the failure already kept.
TEST(StatusCondition, TheFirstFailureWins) {
  const auto steps = []() -> StatusCondition {
    RETURN_IF_BAD(StatusNormal);
    RETURN_IF_BAD(kFailure);
    return StatusIllegalParameter;
  };
  StatusCondition result;
  result.keepFirstFailure(steps());
  result.keepFirstFailure(StatusNormal);
  EXPECT_EQ(result, kFailure);
}

// The view and the string both hold four characters, yet only the two before the NUL count.
// Appending a NUL or padding with NULs therefore adds no length, and a null pointer reads as empty
// text.
TEST(PlainString, EndsAtTheFirstNul) {
  EXPECT_EQ(PlainString("ab\0c"sv).length(), 2U);
  EXPECT_EQ(PlainString("ab\0c"s).length(), 2U);
  EXPECT_EQ(PlainString("ab\0c", 4).length(), 2U);
  EXPECT_EQ((PlainString("ab") += '\0').length(), 2U);
  EXPECT_EQ(PlainString("ab").resize(5).length(), 2U);
  const char* none = nullptr;
  EXPECT_STREQ(PlainString(none).append(none).c_str(), "");
}

TEST(PlainString, Edits) {
  EXPECT_EQ(PlainString("abc").erase(1, 100), "a");
  EXPECT_EQ(PlainString("abc").replace(1, 1, "XY"), "aXYc");
  EXPECT_EQ(PlainString("abc").replace(1, npos, "XY"), "aXY");
  EXPECT_EQ(PlainString("abc").insert(1, PlainString("wxyz"), 1, 2), "axybc");
  EXPECT_EQ(PlainString("ab").resize(5, 'x'), "abxxx");
  // A start past the end gives empty text, where std::string would throw.
  EXPECT_EQ(PlainString("abc").substr(7), "");
  PlainString text = "long enough to need the heap";
  // Source and destination are the same object. The 28 characters are doubled to 56, and the 8
  // from position 24 are the last word of the first copy and the first word of the second.
  text.append(text).assign(text, 24, 8);
  EXPECT_EQ('<' + text + ">", "<heaplong>");
}

// An empty search text is never found, where std::string would answer 0. The last two searches
// look only before the given position: from 3, the "b" at 3 is skipped and the one at 1 found.
TEST(PlainString, SearchesDifferFromTheStandardOnes) {
  const PlainString text = "abcb";
  EXPECT_EQ(text.find(""), npos);
  EXPECT_EQ(text.find_first_not_of(""), npos);
  EXPECT_EQ(text.find('x'), npos);
  EXPECT_EQ(text.find("cx", 0, 1), 2U);
  EXPECT_EQ(text.rfind('b', 3), 3U);
  EXPECT_EQ(text.find_last_of('b', 3), 1U);
  EXPECT_EQ(text.find_last_not_of('b', 2), 0U);
}

TEST(PlainString, ComparesWithEveryKindOfText) {
  const PlainString text = "ab";
  EXPECT_TRUE(text == "ab"sv && "ab"s == text && "ab" == text && text != 'a');
  // Bytes compare as unsigned: as a signed char, 0xE9 would be negative and sort before "a".
  EXPECT_TRUE(text < "\xE9" && "aa"sv < text && text <= PlainString("ab"));
  // When one text begins the other, the result is the difference in length: 2 - 4.
  EXPECT_EQ(text.compare("abcd"), -2);
  EXPECT_TRUE(std::unordered_set<PlainString>{text}.contains("ab"));
}

// The width limits the first word to "hel" and is then used up, so the second read takes "lo" and
// stops at the space.
TEST(PlainString, StreamsReadWordsAndWriteWithoutPadding) {
  std::istringstream in("  hello world");
  PlainString first;
  PlainString second;
  in >> std::setw(3) >> first >> second;
  std::ostringstream out;
  out << std::setw(10) << first << second;
  EXPECT_EQ(out.str(), "hello");
  EXPECT_EQ(in.peek(), ' ');
}

TEST(LinkedList, SplicingKeepsPositionsAndCounts) {
  LinkedList<int> target{1, 5};
  LinkedList<int> source{2, 3, 4};
  // Stays valid although its element moves to the other list; the erase below relies on that.
  const auto three = std::next(source.begin());
  target.splice(--target.end(), source, source.begin(), --source.end());
  EXPECT_THAT(target, ElementsAre(1, 2, 3, 5));
  EXPECT_EQ(source.size(), 1U);

  target.splice(target.erase(three), source);
  // Moves the last element to the front of the same list, so the count must stay at 4.
  target.splice(target.begin(), target, --target.end(), target.end());
  EXPECT_THAT(target, ElementsAre(5, 1, 2, 4));
  EXPECT_EQ(target.size(), 4U);
  EXPECT_TRUE(source.empty() && source.begin() == source.end());
}

TEST(LinkedList, OwnsItsValuesThroughCopiesAndMoves) {
  const auto counted = std::make_shared<int>();
  LinkedList<std::shared_ptr<int>> list{counted};
  auto copy = list;
  auto moved = std::move(list);
  // The moved-from list has let go: the holders are the local pointer, the copy and the new list.
  // The move assignment then also drops the copy's old element, leaving two.
  EXPECT_EQ(counted.use_count(), 3);
  copy = std::move(moved);
  EXPECT_EQ(counted.use_count(), 2);
}

TEST(Buffer, GrowthKeepsTheContentsAndAlignsLargeBlocks) {
  constexpr size_t kHugePage = 2 << 20;
  Buffer buffer;
  ASSERT_GOOD(buffer.assign(bytesOf("abc")));
  ASSERT_GOOD(buffer.append(bytesOf("def")));
  ASSERT_GOOD(buffer.resize(kHugePage));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % kHugePage, 0U);
  // The source lies inside the buffer itself, so it must not be overwritten or freed before it is
  // copied.
  ASSERT_GOOD(buffer.assign(buffer.bytes().subspan(1, 4)));
  EXPECT_EQ(textOf(buffer.bytes()), "bcde");
}

TEST(Buffer, AnImpossibleSizeIsAConditionAndChangesNothing) {
  Buffer buffer;
  ASSERT_GOOD(buffer.allocateZeroed<uint16_t>(2));
  // Multiplied by 4 this count wraps around to 4 bytes, which an unchecked size would take as
  // fitting the buffer.
  EXPECT_EQ(buffer.allocate<uint32_t>(SIZE_MAX / 4 + 2), StatusMemoryExhausted);
  EXPECT_EQ(buffer.resize(SIZE_MAX), StatusMemoryExhausted);
  EXPECT_EQ(textOf(buffer.bytes()), "\0\0\0\0"sv);
}

}  // namespace
}  // namespace zolpren
