/*
 * Feeds hand-made entries to the eviction policies and compares the keys they give up, and checks
 * how an entry turns into a line of text and back. Ages and idle times are given relative to now.
 */
#include <gmock/gmock.h>

#include "cache/CachePolicies.h"
#include "engine/async/Time.h"
#include "engine/core/Exception.h"

namespace QudaPlatform {
namespace {

std::shared_ptr<const CacheEntry> Entry(std::string key, std::uint64_t size, std::chrono::seconds age, int reads,
                                        std::chrono::seconds idle) {
    return std::make_shared<CacheEntry>(key, size, TimeSpan(idle).count(), reads,
                                        (DateTime::UtcNow() - age).ToUnixSeconds());
}

std::string Evicted(const ICachePolicy& policy, const CacheEntryList& entries, std::uint64_t capacity) {
    std::string keys;
    for (const auto& entry : policy.GetExpiredEntries(entries, capacity)) keys += entry->Key;
    return keys;
}

TEST(CacheEntry, ALineReadsBackAndGoesOnAgeing) {
    // The last four fields are size, idle ticks of 100 ns, reads and creation time; what precedes
    // them is the key, bars included. One second adds 10,000,000 ticks.
    const auto entry = CacheEntry::GenerateFromString("a|b||12|10000|3|100");
    EXPECT_EQ(entry->Key, "a|b|");
    Time::Advance(1s);
    EXPECT_EQ(entry->SaveToString(), "a|b||12|10010000|3|100");
    entry->Refresh();
    EXPECT_EQ(entry->SaveToString(), "a|b||12|0|4|100");
    EXPECT_EQ(entry->LastAccessed(), DateTime::Now());

    EXPECT_THROW(CacheEntry::GenerateFromString(" "), ArgumentNullException);
    EXPECT_THROW(CacheEntry::GenerateFromString("a|10|0|2"), ArgumentException);
    EXPECT_THROW(CacheEntry::GenerateFromString("a|0|0|0|0"), ArgumentException);
    EXPECT_THROW(CacheEntry::GenerateFromString("a|1|0|3000000000|0"), OverflowException);
}

TEST(CachePolicies, EachKeepsItsOwnFavourites) {
    // Capacity 20 holds two of these entries, as exactly full is allowed, and 19 holds one: LFU
    // then keeps c with its 3 reads. At 30 only the time spans decide, and b, aged just 20 s,
    // stays.
    const CacheEntryList entries{Entry("a", 10, 30s, 2, 1s), Entry("b", 10, 20s, 1, 3s), Entry("c", 10, 10s, 3, 2s)};
    EXPECT_EQ(Evicted(FifoCachePolicy(), entries, 20), "a");
    EXPECT_EQ(Evicted(LifoCachePolicy(), entries, 20), "c");
    EXPECT_EQ(Evicted(LfuCachePolicy(), entries, 19), "ab");
    EXPECT_EQ(Evicted(MfuCachePolicy(), entries, 19), "ac");
    EXPECT_EQ(Evicted(LruCachePolicy(), entries, 19), "bc");
    EXPECT_EQ(Evicted(MruCachePolicy(), entries, 20), "a");
    EXPECT_EQ(Evicted(FixedTimespanCachePolicy(20s), entries, 30), "a");
    EXPECT_EQ(Evicted(SlidingTimespanCachePolicy(2s), entries, 30), "b");
    EXPECT_EQ(Evicted(NeverExpireCachePolicy(), entries, 0), "");
}

TEST(CachePolicies, TheFirstEntryThatFailsTakesAllLaterOnesWithIt) {
    const CacheEntryList tied{Entry("a", 10, 0s, 0, 0s), Entry("b", 50, 0s, 0, 0s), Entry("c", 5, 0s, 0, 0s)};
    // a takes 10 of the 40 and b would make it 60. c alone would still fit beside a, but goes with
    // b.
    EXPECT_EQ(Evicted(LruCachePolicy(), tied, 40), "bc");

    const CacheEntryList fromTheFuture{Entry("a", 1, 0s, 0, 0s), Entry("b", 1, -5s, 0, -5s)};
    // b was created 5 s ahead of the clock, which the fixed span treats as expired, and a goes
    // with it at age 0. The sliding span accepts a negative idle time.
    EXPECT_EQ(Evicted(FixedTimespanCachePolicy(1h), fromTheFuture, 9), "ab");
    EXPECT_EQ(Evicted(SlidingTimespanCachePolicy(1h), fromTheFuture, 9), "");

    EXPECT_THROW(Evicted(LruCachePolicy(), {}, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(SlidingTimespanCachePolicy(0s), ArgumentOutOfRangeException);
}

} // namespace
} // namespace QudaPlatform
