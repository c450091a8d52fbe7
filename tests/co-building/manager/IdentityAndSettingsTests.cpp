/*
 * Checks what is remembered between runs: an install token with its time of creation, and settings
 * that hold a session for each product. The tests use Preferences::Reload in place of a restart
 * and then ask newly made objects. The calendar is set and moved by hand, so the token's thirty
 * days pass without waiting.
 */
#include <gmock/gmock.h>

#include "co-building/manager/IdentityHandler.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "engine/async/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/text/DateTime.h"
#include "framework/logging/TavoLogger.h"
#include "support/engine/Frames.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using namespace std::chrono;

TEST(InstallToken, LastsThirtyDaysInAnyLanguageAndAfterARestart) {
    Time::SetCalendar(sys_days(2026y / 3 / 1) + 10h);
    const std::string token = BaseIdentityHandler::InstallToken();
    EXPECT_EQ(token.size(), 36u);
    Preferences::Reload();
    // The handler is made after the reload, so its id has to come from the stored preferences.
    EXPECT_EQ(NoTavoIdIdentityHandler("Builder").GetInstallId(), token);

    // At 29 days and 23 hours the token still holds. One more hour makes exactly 30 days, which
    // already counts as expired.
    Time::Advance(days(29) + hours(23));
    EXPECT_EQ(BaseIdentityHandler::InstallToken(), token);
    Time::Advance(hours(1));
    const std::string renewed = BaseIdentityHandler::InstallToken();
    EXPECT_NE(renewed, token);
    // The renewal has to store its new time as well, or this call would find the old one and renew
    // again.
    EXPECT_EQ(BaseIdentityHandler::InstallToken(), renewed);

    // A date that cannot be read, as one written in some culture's own form, makes a new identity.
    for (const char* written : {"3/1/2026 10:00:00 AM", "", "01.03.2026 10:00"}) {
        // Overwrites only the time and leaves the stored token alone, so the unreadable time is
        // what brings the change.
        Preferences::SetString(BaseIdentityHandler::INSTALL_TOKEN_CREATION_TIME_KEY, written);
        EXPECT_NE(BaseIdentityHandler::InstallToken(), renewed) << written;
    }
    // With the time missing, the next call has to store a readable one, or the call after it would
    // return yet another token.
    Preferences::DeleteKey(BaseIdentityHandler::INSTALL_TOKEN_CREATION_TIME_KEY);
    const std::string fresh = BaseIdentityHandler::InstallToken();
    EXPECT_EQ(BaseIdentityHandler::InstallToken(), fresh);

    // An empty install id falls back to the install token, while a given one is used as it is.
    EXPECT_EQ(ManualIdentityHandler("token", "id", "Ada", false, "").GetInstallId(), fresh);
    EXPECT_EQ(ManualIdentityHandler("token", "id", "Ada", false, "mine").GetInstallId(), "mine");
    EXPECT_TRUE(NoTavoIdIdentityHandler("Builder").DisableTavoId);
    EXPECT_EQ(Await(ManualIdentityHandler("token", "id", "Ada", false, "").GetAccessTokenAsync()), "token");
}

TEST(VarnelSettings, KeepSessionsPerProductAcrossARestart) {
    TavoLogger::Instance().SetLogLevel(TavoLogger::LogCategory::Warning);
    LogCapture log;
    // Each call makes a new controller and loads it from its store, as a start of the app would.
    const auto controller = [](Ref<IPersistence> store) {
        const auto made = Make<VarnelSettingsController>(std::move(store), "user-1");
        made->Load();
        return made;
    };
    const auto settings = controller(PersistenceFactory::CreatePlayerPrefsPersistence());
    settings->AddSession("900101", "S-1");
    settings->AddSession("900102", "S-2");
    settings->AddSession("900101", "S-3");
    EXPECT_TRUE(log.Has("Session already exists for skuId: 900101 replacing with new session: S-3"));
    settings->SetFirstStepVideoPlayedForSession("S-3");
    settings->SetNpsCompletedForSession("S-3", true);
    // Removing the session also clears its video flag, but its NPS flag stays, as the checks after
    // the restart show.
    settings->RemoveSession("900101");
    settings->RemoveSession("900109");
    EXPECT_TRUE(log.Has("No session found for skuId: 900109"));

    // Nothing was saved explicitly before this, so each change must have reached the preferences
    // by itself.
    Preferences::Reload();
    const auto restarted = controller(PersistenceFactory::CreatePlayerPrefsPersistence());
    EXPECT_EQ(restarted->GetSessionId("900101"), "");
    EXPECT_EQ(restarted->GetSessionId("900102"), "S-2");
    EXPECT_FALSE(restarted->WasFirstStepVideoPlayedForSession("S-3"));
    EXPECT_TRUE(restarted->WasNpsCompletedForSession("S-3"));
    // The key contains the user's id, which keeps the settings of different users apart.
    EXPECT_EQ(controller(PersistenceFactory::CreatePlayerPrefsPersistence())->PersistenceKey(),
              "VarnelSettings_user-1");

    // Without persistence a session lives as long as its controller; the next controller starts
    // empty.
    const auto forgetful = controller(PersistenceFactory::CreateNoPersistence());
    forgetful->AddSession("900101", "S-9");
    EXPECT_EQ(forgetful->GetSessionId("900101"), "S-9");
    EXPECT_EQ(controller(PersistenceFactory::CreateNoPersistence())->GetSessionId("900101"), "");
}

} // namespace
} // namespace QudaPlatform::CoBuilding
