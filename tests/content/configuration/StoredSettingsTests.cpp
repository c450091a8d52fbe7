/*
 * Checks that records saved to preferences or to a file come back, and that unreadable or absent
 * values yield an empty result or zero instead of an exception.
 */
#include <gtest/gtest.h>

#include "content/assets/SpikeCache.h"
#include "content/configuration/AppPreferences.h"
#include "content/configuration/Configuration.h"
#include "content/configuration/FileSerializer.h"
#include "engine/storage/Folders.h"
#include "services/settings/PlayerPrefsSerializer.h"
#include "support/content/VerboseLog.h"
#include "support/engine/Frames.h"

namespace QudaPlatform {

namespace {

TEST(StoredSettings, RecordsComeBackAndDamagedOnesReadAsAbsent) {
    const Testing::VerboseLog log;
    const ConfigAsset record{"name", "url"};
    const std::filesystem::path file = Folders::Persistent() / "record";
    PlayerPrefsSerializer::Save("key", record);
    FileSerializer<ConfigAsset>::Save(file, record);
    EXPECT_EQ(PlayerPrefsSerializer::Load<ConfigAsset>("key")->Url, "url");
    EXPECT_EQ(FileSerializer<ConfigAsset>::Load(file)->Url, "url");

    // Both stores now hold text that cannot be read as a record. The failed load also removes the
    // preference key, so the bad value is met once.
    Preferences::SetString("key", "{");
    Files::WriteText(file, "damaged");
    EXPECT_FALSE(PlayerPrefsSerializer::Load<ConfigAsset>("key"));
    EXPECT_FALSE(Preferences::HasKey("key"));
    EXPECT_FALSE(FileSerializer<ConfigAsset>::Load(file));
}

TEST(StoredSettings, XmlPreferencesFallBackToZero) {
    const Testing::VerboseLog log;
    // A slash in the path steps into a nested element, and a vector needs three numbers: "1, 2"
    // has two and reads as zero.
    const DivavEVE::Preferences preferences("<p><a><n>7</n></a><v>1, 2, 3</v><w>1, 2</w></p>");
    EXPECT_EQ(preferences.GetPrefAsInt("a/n"), 7);
    EXPECT_EQ(preferences.GetPrefAsVector3("v"), Vector3(1, 2, 3));
    EXPECT_EQ(preferences.GetPrefAsVector3("w"), Vector3::Zero);
    EXPECT_EQ(preferences.GetPrefAsFloat("none"), 0);
    EXPECT_TRUE(log.Has("Couldn't find pref at none"));
}

TEST(SpikeCache, NamesAFileByTheDigestOfItsAddress) {
    // A change in how the name is derived would leave files cached under the earlier name unfound,
    // which the literal here makes visible.
    EXPECT_EQ(SpikeCache::GetCachedName("abc"), "98500190-d23c-b04f-d696-3f7d28e17f72");
}

} // namespace

} // namespace QudaPlatform
