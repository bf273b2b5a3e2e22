/*
 * Offers elements to a private creator cache and looks up the creator for tags of private blocks.
 * A creator at element 0x00XX covers the elements 0xXX00 to 0xXXFF of its group, and the lookups
 * check which offers were kept.
 */
#include "data/tree/private_creator_cache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/tree/sequence.h"
#include "data/values/elements.h"
#include "tests/fixtures/conditions.h"

namespace zolpren {
namespace {

using ::testing::Pointee;
using ::testing::StrEq;

// The element dies on return, so later lookups depend on what the cache keeps beyond its lifetime.
void offer(DcmPrivateCreatorCache& cache, DcmTagId id, const char* text) {
  DcmLongStringElement element({id, EVR_LO});
  ASSERT_GOOD(element.setValueText(text));
  cache.updateCache(&element);
}

TEST(PrivateCreatorCache, KeepsTheFirstCreatorOfEachBlock) {
  DcmPrivateCreatorCache cache;
  offer(cache, {0x0029, 0x0010}, "FIRST");
  offer(cache, {0x0029, 0x0010}, "SECOND");
  offer(cache, {0x0029, 0x00FF}, "LAST BLOCK");
  // The high byte of the element number selects the block: 0x1023 leads to the creator at 0x0010
  // and 0xFF00 to the one at 0x00FF. Block 0x11 and group 0x0031 have none.
  EXPECT_THAT(cache.findPrivateCreator({0x0029, 0x1023}), Pointee(StrEq("FIRST")));
  EXPECT_THAT(cache.findPrivateCreator({0x0029, 0xFF00}), Pointee(StrEq("LAST BLOCK")));
  EXPECT_EQ(cache.findPrivateCreator({0x0029, 0x1123}), nullptr);
  EXPECT_EQ(cache.findPrivateCreator({0x0031, 0x1023}), nullptr);

  cache.clear();
  EXPECT_EQ(cache.findPrivateCreator({0x0029, 0x1023}), nullptr);
}

TEST(PrivateCreatorCache, IgnoresWhatIsNoCreator) {
  DcmPrivateCreatorCache cache;
  offer(cache, {0x0029, 0x0009}, "TOO LOW");
  offer(cache, {0x0028, 0x0010}, "EVEN GROUP");
  const DcmSequenceOfItems sequence({0x0029, 0x0010, EVR_SQ});
  const DcmUShortElement number({0x0029, 0x0011, EVR_US});
  cache.updateCache(&sequence);
  cache.updateCache(&number);
  cache.updateCache(nullptr);

  // Each tag asked for would belong to one of the rejected offers, in order: 0x0009, the even
  // group, the sequence and the number.
  const DcmTagId asked[] = {{0x0029, 0x0900}, {0x0028, 0x1000}, {0x0029, 0x1000}, {0x0029, 0x1100}};
  for (const DcmTagId id : asked) {
    EXPECT_EQ(cache.findPrivateCreator(id), nullptr) << id;
  }
}

}  // namespace
}  // namespace zolpren
