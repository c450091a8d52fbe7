#include "co-building/launcher/LauncherSheetContent.h"
#include "co-building/launcher/host-or-join/IHostOrJoinControl.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/input/ScreenSearch.h"
#include "services/localization/LocalizationService.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// The first screen of building together, in the language of a locale, as it stands once its cards have come in.
struct HostOrJoin : GraphicsTest {
    void Open(const std::string& locale) {
        const auto localization = Make<VexelLocalizationService>();
        localization->AddSource("Varnel");
        localization->SetCurrentLocale(locale);
        Host->UseLocalization(localization);
        HostOrJoinControlCreateOptions options;
        options.FranchiseManager = Themes;
        Screen = Host->Create<IHostOrJoinControl>(options);
        Screen->InitShowSequence(true);
        Screen->Show({});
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

} // namespace
} // namespace QudaPlatform::CoBuilding
