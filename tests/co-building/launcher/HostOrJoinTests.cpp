#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/launcher/host-or-join/IHostOrJoinControl.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/input/ScreenSearch.h"
#include "engine/ui/CanvasGroup.h"
#include "services/localization/LocalizationService.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/HeldApiClient.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// The first screen of building together, in the language of a locale, as it stands once its cards have come in.
struct HostOrJoin : GraphicsTest {
    /// `shown` runs as soon as the screen has begun to show.
    void Open(const std::string& locale, Handle<IConnectionManager> connection = {},
              Handle<VarnelSettingsController> settings = {}, const std::function<void()>& shown = {}) {
        const auto localization = Make<VexelLocalizationService>();
        localization->AddSource("Varnel");
        localization->SetCurrentLocale(locale);
        Host->UseLocalization(localization);
        HostOrJoinControlCreateOptions options;
        options.FranchiseManager = Themes;
        options.ConnectionManager = connection;
        options.SettingsController = settings;
        options.Sku = "900108";
        Screen = Host->Create<IHostOrJoinControl>(options);
        Screen->InitShowSequence(true);
        Screen->Show({});
        if (shown) shown();
        RunFor(3s);
    }

    Ref<ServicesHost> Host = [] {
        auto host = Make<ServicesHost>();
        UseCoBuildingScreens(*host);
        return host;
    }();
    Ref<FranchiseManager> Themes = CoBuildingThemes();
    Ref<IHostOrJoinControl> Screen;
};

