/*
 * Feeds progress into the loading screen by hand and checks what comes out: the bar's value, the
 * row of bricks lit up to it, the events for leaving, and the animated way in and out. The fixture
 * makes two progress sources afresh for each test, so reports from one test do not reach another.
 */
#include "agents/loading-screen/ILoadingScreenControl.h"
#include "agents/loading-screen/LoadingScreenPresentation.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "services/events/PlatformEvents.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

struct LoadingScreen : GraphicsTest {
    // Declared before Loading, whose initialiser uses it.
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<ILoadingScreenControl> Loading = Host->Create<ILoadingScreenControl>();
    ILoadingScreenControl::ProgressSource First = Make<SubscribableProgress<float>>();
    ILoadingScreenControl::ProgressSource Second = Make<SubscribableProgress<float>>();

    static float Bar() { return FindComponent<LoadingScreenPresentation>(true)->Progress(); }
};

TEST_F(LoadingScreen, TheBarShowsTheMeanAndNeverFalls) {
    FranchiseData* theme = Host->Themes->CurrentFranchiseData();
    Loading->SetLoadingBarColors(theme->LoadingBarFullColor(), theme->LoadingBarEmptyColor());
    Loading->SetBackgroundImage(theme->LoadBackgroundImage()->Texture);
    Loading->ShowLoading({First, Second});
    First->Report(0.5f);
    Second->Report(1);
    First->Report(0.1f);
    // The mean of 0.5 and 1 is 0.75. The last report lowers the mean to 0.55, which the bar
    // ignores.
    EXPECT_EQ(Bar(), 0.75f);
    RunFrames(5);
    SavePicture(Display::Capture(), "loading");

    Loading->Hide();
    // Reported while hidden, and again once Second alone is shown: a source that is no longer
    // listened to must not move the bar, and the earlier 0.75 must not linger.
    First->Report(1);
    Loading->ShowLoading(Second);
    First->Report(1);
    EXPECT_EQ(Bar(), 0);
}

TEST_F(LoadingScreen, BricksLightUpToTheBarAndTheLastLitOneBlinks) {
    // '#' lit, '*' fading, '.' dark.
    const auto bricks = [] {
        std::string row;
        for (const Image* brick : FindComponents<Image>(true)) {
            // Reads the row through the images named Lit, one character for each, so the string's
            // length is the number of bricks.
            if (brick->GetSceneObject()->Name != "Lit") continue;
            const float alpha = brick->GetColor().a;
            row += alpha > 0.99f ? '#' : alpha > 0.01f ? '*' : '.';
        }
        return row;
    };
    Loading->ShowLoading(First);
    First->Report(0.25f);
    RunFor(0.15s);
    // At 0.25 two of the ten bricks are fully lit and the third is caught in mid-blink after 0.15
    // s. At 0.29 the bar is still within the third brick; at 0.3 the third stays lit and the
    // fourth blinks.
    EXPECT_EQ(bricks(), "##*.......");
    First->Report(0.29f);
    RunFor(0.3s);
    EXPECT_EQ(bricks(), "##*.......");
    First->Report(0.3f);
    RunFor(0.15s);
    EXPECT_EQ(bricks(), "###*......");

    Loading->Hide();
    // Hiding resets the row: the first brick is left lit without a blink.
    EXPECT_EQ(bricks(), "#.........");
}

TEST_F(LoadingScreen, TheBackButtonAndKeyAskToLeaveWhileItShows) {
    const auto events = Host->Collect<LoadingScreenBackButtonClickedEventArgument>();
    // Pressed before the screen shows, so it adds no event. The two expected ones are the tap, not
    // animated, and the second key press, animated.
    PressKey(KeyCode::Escape);
    Loading->ShowLoading(First);
    Tap("BackButtonNaturalScale");
    PressKey(KeyCode::Escape);
    EXPECT_EQ(Map(*events, &LoadingScreenBackButtonClickedEventArgument::IsAnimated), (std::vector{false, true}));
}

TEST_F(LoadingScreen, TheAnimatedFormArrivesOrIsCancelledAndFliesBack) {
    Await(Loading->ShowAnimatedLoadingScreen(First, Sprites::Circle(), {80, 80}, {100, 100}, {}));
    Await(Loading->HideAnimatedTask());
    EXPECT_TRUE(RunUntil([&] { return Loading->IsHidden(); }, 4s));

    const CancellationTokenSource cancellation;
    const Task<> flight =
        Loading->ShowAnimatedLoadingScreen(First, Sprites::Circle(), {80, 80}, {}, cancellation.Token());
    // Lets the flight get under way, so that the cancellation meets it halfway and not before its
    // start.
    RunFrames(5);
    cancellation.Cancel();
    EXPECT_THROW(Await(flight), OperationCanceledException);
    // The cancelled flight leaves the screen up; this call takes it away.
    Await(Loading->CancelAnimatedLoad({}));
    EXPECT_TRUE(Loading->IsHidden());
}

} // namespace

} // namespace QudaPlatform
