/*
 * Checks the lookups between UIDs, names and storage classes, and the generator of unique UIDs.
 * Generated UIDs are taken apart into root, host, process, time and counter, then tested for the
 * length limit and for uniqueness across threads.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <array>
#include <set>
#include <thread>

#include "data/uid/uid_generator.h"
#include "data/uid/uid_tables.h"

namespace zolpren {
namespace {

TEST(UIDTables, NameStandardUIDs) {
  EXPECT_STREQ(uidNameOf("1.2.840.10008.1.2.1"), "LittleEndianExplicit");
  EXPECT_STREQ(uidOfName("MPEG2MainProfile@MainLevel"), "1.2.840.10008.1.2.4.100");
  EXPECT_EQ(uidNameOf("1.2.840.10008.1.2.1.9"), nullptr);
  EXPECT_EQ(uidOfName(""), nullptr);
}

TEST(UIDTables, DescribeStorageClasses) {
  EXPECT_STREQ(modalityOfSOPClass("1.2.840.10008.5.1.1.29"), "HG");
  EXPECT_EQ(averageSizeOfSOPClass("1.2.840.10008.5.1.4.1.1.2"), 0x80000U);
  EXPECT_THAT(storageSOPClasses(), ::testing::Each(::testing::Truly(isStorageSOPClass)));

  EXPECT_FALSE(isStorageSOPClass(uid::VerificationSOPClass));
  EXPECT_EQ(modalityOfSOPClass(uid::VerificationSOPClass), nullptr);
  // A class outside the storage table gets a general size of 1 MiB, whereas its modality is null.
  EXPECT_EQ(averageSizeOfSOPClass(uid::VerificationSOPClass), 0x100000U);
}

TEST(UniqueUID, ConsistsOfRootHostProcessTimeAndCounter) {
  const std::string prefix = "1.2.999.0.4611823.3.1.4." + std::to_string(computeHostIdentifier()) +
                             "." + std::to_string(::getpid()) + ".";
  const std::string first = createUniqueUID().str();
  const std::string second = createUniqueUID().str();
  ASSERT_THAT(first, ::testing::StartsWith(prefix));
  EXPECT_THAT(first.substr(prefix.size()), ::testing::MatchesRegex(R"([0-9]{10}\.[1-9][0-9]*)"));

  const auto counterOf = [](const std::string& uid) {
    return std::stoul(uid.substr(uid.rfind('.') + 1));
  };
  // Holds only while no other thread creates a UID between the two calls.
  EXPECT_EQ(counterOf(second), counterOf(first) + 1);
}

TEST(UniqueUID, IsCutTo64CharactersAndNeverEndsInADot) {
  const std::string host = std::to_string(computeHostIdentifier());
  // The limit counts everything: 60 digits, a dot and three digits of the host make 64. A root of
  // 63 leaves room for the dot alone, which is dropped. A root that already ends in a dot gets no
  // second one.
  EXPECT_EQ(createUniqueUID(std::string(60, '1')), std::string(60, '1') + "." + host.substr(0, 3));
  EXPECT_EQ(createUniqueUID(std::string(63, '1')), std::string(63, '1'));
  EXPECT_EQ(createUniqueUID(std::string(70, '1')), std::string(64, '1'));
  EXPECT_THAT(createUniqueUID("1.2.").str(), ::testing::StartsWith("1.2." + host + "."));
}

TEST(UniqueUID, DiffersBetweenThreads) {
  constexpr size_t kEach = 2000;
  std::array<std::set<std::string>, 4> made;
  {
    // The inner scope joins the threads before their sets are read. Each thread fills a set of its
    // own, so the sets need no lock.
    std::vector<std::jthread> threads;
    threads.reserve(made.size());
    for (std::set<std::string>& uids : made) {
      threads.emplace_back([&uids] {
        for (size_t count = 0; count < kEach; ++count) {
          uids.insert(createUniqueUID().str());
        }
      });
    }
  }
  std::set<std::string> all;
  for (std::set<std::string>& uids : made) {
    all.merge(uids);
  }
  // A UID made twice, by one thread or by two, would be stored once and bring the total below
  // 8000.
  EXPECT_EQ(all.size(), made.size() * kEach);
}

}  // namespace
}  // namespace zolpren
