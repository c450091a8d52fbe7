/*
 * Runs the disk cache on a real folder and checks its events, its keys and the files it leaves.
 * Each test opens a store through Open, which may be called again to load what the last store
 * wrote. Store and Read move the clock on, so the least recently used entry is always well
 * defined. The later tests damage the index files, overlap asynchronous stores with closing, and
 * kill a writer midway.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "cache/DiskCache.h"
#include "engine/core/Collections.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"
#include "support/engine/Frames.h"
#include "support/engine/Processes.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string DIGEST_OF_ABC = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

struct DiskCaches : testing::Test {
    void Open(std::uint64_t capacity, std::optional<TimeSpan> interval = std::nullopt, KeyComparer keys = {}) {
        // The old store is closed before another opens on the same folder, and the events are
        // cleared afterwards, so nothing that its closing raises stays in the list.
        Cache.reset();
        Events.clear();
        // The last argument makes the store keep what the folder holds; a store made without it
        // clears the folder, as the test of bad settings shows.
        Cache.emplace(Folder, std::make_shared<LruCachePolicy>(keys), capacity, interval, keys, true);
        Cache->Load();
        Cache->EntryAdded += Record("+");
        Cache->EntryUpdated += Record("=");
        Cache->EntryRemoved += Record("-");
    }

    DiskCache::EntryEvent::Handler Record(std::string sign) {
        return [this, sign](DiskCache&, const ICacheEntry& entry) { Events.push_back(sign + entry.Key); };
    }

    bool Store(const std::string& key, std::string_view value) {
        // Without this step two entries could share an access time, and the eviction order would
        // be a tie.
        Time::Advance(1s);
        return Cache->TrySetValue(key, AsBytes(value));
    }

    std::string Read(const std::string& key) {
        Time::Advance(1s);
        return std::string(AsText(Cache->GetValue(key)->ReadToEnd()));
    }

    std::vector<std::string> Keys() const { return Map(Cache->EntryLookup(), &CacheEntry::Key); }
    JsonValue Lookups(const std::string& name) const {
        return JsonValue::Parse(Files::ReadText(Folder / name))["$values"];
    }

    const Files::Path Folder = Folders::Data();
    std::vector<std::string> Events;
    // Declared after Events and so destroyed before it: the handlers write to Events and may still
    // run while the store closes.
    std::optional<DiskCache> Cache;
};

TEST_F(DiskCaches, ValuesAreNamedForTheirContentAndOutliveTheStore) {
    Open(100);
    // Four stores under three keys leave three value files: equal content shares the digest, and
    // the number behind it tells the files apart. "one" was last stored a second before the final
    // store, so its row shows size 3, 10,000,000 idle ticks and no reads.
    for (const char* key : {"one", "t|wo", "one", ""}) EXPECT_TRUE(Store(key, "abc"));
    EXPECT_THAT(Events, ElementsAre("+one", "+t|wo", "=one", "+"));
    EXPECT_THAT(Map(Files::ListFiles(Folder), [](const Files::Path& file) { return file.filename().string(); }),
                ElementsAre(DIGEST_OF_ABC + "001", DIGEST_OF_ABC + "002", DIGEST_OF_ABC + "003", "entrylookups.json",
                            "filelookups.json"));
    EXPECT_EQ(Lookups("filelookups.json")[0]["Value"], DIGEST_OF_ABC + "002");
    EXPECT_THAT(Lookups("entrylookups.json")[0]["Value"].AsString(), testing::StartsWith("one|3|10000000|0|"));

    Open(100);
    for (const char* key : {"one", "t|wo", ""}) EXPECT_EQ(Read(key), "abc");
    EXPECT_THROW(Read("ONE"), KeyNotFoundException);
    Open(100, std::nullopt, {Strings::ToLower});
    EXPECT_EQ(Read("ONE"), "abc");
}

TEST_F(DiskCaches, FillingPastCapacityEvictsTheLeastRecentlyRead) {
    Open(10);
    Store("a", "1111");
    Store("b", "2222");
    // Asked for while b is still in the store, since its file is to be looked for after the
    // eviction.
    const auto fileOfB = Cache->GetFullFilePath("b");
    Read("a");
    // The total becomes 14 of 10. c with 6 and the recently read a with 4 fill the store exactly,
    // so b goes, after c has been added.
    Store("c", "333333");
    EXPECT_THAT(Events, ElementsAre("+a", "+b", "+c", "-b"));
    EXPECT_FALSE(Files::Exists(fileOfB));
}

TEST_F(DiskCaches, OversizedAndEmptyValuesLeaveNoTrace) {
    Open(5000);
    std::istringstream oversized(std::string(20'000, 'x'));
    EXPECT_THROW(Cache->SetValue("a", oversized), ArgumentException);
    // One byte too many is refused with false, but an empty value throws even here. A value of
    // exactly 5000 fits.
    EXPECT_FALSE(Store("a", std::string(5001, 'x')));
    EXPECT_THROW(Store("a", ""), ArgumentException);
    EXPECT_THAT(Files::ListFiles(Folder), IsEmpty());
    EXPECT_THAT(Events, IsEmpty());
    EXPECT_TRUE(Store("a", std::string(5000, 'x')));
}

TEST_F(DiskCaches, AnOpenValueSurvivesRemovalAndEvictionUntilItIsClosed) {
    Open(4);
    Store("a", "1111");
    auto stream = Cache->GetValue("a");
    // The open stream holds the entry back: it stays listed even when b takes the store to 8 of 4.
    // Its removal is reported only after the stream is closed, hence -a after +b.
    Cache->Remove("a");
    Store("b", "2222");
    EXPECT_THAT(Keys(), ElementsAre("a", "b"));
    stream.reset();
    Cache->SetMaximumCapacity(4);
    EXPECT_THAT(Keys(), ElementsAre("b"));
    Cache->Remove("b");
    EXPECT_THAT(Events, ElementsAre("+a", "+b", "-a", "-b"));
}

TEST_F(DiskCaches, TheBackgroundPassTrimsAStoreThatWasLoadedOverCapacity) {
    Open(100);
    Store("old", "1111");
    Store("new", "2222");
    // Loads 8 bytes into a capacity of 5. The trimming is left to the timed pass, which drops the
    // entry idle longest.
    Open(5, 5ms);
    const BackgroundWork passIsComing;
    ASSERT_TRUE(RunUntil([&] { return !Events.empty(); }));
    EXPECT_THAT(Events, ElementsAre("-old"));
    EXPECT_THAT(Keys(), ElementsAre("new"));
}

TEST_F(DiskCaches, DamagedRowsAreDroppedAndTheRestIsLoaded) {
    // Only "good" survives: 7 is no row, "short" lacks a field, "rowless" has no file and the path
    // of "up" ends in "..". The path of "good" is cut to its last part, "value", so it is read
    // from the cache's own folder.
    Files::WriteText(Folder / "value", "kept");
    Files::WriteText(Folder / "entrylookups.json", R"({"$values":[7, {"Key":"short","Value":"short|1|0|0"},
        {"Key":"rowless","Value":"rowless|1|0|0|0"}, {"Key":"up","Value":"up|1|0|0|0"},
        {"Key":"good","Value":"good|4|-9223372036854775808|0|0"}]})");
    Files::WriteText(Folder / "filelookups.json",
                     R"({"$values":[{"Key":"short","Value":"x"}, {"Key":"up","Value":"a/.."},
        {"Key":"good","Value":"../../elsewhere/value"}]})");
    Open(100);
    EXPECT_THAT(Keys(), ElementsAre("good"));
    EXPECT_EQ(Read("good"), "kept");

    Files::WriteText(Folder / "entrylookups.json", "{ not JSON");
    Open(100);
    EXPECT_THAT(Keys(), IsEmpty());
    EXPECT_TRUE(Store("good", "again"));
}

TEST_F(DiskCaches, ClearingWithFilesEmptiesTheFolderEvenPastAnOpenValue) {
    Open(100);
    Store("a", "abc");
    // Without files only the entries go, so Load finds "a" again, and it does so without raising
    // EntryAdded.
    Cache->Clear(false);
    Cache->Load();
    const auto stream = Cache->GetValue("a");
    Files::WriteText(Folder / "foreign/file", "x");
    Cache->Clear(true);
    EXPECT_THAT(Events, ElementsAre("+a", "-a", "-a"));
    EXPECT_TRUE(std::filesystem::is_empty(Folder));
    EXPECT_EQ(stream->ReadToEnd(), ToBytes("abc"));
}

TEST_F(DiskCaches, BadSettingsAreRefusedBeforeTheFolderIsTouched) {
    const auto policy = std::make_shared<LruCachePolicy>();
    Files::WriteText(Folder / "foreign", "x");
    EXPECT_THROW(DiskCache(Folder / "missing", policy, 1), DirectoryNotFoundException);
    EXPECT_THROW(DiskCache(Folder, policy, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(DiskCache(Folder, policy, 1, 0s), ArgumentOutOfRangeException);
    EXPECT_THROW(DiskCache(Folder, nullptr, 1), ArgumentNullException);
    EXPECT_TRUE(Files::Exists(Folder / "foreign"));
    // With valid settings the constructor does clear the folder, which shows that the refused ones
    // stopped before that step.
    const DiskCache temporary(Folder, policy, 1);
    EXPECT_FALSE(Files::Exists(Folder / "foreign"));
}

TEST_F(DiskCaches, AwaitableStoresMayOverlapEachOtherAndDisposal) {
    Open(1000);
    const auto storeAll = [&](const std::string& prefix) {
        std::vector<Task<>> stores;
        for (int index = 0; index < 20; ++index) {
            stores.push_back(
                Cache->SetValueAsync(prefix + ToText(index), std::make_shared<std::istringstream>("same")));
        }
        return WhenAll(stores);
    };
    Await(storeAll("a"));
    EXPECT_EQ(Events.size(), 20u);
    EXPECT_EQ(Await(Cache->GetValueAsync("a7"))->ReadToEnd(), ToBytes("same"));
    EXPECT_THROW(Await(Cache->GetValueAsync("missing")), KeyNotFoundException);
    // The null stream is refused in the call itself, before there is a task to await.
    EXPECT_THROW(Cache->SetValueAsync("a", nullptr), ArgumentNullException);

    const Task<> overtaken = storeAll("b");
    // Closes the store while the b stores may still be running. The new one must know all 20 of
    // them besides the 20 of a; with the two lookup files that makes 42 files.
    Open(1000);
    Await(overtaken);
    EXPECT_EQ(Keys().size(), 40u);
    EXPECT_EQ(Files::ListFiles(Folder).size(), 42u);
}

TEST_F(DiskCaches, AKilledWriterLeavesACacheThatTheNextProcessUses) {
    for (int steps = 20; steps < 30; ++steps) {
        RepeatUntilKilled(steps, [&](int index) {
            if (index == 0) Open(100'000);
            // Each key has its own letter, so key 3 holds only "d" and a mixed-up value shows. At
            // 9000 bytes and more, at most 11 of the 15 keys fit into 100,000.
            Store(ToText(index % 15), std::string(9000 + index, static_cast<char>('a' + index % 15)));
        });
        Open(100'000);
        int readable = 0;
        for (const std::string& key : Keys()) {
            // A kill can leave a row whose file is gone. Such a key is passed over, but at least 8
            // must be readable.
            if (!Files::Exists(Cache->GetFullFilePath(key))) continue;
            const std::string value = Read(key);
            EXPECT_GE(value.size(), 9000u);
            EXPECT_EQ(value.find_first_not_of(static_cast<char>('a' + std::stoi(key))), value.npos);
            ++readable;
        }
        EXPECT_GE(readable, 8);
        EXPECT_TRUE(Store("0", std::string(9000, 'a')));
        Cache.reset();
    }
}

} // namespace
} // namespace QudaPlatform
