/*
 * Exercises the loading screen through its control and checks callback timing, the indicator's
 * restart, the back button event and the drawn colours. The fixture sets up a host and its
 * factory, creates the screen, then finds the progress bar under the host's root. Visibility is
 * read from the scene graph above that bar, so callbacks can sample the real state at the moment
 * they run.
 */
#include "co-building/step-views/IVarnelLoadingScreenControl.h"
#include "co-building/ui/VNProgressBar.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "engine/device/Device.h"
#include "engine/graphics/Texture.h"
#include "services/events/PlatformEvents.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

struct VarnelLoadingScreen : GraphicsTest {
    VarnelLoadingScreen() {
        // The right side is evaluated first, so the new factory is built from the one the host
        // held until now. This comes before Create so the host already has the new factory by
        // then.
        Host->Factory = Make<VarnelAgentFactory>(*Host->Factory);
        Screen = Host->Create<IVarnelLoadingScreenControl>();
        Bar = Host->Root->GetComponentInChildren<VNProgressBar>(true);
    }

    SceneObject* View() const { return Bar->GetTransform()->Root()->GetSceneObject(); }
    // Climbs from the bar to the nearest node carrying a Presentation and reports that node's own
    // active flag. Without such a node the answer is false.
    bool IsActive() const {
        for (Transform* node = Bar->GetTransform(); node; node = node->Parent())
            if (node->GetSceneObject()->GetComponent<Presentation>()) return node->GetSceneObject()->ActiveSelf();
        return false;
    }

    // Declared first, so it is destroyed last, after Screen and Bar.
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<IVarnelLoadingScreenControl> Screen;
    Handle<VNProgressBar> Bar;
};

TEST_F(VarnelLoadingScreen, ImmediateFormsCallBackBeforeTheScreenChanges) {
    Screen->HideImmediate({});
    // Starts as the opposite of the expected value, so a callback that never ran would fail the
    // check.
    bool activeInCallback = true;
    Screen->ShowImmediate([&] { activeInCallback = IsActive(); });
    EXPECT_FALSE(activeInCallback);
    EXPECT_TRUE(IsActive());
    Screen->HideImmediate([&] { activeInCallback = IsActive(); });
    EXPECT_TRUE(activeInCallback);
    EXPECT_FALSE(IsActive());

    bool shown = false;
    // No frame runs before the check, so the callback must fire inside Show itself.
    Screen->Show([&] { shown = IsActive(); });
    EXPECT_TRUE(shown) << "the animated form is instantaneous too, and calls back after";
}

TEST_F(VarnelLoadingScreen, TheIndicatorMovesOnlyWhileShownAndRestartsWithEachShow) {
    Screen->Show({});
    RunFrames(1);
    const std::vector<int> first = Bar->Wave();
    EXPECT_EQ(first.front(), 1) << "the first dot lights first";
    RunFor(0.6s);
    EXPECT_NE(Bar->Wave(), first);

    // Called without a Hide in between: showing an already visible screen must also rewind the
    // wave.
    Screen->Show({});
    RunFrames(1);
    EXPECT_EQ(Bar->Wave(), first) << "each show starts from the beginning";

    Screen->Hide({});
    EXPECT_FALSE(Bar->IsPlaying());
    Screen->ShowImmediate({});
    EXPECT_TRUE(Bar->IsPlaying());
    RunFor(10s);
    const std::vector<int> lit = Bar->Wave();
    Screen->HideImmediate({});
    RunFor(1s);
    EXPECT_EQ(Bar->Wave(), lit) << "stopped where it was";
}

TEST_F(VarnelLoadingScreen, TheBackButtonSendsOneCancellationUp) {
    const auto backs = Host->Collect<LoadingScreenBackButtonClickedEventArgument>();
    Screen->Show({});
    Tap("BackButton");
    // Stops the test on an empty list, before front() is reached.
    ASSERT_EQ(backs->size(), 1u);
    EXPECT_FALSE(backs->front().IsAnimated);
}

TEST_F(VarnelLoadingScreen, ShowsTheBoxOnTheThemesColourOnAPhoneAndATablet) {
    auto box = Make<Texture2D>(40, 30);
    std::vector<Color> orange(40 * 30, Color::FromHex(0xFF8000));
    box->SetPixels(orange);
    box->Apply();
    struct Look {
        bool Tablet;
        ScreenOrientation Orientation;
        const char* Name;
    };
    // The screen is not hidden between passes, so the later looks call Show on a visible screen.
    for (const Look& look : {Look{false, ScreenOrientation::Portrait, "co-building-loading-phone-portrait"},
                             Look{false, ScreenOrientation::LandscapeLeft, "co-building-loading-phone"},
                             Look{true, ScreenOrientation::LandscapeLeft, "co-building-loading-tablet"}}) {
        Engine::Device::Describe(look.Tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
        Engine::Screen::SetOrientation(look.Orientation);
        Screen->SetColor(Color::FromHex(0x2040A0));
        Screen->SetBoxImage(box);
        Screen->Show({});
        RunFor(0.8s);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, look.Name);
        // 5% across lands on the background; the next sample, mid-width, lands on the box.
        EXPECT_THAT(PixelAtFraction(picture, 0.05f, 0.5f), IsColor(Color::FromHex(0x2040A0), 6)) << look.Name;
        EXPECT_THAT(PixelAtFraction(picture, 0.5f, 0.55f), IsColor(Color::FromHex(0xFF8000), 6)) << look.Name;
    }
}

} // namespace
} // namespace QudaPlatform::CoBuilding
