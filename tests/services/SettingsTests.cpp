/*
 * Tests services that read stored text and must cope with gaps in it: user settings, the key store
 * beneath them, translated strings and the default login. Settings go through a persistence object
 * into the process-wide Preferences, which also hold an index of the known keys, so separate
 * stores work on the same data. The tests write raw text or files first and then look at what a
 * newly made service makes of them.
 */
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "services/localization/LocalizationService.h"
#include "services/login/TavoAuthHandler.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>

namespace QudaPlatform {
namespace {

using namespace Testing;
using PersistenceFactory::CreatePlayerPrefsPersistence;
using testing::ElementsAre;

Ref<PlatformAppSettingsController> LoadedSettings() {
    // Each call makes a new controller on a new store, so whatever it knows comes from
    // Preferences, as after a restart.
    const auto settings = Make<PlatformAppSettingsController>(CreatePlayerPrefsPersistence());
    settings->Load();
    return settings;
}

TEST(UserSettings, SurviveARestartUnderTheirExactKeys) {
    const auto settings = LoadedSettings();
    int saves = 0;
    settings->SettingsSaved += [&] { ++saves; };
    settings->SetMusicStatus(false);
    settings->Save();
    // Rereads the stored preferences, so that the checks below do not pass on values that were
    // merely held in memory.
    Preferences::Reload();

    EXPECT_EQ(saves, 1);
    // An index entry and its value belong together: environment "Default" and identifier
    // "PlatformUserSettings", joined by an underscore, make the key read next. Changing either
    // text would cut users off from their saved settings.
    EXPECT_EQ(Preferences::GetString("Keys"), R"([{"Environment":"Default","Identifier":"PlatformUserSettings"}])");
    EXPECT_EQ(Preferences::GetString("Default_PlatformUserSettings"),
              R"({"music":false,"sfx":true,"videoAudio":true,"brickPreview":true,)"
              R"("elementOverviewPreferredState":2,"videoSubtitles":true})");
    EXPECT_FALSE(LoadedSettings()->GetMusicStatus());
}

TEST(UserSettings, FallBackToDefaultsForWhatIsMissingOrCorrupt) {
    Preferences::SetString("Default_PlatformUserSettings", R"({"brickPreview":false})");
    const auto settings = LoadedSettings();
    EXPECT_TRUE(settings->GetVideoSubtitlesStatus());
    EXPECT_EQ(settings->GetElementOverviewPreferredState(), ElementOverviewState::Open);
    settings->SetOverrideElementOverviewPreferredState(ElementOverviewState::Hidden);
    EXPECT_EQ(settings->GetElementOverviewPreferredState(), ElementOverviewState::Hidden);
    // A value set in the ordinary way takes over from the override that was in force.
    settings->SetElementOverviewPreferredState(ElementOverviewState::Collapsed);
    EXPECT_EQ(settings->GetElementOverviewPreferredState(), ElementOverviewState::Collapsed);

    // The text breaks off inside an array, so none of it is used: even the readable "music":false
    // gives way to the default. The bad entry is deleted as well.
    Preferences::SetString("Default_PlatformUserSettings", R"({"music":false,"sfx":[)");
    EXPECT_EQ(LoadedSettings()->GetCurrentSettings(), PlatformUserSettings{});
    EXPECT_FALSE(Preferences::HasKey("Default_PlatformUserSettings"));
}

TEST(Persistence, StoresSideBySideSeeEachOthersKeys) {
    const auto first = CreatePlayerPrefsPersistence(), second = CreatePlayerPrefsPersistence();
    first->Save("Progress1", 1);
    second->Save("Progress2", 2);
    // The trailing underscores are dropped, which is why the key below reads Test_Progress3.
    second->SetEnvironment("Test__");
    second->Save("Progress3", 3);
    first->Save("Music", true);
    // Asking for a missing key still lists it for the stores now alive, as Default_Never shows
    // below, but a store made later does not see it.
    EXPECT_EQ(first->Load<int>("Never"), std::nullopt);

    // Reaches keys of the caller's own environment only: Progress2 goes although the other store
    // saved it, while Progress3 stays under Test.
    first->DeleteAllWith("Progress");
    EXPECT_FALSE(Preferences::HasKey("Default_Progress2"));
    EXPECT_THAT(second->GetKeys(), ElementsAre("Test_Progress3", "Default_Music", "Default_Never"));
    EXPECT_THAT(CreatePlayerPrefsPersistence()->GetKeys(), ElementsAre("Test_Progress3", "Default_Music"));
    first->DeleteAllEnvironmentsExcept("Test");
    EXPECT_EQ(second->Load<int>("Progress3"), 3);
    first->DeleteAll();
    EXPECT_THAT(Preferences::Keys(), ElementsAre("Keys"));
}

TEST(Localization, ChoosesTheNearestLocaleAndFallsBackToEnglish) {
    const auto root = Folders::Data() / "strings";
    for (const auto& [file, texts] : {std::pair{"Platform/en", R"({"Next":"Next","Back":"Back","Bag":"Bag"})"},
                                      {"Platform/fr", R"({"Next":"Suivant","Bag":""})"},
                                      {"Platform/fr-CA", "{}"},
                                      {"Vanilla/fr", R"({"Next":"Autre","Bag":"Sac","Home":"Accueil"})"}})
        Files::WriteText(root / file / "texts.json", texts);
    // The two locales name each other, so a lookup that follows this list has to stop at one it
    // has already tried.
    Settings::Set("localeFallbacks", JsonValue::Parse(R"({"fr":["fr-CA"],"fr-CA":["fr"]})"));
    StringTables tables(root);
    const auto service = Make<VexelLocalizationService>(tables);

    // The last entry stays in force for the rest of the test. It selects fr-CA, whose own table is
    // empty, so the French texts below are found through its fallback.
    for (const auto& [asked, chosen] : {std::pair{"fr-BE", "fr"}, {"ja-JP", "en"}, {"", "en"}, {"FR-ca", "fr-CA"}}) {
        service->SetCurrentLocale(asked);
        EXPECT_EQ(service->GetCurrentLocaleCode(), chosen) << asked;
    }
    EXPECT_EQ(service->GetString("Home"), "No translation found for Home");
    service->AddSource("Vanilla");
    // An added source fills in what is absent but does not replace: Next stays "Suivant", not
    // "Autre". The empty French Bag does not let "Sac" through either.
    for (const auto& [key, text] :
         {std::pair{"Home", "Accueil"}, {"Next", "Suivant"}, {"Back", "Back"}, {"Bag", "Bag"}})
        EXPECT_EQ(service->GetString(key), text);
    // Without fallback the empty fr-CA table has no answer, so "Suivant" is not reached.
    EXPECT_EQ(service->GetString("Next", false), "Next");
}

TEST(DefaultLogin, AnswersNoAfterASecond) {
    // The clock goes on from the tests before it in the process.
    const double start = Time::Now();
    // The default handler reports failure as an ordinary result, so callers have to read the
    // success flag and not wait for an exception.
    EXPECT_FALSE(Await(Make<DefaultTavoAuthHandler>()->Login()).success);
    EXPECT_NEAR(Time::Now() - start, 1, 0.02);
}

} // namespace
} // namespace QudaPlatform
