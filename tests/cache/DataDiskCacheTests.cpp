/*
 * Exercises the data cache, a single instance reached through Instance(), while its log output is
 * captured. Destroying the instance and asking for it again stands for a restart, and settings are
 * changed through the static preferences. Failed loads are expected to give a fallback value and
 * drop the entry instead of throwing.
 */
#include <gmock/gmock.h>

#include "cache/DataDiskCache.h"
#include "engine/bundles/BundleCache.h"
#include "engine/graphics/Texture.h"
#include "engine/storage/Files.h"
#include "framework/logging/TavoLogger.h"
#include "support/engine/Frames.h"

namespace QudaPlatform {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct DataCache : testing::Test {
    DataCache() { TavoLogger::Instance().SetLogLevel(TavoLogger::LogCategory::Error); }
    // Keeps the instance from living on into the next test. Captured still exists here, since
    // members are destroyed after the destructor's body.
    ~DataCache() override { DataDiskCache::DestroyInstance(); }

    static DataDiskCache& Cache() { return DataDiskCache::Instance(); }

    static bool SurvivesRestartAs(std::optional<std::string> version) {
        Cache().SaveRawData("key", AsBytes("value"));
        DataDiskCache::DestroyInstance();
        // Set while no instance exists, so that the one made by the next Cache() call starts with
        // this version.
        if (version) DataDiskCache::CachePreferences().CacheVersion = *version;
        return Cache().LoadRawBytes("key") == ToBytes("value");
    }

    Testing::LogCapture Captured;
};

TEST_F(DataCache, OnlyAnotherOrABlankVersionEmptiesIt) {
    EXPECT_TRUE(SurvivesRestartAs(std::nullopt));
    EXPECT_FALSE(SurvivesRestartAs("next"));
    EXPECT_TRUE(SurvivesRestartAs("next"));
    // A blank version empties the cache even when it was blank before, whereas "next" does so only
    // when it is new.
    EXPECT_FALSE(SurvivesRestartAs(" "));
    EXPECT_FALSE(SurvivesRestartAs(" "));
}

TEST_F(DataCache, KeysAreSanitisedExceptForDeleting) {
    const std::pair<const char*, const char*> cases[] = {{"file:///data/x.png", "/data/x.png"},
                                                         {"file:///C:\\dir\\x.png", "/C:/dir/x.png"},
                                                         {"file:///./a", "./a"},
                                                         {"https://host/a\\b", "https://host/a\\b"}};
    for (const auto& [key, sanitised] : cases) EXPECT_EQ(DataDiskCache::SanitizeCacheKey(key), sanitised);

    Cache().SaveRawData("a\\b", AsBytes("value"));
    // Saving turned the backslash into a slash, but Delete takes its key as it stands, so this
    // call finds nothing and the entry remains.
    Cache().Delete("a\\b");
    EXPECT_TRUE(Cache().Exists(std::vector<std::string>{"a\\b", "a/b"}));
    Cache().Delete("a/b");
    EXPECT_FALSE(Cache().Exists("a\\b"));
}

TEST_F(DataCache, ADeletedFileCostsOnlyADownload) {
    std::vector<std::string> removed;
    Cache().OnDataRemove += [&](const std::string& key) { removed.push_back(key); };
    Cache().SaveRawData("a/b", AsBytes("value"));
    Files::Delete(Cache().GetEntryFilePath("a/b"));
    EXPECT_EQ(Cache().LoadRawBytes("a/b"), std::nullopt);
    EXPECT_THAT(Captured.Warnings(),
                ElementsAre("[DivavEVE.DiskCache] Failed To Load Data from: a\\b", HasSubstr("Error: Expected")));
    EXPECT_FALSE(Cache().Exists("a/b"));

    Cache().SaveRawData("a/b", AsBytes("value"));
    EXPECT_TRUE(Cache().Exists("a/b"));
    // Destroyed here because the handler writes to a local vector, which is gone by the time the
    // fixture's destructor runs. By now the key has been reported as often as it was saved.
    DataDiskCache::DestroyInstance();
    EXPECT_THAT(removed, ElementsAre("a/b", "a/b"));
}

TEST_F(DataCache, OnlyEmptyAudioIsReported) {
    Cache().SaveRawData("data", {});
    Cache().SaveAudioClip("audio", {});
    EXPECT_THAT(Captured.Warnings(),
                ElementsAre(HasSubstr("Failed To Save Data to: audio"), HasSubstr("must be non-zero")));
    EXPECT_TRUE(Cache().CacheEntries().empty());
}

TEST_F(DataCache, TexturesAreCompressedOnlyWhenTheyFit) {
    for (const auto& [width, height, fits] : {std::tuple{102, 60, false}, {400, 40, false}, {400, 44, true}}) {
        // A warning left from the round before would otherwise pass for one of this round.
        Captured.Entries.clear();
        Cache().SaveTexture("picture", Make<Texture2D>(width, height)->EncodeToPng());
        const auto texture = Cache().LoadTexture("picture", true);
        EXPECT_EQ(texture->Width(), width);
        EXPECT_EQ(texture->Format() == TextureFormat::Compressed, fits);
        // The warning is expected exactly when the picture does not fit, hence NE.
        EXPECT_NE(Captured.Has("cannot compress it : picture"), fits);
    }
}

TEST_F(DataCache, MissingAndUnreadablePicturesGiveTheSharedTexture) {
    Cache().SaveTexture("damaged", AsBytes("no picture"));
    for (const char* key : {"missing", "damaged"}) {
        // Compares the objects, not their pixels: both failures hand out the one shared texture.
        EXPECT_EQ(Cache().LoadTexture(key, false).Get(), DataDiskCache::ErrorTexture().Get());
    }
    EXPECT_TRUE(Captured.Has("Texture does not exist: missing"));
    EXPECT_FALSE(Cache().Exists("damaged"));
}

TEST_F(DataCache, EnsureRedirectsTheBundleCacheOnlyWhenAsked) {
    Cache().Ensure();
    EXPECT_TRUE(Files::DirectoryExists(DataDiskCache::BundleCachePath()));
    EXPECT_EQ(BundleCache::CurrentForWriting(), BundleCache::Default());

    DataDiskCache::CachePreferences().UseAssetBundleCache = true;
    // The same instance picks up the changed preference at its next Ensure. The limit checked
    // below is 512 MiB, or 536,870,912 bytes.
    Cache().Ensure();
    EXPECT_EQ(BundleCache::CurrentForWriting(), BundleCache::Find(DataDiskCache::BundleCachePath()));
    EXPECT_EQ(BundleCache::CurrentForWriting()->SizeLimit(), 512u << 20);
}

} // namespace
} // namespace QudaPlatform