// The tablet's cards stand side by side and are narrow: the German "host" button was wider than its card and reached
// the edge of the screen, and then stood within a few pixels of the card's edges.
TEST_F(HostOrJoin, EachCardHoldsItsButtonInEnglishAndInGermanOnAPhoneAndATablet) {
    for (const bool tablet : {false, true}) {
        Engine::Device::Describe(tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
        Engine::Screen::SetOrientation(tablet ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
        for (const std::string locale : {"en-gb", "de-de"}) {
            Open(locale);
            SavePicture(Display::Capture(), "host-or-join-" + std::string(tablet ? "tablet-" : "phone-") + locale);
            for (const std::string_view name : {"JoinCardButton", "HostCardButton"}) {
                const SceneNode* button = FindTappable(name);
                ASSERT_NE(button, nullptr) << name;
                const Rect inner = ScreenRectOf(button);
                const Rect card = ScreenRectOf(button->GetTransform()->Parent()->GetSceneObject());
                const std::string place =
                    std::string(name) + (tablet ? " on a tablet in " : " on a phone in ") + locale;
                // A button that nearly touches its card's edges looks to be falling out of it.
                EXPECT_GE(inner.XMin(), card.XMin() + 16) << place;
                EXPECT_LE(inner.XMax(), card.XMax() - 16) << place;
                EXPECT_LE(inner.XMax(), static_cast<float>(Engine::Screen::Width())) << place;
            }
            Screen->Dispose();
            RunFrames(2);
        }
    }
}

// The sheet's bricks take the theme's text colour, as its title does: they kept the default theme's light colour, and
// all but vanished on a theme's light sheet.
TEST_F(HostOrJoin, TheSheetsBricksStandOutOnTheSheetOfEveryTheme) {
    const Ref<VarnelFranchiseData> coloured = ColouredCoBuildingTheme();
    for (const bool withColours : {false, true}) {
        if (withColours) Themes->SetFranchiseData(coloured);
        const auto* theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
        ASSERT_NE(theme, nullptr);
        const Color sheet = theme->IdentityColors().Layer->LightColor();
        Kit::Backdrop("Backdrop", sheet, sheet).Build(Host->Root);
        Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
        Open("en-gb");
        PlaceSheetAsTheLauncherDoes(*Screen->GetSheetContent());
        RunFrames(2);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, withColours ? "host-or-join-sheet-light" : "host-or-join-sheet-dark");
        const Transform* bricks = Screen->GetSheetContent()->GetTransform()->FindDescendant("Bricks");
        ASSERT_TRUE(bricks);
        EXPECT_GT(StrongestContrastIn(picture, bricks, sheet), 3) << (withColours ? "light" : "dark") << " sheet";
        Screen->Dispose();
        RunFrames(2);
        for (SceneObject* old : ScreenSearch::FindActive("Backdrop")) old->Destroy();
    }
}

// The screen offers to continue the stored party while the server may still hold it. A server that answers that it
// holds no such party, as once everybody has left it, ends the offer: the host and join cards come in its place, fully
// drawn, also when the answer comes after the cards have come in, and the party is forgotten. A failed answer or none
// says nothing of the party, which is offered still.
TEST_F(HostOrJoin, OffersToContinueAStoredPartyUntilTheServerSaysThatItHasEnded) {
    struct Case {
        const char* Name;
        std::optional<ApiError> Error;
        /// How long after the screen began to show the answer comes: the cards come in from 0.5 s to 1.35 s.
        Engine::Seconds AnswerAfter = Engine::Seconds(0);
        bool Continues = true;
    };
    const Case cases[] = {
        {"held", std::nullopt},
        {"ended", ApiError{"Not Found", false, 404}, 0s, false},
        {"ended, told as the cards come in", ApiError{"Not Found", false, 404}, 0.8s, false},
        {"ended, told late", ApiError{"Not Found", false, 404}, 3s, false},
        {"in error", ApiError{"Internal Server Error", false, 500}, 3s},
        {"unanswered", ApiError{"Could not connect", true}, 3s},
    };
    ScriptedCoBuildingServer server;
    const Ref<TestDevice> device = Make<TestDevice>(server, "install-a");
    const Ref<VarnelSettingsController> settings = Make<VarnelSettingsController>(Host->Persistence, "user-a");
    Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    for (const Case& each : cases) {
        const Ref<HeldApiClient> sessions = Make<HeldApiClient>();
        device->Manager->SetApiClient(sessions);
        settings->AddSession("900108", "party-kept");
        const auto answer = [&] {
            ASSERT_EQ(sessions->Sessions.size(), 1u) << each.Name;
            ASSERT_EQ(sessions->Sessions[0].Id, "party-kept") << each.Name;
            if (each.Error)
                sessions->Sessions[0].OnError(*each.Error);
            else
                sessions->Sessions[0].OnSuccess(
                    SessionResponse{.Id = "party-kept", .State = "Started", .Progress = 40});
        };
        Open("en-gb", device->Manager, settings, [&] {
            RunFor(each.AnswerAfter);
            answer();
        });

        EXPECT_EQ(FindTappable("ContinueCardButton") != nullptr, each.Continues) << each.Name;
        EXPECT_EQ(settings->GetSessionId("900108").empty(), !each.Continues) << each.Name;
        for (const std::string_view name : {"HostCard", "JoinCard"}) {
            const SceneObject* card = Host->Root->GetTransform()->FindDescendant(name)->GetSceneObject();
            const bool drawn = card->ActiveInHierarchy() && card->GetComponent<CanvasGroup>()->Alpha() == 1;
            EXPECT_EQ(drawn, !each.Continues) << each.Name << ": " << name;
            EXPECT_EQ(FindTappable(std::string(name) + "Button") != nullptr, !each.Continues) << each.Name;
        }
        SavePicture(Display::Capture(), std::string("host-or-join-stored-party-") + each.Name);
        Screen->Dispose();
        RunFrames(2);
    }
}

// With no party stored for the product there is nothing to ask the server about: the screen asked for the session of
// an empty id, the sessions' list itself.
TEST_F(HostOrJoin, AsksTheServerNothingWithoutAStoredParty) {
    ScriptedCoBuildingServer server;
    const Ref<TestDevice> device = Make<TestDevice>(server, "install-a");
    const Ref<VarnelSettingsController> settings = Make<VarnelSettingsController>(Host->Persistence, "user-a");
    const Ref<HeldApiClient> sessions = Make<HeldApiClient>();
    device->Manager->SetApiClient(sessions);
    Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    Open("en-gb", device->Manager, settings);

    EXPECT_TRUE(sessions->Sessions.empty()) << "asked for the session '" << sessions->Sessions[0].Id << "'";
    EXPECT_EQ(FindTappable("ContinueCardButton"), nullptr);
    for (const std::string_view name : {"HostCardButton", "JoinCardButton"}) EXPECT_NE(FindTappable(name), nullptr);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
